#!/usr/bin/env bash
# The fuzz stage: a clang build with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer
# (the preset "fuzz", build/fuzz). Through one CTest: the unit tests once more in that build, then
# each fuzz target for a minute from its seed corpus. A failed test, a crash, a leak, a timeout or
# too much memory fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset fuzz ${GRIBANOL_FUZZ_SECONDS:+-DGRIBANOL_FUZZ_SECONDS=$GRIBANOL_FUZZ_SECONDS}
cmake --build --preset fuzz -j"$(nproc)"
# The fuzz targets run side by side with the unit tests; each keeps a core to itself.
ctest --preset fuzz -j"$(nproc)"
