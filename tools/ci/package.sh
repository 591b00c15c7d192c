#!/usr/bin/env bash
# The package stage: builds each package a player installs, checks its contents and plays one
# game with it installed. One script per platform, each on its own:
#   tools/ci/package-linux.sh    the Debian package (preset "release")
#   tools/ci/package-windows.sh  the Windows ZIP and installer, where present
#   tools/ci/package-release.sh  every release file built twice and compared, SHA256SUMS, and
#                                the source archive built and tested on its own
# Every check prints ok: or FAILED:; the last line counts them.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export GRIBANOL_PACKAGE_RESULTS
GRIBANOL_PACKAGE_RESULTS=$(mktemp)
trap 'rm -f "$GRIBANOL_PACKAGE_RESULTS"' EXIT
status=0
for part in linux windows release; do
  script="$root/tools/ci/package-$part.sh"
  [ -f "$script" ] || continue
  echo "--- package: $part ---"
  before=$(grep -c fail "$GRIBANOL_PACKAGE_RESULTS")
  if ! bash "$script"; then
    echo "--- package: $part failed ---"
    status=1
    # A part that stops without a failed check (a build error) still counts as one failure.
    [ "$(grep -c fail "$GRIBANOL_PACKAGE_RESULTS")" -gt "$before" ] ||
      echo fail >>"$GRIBANOL_PACKAGE_RESULTS"
  fi
done
total=$(grep -c . "$GRIBANOL_PACKAGE_RESULTS")
bad=$(grep -c fail "$GRIBANOL_PACKAGE_RESULTS")
echo "package stage: $bad tests failed out of $total"
[ "$bad" -eq 0 ] || status=1
exit $status
