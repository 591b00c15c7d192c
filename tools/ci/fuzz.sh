#!/usr/bin/env bash
# The fuzz stage: a clang build with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer.
# Through one CTest: the unit tests once more in that build, then each fuzz target for a minute
# from its seed corpus. A failed test, a crash, a leak, a timeout or too much memory fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/fuzz"
deps="$root/build/fuzz-deps"
# libpng and zlib from Debian's sources, with the same instrumentation as the game's code, so
# that libFuzzer sees their coverage and the sanitizers check them too.
CC=clang CFLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link" \
  bash "$root/tools/build-libpng.sh" --zlib "$deps"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$deps" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGRIBANOL_FUZZ=ON -DGRIBANOL_SANITIZE=ON -DGRIBANOL_WERROR=ON -DGRIBANOL_GUI=none \
  ${GRIBANOL_FUZZ_SECONDS:+-DGRIBANOL_FUZZ_SECONDS=$GRIBANOL_FUZZ_SECONDS}
cmake --build "$build" -j"$(nproc)"
cd "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# The two fuzz targets run side by side with the unit tests; each keeps a core to itself.
ctest --output-on-failure -j"$(nproc)" --timeout 600
