#!/usr/bin/env bash
# The Windows stage: cross-builds the game's .exe with mingw-w64 (libpng from Debian's source
# package, zlib and GoogleTest linked in statically), then runs the unit tests and the
# end-to-end tests of the real .exe under Wine in Xvfb, through CTest in build/windows.
# Everything it starts (Xvfb, the Wine server, the Wine prefix) is stopped and removed on exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
started=$SECONDS
say() { printf '[windows] %s\n' "$*"; }

source "$root/tools/ci/wine-session.sh"
gribanol_mingw_deps
gribanol_wine_session

# --- build and test -------------------------------------------------------------------------
# The preset "windows" (CMakePresets.json) defines the build; build/windows.
cd "$root"
cmake --preset windows
# The unit tests' names are listed by running them under Wine at build time.
cmake --build --preset windows -j"$(nproc)"
ctest --preset windows -j"$(nproc)"
