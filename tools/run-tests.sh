#!/usr/bin/env bash
# Installs the Debian packages the stages asked for need, and runs every test of the game: the native build (unit tests
# and the GTK end-to-end tests), the Windows build under Wine, the web page in headless Chromium,
# the fuzz targets, the packages a player installs (built, installed, played and removed), and
# the stage debian13: the same stages again on a fresh minimal tree of the other supported
# Debian release (tools/ci/debian.sh).
#
# Usage: tools/run-tests.sh [STAGE...]   (native windows web fuzz package debian13; "all" is the
#        first five; none: all six)
#
# Each stage runs its own CTest (the package stage's is tests/packaging/stage; debian13 the whole
# run in the tree); the last line sums them up.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
stages=()
for s in "${@:-all debian13}"; do
  for s in $s; do
    case "$s" in
      all) stages+=(native windows web fuzz package) ;;
      native | windows | web | fuzz | package | debian13) stages+=("$s") ;;
      *) echo "run-tests: no stage '$s' (native windows web fuzz package debian13 all)" >&2; exit 2 ;;
    esac
  done
done
# The package lists of the stages asked for, each list once (docs/testing.md gives each stage's;
# tools/build-libpng.sh and tools/build-web.sh install their own lists as well).
lists=()
for stage in "${stages[@]}"; do
  case "$stage" in
    native) lists+=(core gtk unit-test bench gtk-test orca-test) ;;
    windows) lists+=(core windows) ;;
    web) lists+=(web) ;;
    fuzz) lists+=(core fuzz unit-test) ;;
    package) lists+=(core gtk gtk-test unit-test bench package windows package-windows web) ;;
    debian13) lists+=(debian-tree) ;;
  esac
done
# shellcheck disable=SC2046  # one list name a word
bash tools/install-deps.sh $(printf '%s\n' "${lists[@]}" | sort -u) || exit 1

# debian13: on Debian 12 the tree is Debian 13, on Debian 13 it is Debian 12. All five stages on
# a machine of 8 cores or more; the native and the package stage on a smaller one, where the five
# would take too long twice over.
debian_stage() {
  local codename other tree_stages
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  case "$codename" in
    bookworm) other=trixie ;;
    trixie) other=bookworm ;;
    *) echo "debian13: this machine runs '${codename:-unknown}', not Debian 12 or 13: nothing to run"
       return 0 ;;
  esac
  if [ "$(nproc)" -ge 8 ]; then tree_stages=all; else tree_stages="native package"; fi
  echo "debian13: $(nproc) cores: stages '$tree_stages' in a fresh $other tree"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo  # making and entering the tree needs root
  # shellcheck disable=SC2086
  $sudo bash tools/ci/debian.sh "$other" $tree_stages
}

passed=0
failed=0
status=0
times=()
failures=()  # "stage: test" for each failed test, printed last, where a CI log's tail shows them
for stage in "${stages[@]}"; do
  echo "=== stage: $stage ==="
  log=$(mktemp)
  begun=$SECONDS
  if [ "$stage" = debian13 ]; then
    debian_stage 2>&1 | tee "$log"
  else
    bash "tools/ci/$stage.sh" 2>&1 | tee "$log"
  fi
  rc=${PIPESTATUS[0]}
  times+=("$stage $((SECONDS - begun)) s")
  # A run of this command (in the tree) closes on its "Tests:" line; a stage on CTest's count.
  line=$(grep -E '^Tests: [0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    good=$(sed -E 's/^Tests: ([0-9]+) passed.*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$line")
  else
    line=$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    if [ -n "$line" ]; then
      total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
      bad=$(sed -E 's/^(.* )?([0-9]+) tests failed out of.*/\2/' <<<"$line")
      good=$((total - bad))
    fi
  fi
  # The failed tests: CTest's own list, or for a run in the tree the list that run closes on.
  while IFS= read -r name; do
    [ -n "$name" ] && failures+=("$stage: $name")
  done < <(awk '/^The following tests FAILED:/ { on = 1; next }
                on && /^[ \t]+[0-9]+ - / { sub(/^[ \t]+[0-9]+ - /, ""); own[++n] = $0; next }
                { on = 0 }
                /^Failed: / { sub(/^Failed: /, ""); tree[++m] = $0 }
                END { if (m) for (i = 1; i <= m; i++) print tree[i]
                      else for (i = 1; i <= n; i++) print own[i] }' "$log")
  if [ -n "$line" ]; then
    passed=$((passed + good))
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
echo "Time per stage: $(IFS=,; echo "${times[*]}" | sed 's/,/, /g')"
for f in "${failures[@]}"; do echo "Failed: $f"; done
echo "Tests: $passed passed, $failed failed"
exit $status
