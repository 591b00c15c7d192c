#!/usr/bin/env bash
# The Windows stage: cross-builds the game's .exe with mingw-w64 (libpng from Debian's source
# package, zlib and GoogleTest linked in statically), then runs the unit tests and the
# end-to-end tests of the real .exe under Wine in Xvfb, through CTest in build/windows.
# Everything it starts (Xvfb, the Wine server, the Wine prefix) is stopped and removed on exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps="$root/build/mingw-deps"
build="$root/build/windows"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
started=$SECONDS
say() { printf '[windows] %s\n' "$*"; }

# GCC 12's std::mutex needs the posix thread model of mingw-w64; -static keeps its
# winpthread inside each .exe like libstdc++ and libgcc.
threads=posix

source "$root/tools/ci/wine-session.sh"
gribanol_mingw_deps $threads
gribanol_wine_session

# --- build and test -------------------------------------------------------------------------
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGRIBANOL_MINGW_THREADS=$threads \
  -DGRIBANOL_MINGW_PREFIX="$deps" -DGRIBANOL_GUI=win32 -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_CROSSCOMPILING_EMULATOR=wine
# The unit tests' names are listed by running them under Wine at build time.
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
