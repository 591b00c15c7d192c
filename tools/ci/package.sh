#!/usr/bin/env bash
# The "package" stage: builds the packages a player installs and checks each by installing and
# playing it. The Windows ZIP and installer under Wine: tools/ci/package-windows.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/tools/ci/package-windows.sh"
