#!/usr/bin/env bash
# The fuzz stage: a clang build with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer
# (the preset "fuzz", build/fuzz). Through one CTest: the unit tests once more in that build, then
# each fuzz target for a minute from its seed corpus. A failed test, a crash, a leak, a timeout or
# too much memory fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# libpng and zlib from Debian's sources, with the same instrumentation as the game's code, so
# that libFuzzer sees their coverage and the sanitizers check them too (the preset takes them
# from build/fuzz-deps).
CC=clang CFLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link" \
  bash "$root/tools/build-libpng.sh" --zlib "$root/build/fuzz-deps"
cd "$root"
# Always given, so that a length asked for once does not stay in the cache for later runs.
cmake --preset fuzz -DGRIBANOL_FUZZ_SECONDS="${GRIBANOL_FUZZ_SECONDS:-60}"
cmake --build --preset fuzz -j"$(nproc)"
# The fuzz targets run side by side with the unit tests; each keeps a core to itself.
ctest --preset fuzz -j"$(nproc)"
