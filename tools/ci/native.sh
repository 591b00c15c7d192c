#!/usr/bin/env bash
# The native build with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors:
# unit tests on the headless toolkit and, where the GTK program is built, its end-to-end tests.
# The build is the preset "test" of CMakePresets.json (build/test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset test
cmake --build --preset test -j"$(nproc)"
ctest --preset test -j"$(nproc)"
