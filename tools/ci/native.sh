#!/usr/bin/env bash
# The native build with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors:
# unit tests on the headless toolkit and, where the GTK program is built, its end-to-end tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/test"
extra=()
[ -f "$root/bench/CMakeLists.txt" ] && extra+=(-DGRIBANOL_BENCH=ON)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGRIBANOL_SANITIZE=ON -DGRIBANOL_WERROR=ON \
  -DGRIBANOL_GUI=gtk "${extra[@]}"
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
