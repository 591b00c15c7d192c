#!/usr/bin/env bash
# Builds the Windows game with mingw-w64 when needed and starts it under Wine, with data/ as its
# working directory, on a Linux machine with a display (an X session or Xvfb).
# It installs what it needs first (tools/packages/windows.txt, as root or through sudo).
# Wine uses its usual prefix (~/.wine) unless WINEPREFIX names another one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/mingw-deps"
build="$root/build/windows-play"
exe="$build/src/toolkit/win32/gribanol.exe"

[ -n "${DISPLAY:-}" ] || { echo "play-windows: no display (DISPLAY is not set)" >&2; exit 1; }
bash "$root/tools/install-deps.sh" core windows

bash "$root/tools/build-libpng.sh" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
  --zlib-prefix /usr/x86_64-w64-mingw32 --work "$root/build/mingw-deps-src" "$deps" >/dev/null
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DGRIBANOL_MINGW_PREFIX="$deps" -DGRIBANOL_GUI=win32 -DGRIBANOL_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" --target gribanol -j"$(nproc)" >/dev/null

cd "$root/data"
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$exe"
