# tools/ci/wine-session.sh: sourced by the stages that run Windows programs under Wine
# (tools/ci/windows.sh, tools/ci/package-windows.sh, tools/flake-hunt.sh, bench/startup.sh), and
# by tools/ci/package-release.sh for its cross-built libraries (gribanol_mingw_deps).
# Needs "root" (the repo) and "say".
#   gribanol_mingw_deps           cross-builds libpng and GoogleTest into build/mingw-deps once,
#                                 with the compilers of the preset "windows"
#   gribanol_wine_session         starts Xvfb (tools/ci/xvfb.sh), a fresh Wine prefix where
#                                 the preset's environment puts it (build/windows/wineprefix), a
#                                 persistent wineserver and a program that keeps Wine's desktop
#                                 in use;
#                                 exports DISPLAY and the preset's WINEPREFIX, WINEDEBUG and
#                                 WINEDLLOVERRIDES; sets "scratch" (a temporary folder) and
#                                 stops and removes everything on exit, the prefix too
#   gribanol_windows_preset PART NAME   prints the configure preset "windows"'s value NAME of
#                                 PART (cacheVariables, environment), ${sourceDir} expanded

# shellcheck source=tools/ci/xvfb.sh
source "$root/tools/ci/xvfb.sh"

gribanol_windows_preset() {
  python3 - "$root" "$1" "$2" <<'EOF'
import json, sys
root, part, name = sys.argv[1:]
with open(root + "/CMakePresets.json", encoding="utf-8") as f:
    presets = {p["name"]: p for p in json.load(f)["configurePresets"]}
value = presets["windows"].get(part, {}).get(name)
if value is None:
    sys.exit("CMakePresets.json: the preset windows has no %s %s" % (part, name))
print(str(value).replace("${sourceDir}", root))
EOF
}

gribanol_mingw_deps() {
  local deps="$root/build/mingw-deps" work="$root/build/mingw-deps-src" threads
  # The thread model of the preset (CMakePresets.json): GCC 12's std::mutex needs the posix one
  # of mingw-w64, and -static keeps its winpthread inside each .exe like libstdc++ and libgcc.
  threads=$(gribanol_windows_preset cacheVariables GRIBANOL_MINGW_THREADS) || return 1
  local toolchain="$root/cmake/mingw-w64-x86_64.cmake"
  bash "$root/tools/build-libpng.sh" --toolchain "$toolchain" --zlib-prefix /usr/x86_64-w64-mingw32 --work "$work" "$deps" || return 1
  if [ ! -f "$deps/lib/libgtest.a" ] || [ ! -f "$deps/lib/libgtest_main.a" ]; then
    say "cross-building GoogleTest from /usr/src/googletest"
    rm -rf "$work/googletest"
    cmake -S /usr/src/googletest -B "$work/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DGRIBANOL_MINGW_THREADS="$threads" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
      -DBUILD_GMOCK=ON >/dev/null || return 1
    cmake --build "$work/googletest" -j"$(nproc)" >/dev/null || return 1
    cmake --install "$work/googletest" >/dev/null || return 1
  fi
}

_gribanol_wine_cleanup() {
  local rc=$?
  set +e
  # Only the prefix this session made, never one that WINEPREFIX named before it.
  if [ -n "${_gribanol_prefix:-}" ] && [ -d "$_gribanol_prefix" ]; then
    WINEPREFIX=$_gribanol_prefix wineserver -k >/dev/null 2>&1
    WINEPREFIX=$_gribanol_prefix wineserver -w >/dev/null 2>&1
    rm -rf "$_gribanol_prefix"
  fi
  gribanol_xvfb_stop
  rm -rf "$scratch"
  say "finished in $((SECONDS - started)) s (exit code $rc)"
  exit $rc
}

gribanol_wine_session() {
  scratch=$(mktemp -d)
  _gribanol_prefix=""
  trap _gribanol_wine_cleanup EXIT
  trap 'exit 130' INT TERM
  gribanol_xvfb_start || { say "Xvfb did not start"; exit 1; }
  # The environment of the preset "windows", which `ctest --preset windows` sets as well: the
  # Wine prefix in build/windows, Wine's debug output off (a warning on stderr would fail the
  # checker's tests), no Mono or Gecko prompts, and no menu entries or file associations
  # written into the home folder when a program makes shortcuts.
  local v value
  for v in WINEPREFIX WINEDEBUG WINEDLLOVERRIDES; do
    value=$(gribanol_windows_preset environment "$v") || exit 1
    export "$v=$value"
  done
  say "Xvfb on $DISPLAY; a fresh Wine prefix in ${WINEPREFIX#"$root"/}"
  if [ -d "$WINEPREFIX" ]; then  # a prefix left by a bare `ctest --preset windows`
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  _gribanol_prefix=$WINEPREFIX
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # The prefix is made and its one setting written while nothing else runs in it, each step
  # waited for to the end (wineserver -w): a setting written while the new prefix was still
  # starting its services sometimes left two service managers, and then every start of Wine's
  # desktop waited 10 s for the RPC service. No window manager runs: Wine draws the captions
  # itself, with the same client rectangles.
  wineboot -i >/dev/null 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  wineserver -w
  # Then a persistent server, so that no Wine helper keeps our pipes open, and Wine's desktop
  # kept in use for the whole session, as the desktop always is on Windows: the Wine server
  # closes it a second after the last program that used it, and the next program would start
  # Wine's desktop process anew and wait for it (tools/ci/desktop_holder.cpp).
  wineserver -p
  x86_64-w64-mingw32-g++ -O2 -Wall -Wextra -Werror -municode -mwindows -static \
    -o "$scratch/desktop_holder.exe" "$root/tools/ci/desktop_holder.cpp"
  wine "$scratch/desktop_holder.exe" </dev/null >/dev/null 2>&1 &
  # Wine's own services (services.exe, plugplay, rpcss, the desktop's explorer.exe) start with
  # the first program that needs them and keep its standard handles: started here, by a program
  # that has none of ours, so that they never hold a test's pipes open after its program ended
  # (a test that ran first then waited until its time-out).
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
