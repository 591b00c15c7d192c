#!/usr/bin/env bash
# The Windows stage: cross-builds the game's .exe with mingw-w64 (libpng from Debian's source
# package, zlib and GoogleTest linked in statically), then runs the unit tests and the
# end-to-end tests of the real .exe under Wine in Xvfb, through CTest in build/windows.
# Everything it starts (Xvfb, the Wine server, the Wine prefix) is stopped and removed on exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps="$root/build/mingw-deps"
work="$root/build/mingw-deps-src"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
started=$SECONDS
say() { printf '[windows] %s\n' "$*"; }

# GoogleTest is cross-built with the compilers of the preset "windows" (CMakePresets.json):
# GCC 12's std::mutex needs the posix thread model of mingw-w64, and -static keeps its
# winpthread inside each .exe like libstdc++ and libgcc.
threads=$(sed -n 's/.*"GRIBANOL_MINGW_THREADS": *"\([a-z0-9]*\)".*/\1/p' "$root/CMakePresets.json" | head -n 1)

bash "$root/tools/build-libpng.sh" --toolchain "$toolchain" --zlib-prefix /usr/x86_64-w64-mingw32 --work "$work" "$deps"
if [ ! -f "$deps/lib/libgtest.a" ] || [ ! -f "$deps/lib/libgtest_main.a" ]; then
  say "cross-building GoogleTest from /usr/src/googletest"
  rm -rf "$work/googletest"
  cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DGRIBANOL_MINGW_THREADS=$threads -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
    -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$work/googletest" -j"$(nproc)" >/dev/null
  cmake --install "$work/googletest" >/dev/null
fi

# --- a display and a Wine prefix of our own -----------------------------------------------
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  local rc=$?
  set +e
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$scratch"
  say "finished in $((SECONDS - started)) s (exit code $rc)"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { say "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
export WINEPREFIX="$scratch/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
say "Xvfb on $DISPLAY; Wine prefix in a temporary folder"
# A persistent server first, so that no Wine helper keeps our pipes open.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
# No window manager runs: Wine draws the captions itself, with the same client rectangles.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

# --- build and test -------------------------------------------------------------------------
# The preset "windows" (CMakePresets.json) defines the build; build/windows.
cd "$root"
cmake --preset windows
# The unit tests' names are listed by running them under Wine at build time.
cmake --build --preset windows -j"$(nproc)"
ctest --preset windows -j"$(nproc)"
