#!/usr/bin/env bash
# Builds the Windows game with mingw-w64 when needed and starts it under Wine, with data/ as its
# working directory, on a Linux machine with a display (an X session or Xvfb).
# It installs what it needs first (tools/packages/core.txt and windows.txt, as root or through
# sudo).
# Wine uses its usual prefix (~/.wine) unless WINEPREFIX names another one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/mingw-deps"
exe="$root/build/windows-play/src/toolkit/win32/gribanol.exe"

[ -n "${DISPLAY:-}" ] || { echo "play-windows: no display (DISPLAY is not set)" >&2; exit 1; }
bash "$root/tools/install-deps.sh" core windows

bash "$root/tools/build-libpng.sh" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
  --zlib-prefix /usr/x86_64-w64-mingw32 --work "$root/build/mingw-deps-src" "$deps" >/dev/null
# The preset "windows-play" is the CI's "windows" build without its tests (build/windows-play).
cd "$root"
cmake --preset windows-play >/dev/null
cmake --build --preset windows-play -j"$(nproc)" >/dev/null

cd "$root/data"
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$exe"
