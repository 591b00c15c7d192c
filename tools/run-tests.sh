#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test of the game: the native build (unit tests
# and the GTK end-to-end tests), the Windows build under Wine, the web page in headless Chromium,
# the fuzz targets, and the packages a player installs (built, installed, played and removed).
# Each stage runs its own CTest (the package stage counts its checks alike); the last line sums
# them up.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh || exit 1

passed=0
failed=0
status=0
for stage in native windows web fuzz package; do
  script="tools/ci/$stage.sh"
  [ -f "$script" ] || continue
  echo "=== stage: $stage ==="
  log=$(mktemp)
  bash "$script" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/^(.* )?([0-9]+) tests failed out of.*/\2/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
  if [ "$rc" -ne 0 ]; then
    echo "=== stage $stage failed (exit code $rc) ==="
    status=1
    [ -z "$line" ] && failed=$((failed + 1))
  fi
done
echo
echo "Tests: $passed passed, $failed failed"
exit $status
