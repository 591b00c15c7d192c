#!/usr/bin/env bash
# The package stage: builds each package a player installs, checks its contents, and installs,
# plays and removes it where that leaves this machine as it was (in trees of their own, a mount
# namespace, a Wine prefix of the build's). Every check is a CTest test of
# tests/packaging/stage, labelled "package" and by part:
#   linux    tools/ci/package-linux.sh    the Debian package (preset "release")
#   windows  tools/ci/package-windows.sh  the Windows ZIP and installer
#   release  tools/ci/package-release.sh  every release file built twice and compared,
#                                         SHA256SUMS, and the source archive built and tested
# Usage: tools/ci/package.sh [CTEST OPTIONS...], e.g. -L linux or -R lintian.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
checks="$root/build/package-checks"
cmake -S "$root/tests/packaging/stage" -B "$checks" >/dev/null || exit 1
exec ctest --test-dir "$checks" --output-on-failure -j 3 "$@"
