#!/usr/bin/env bash
# Runs a built stage's CTest again and again, first on a quiet machine and then beside a CPU load
# on every core, and prints each test that failed at least once, with how many times.
#
# Usage: tools/flake-hunt.sh [--repeat N] [--load | --no-load] [-j JOBS] STAGE [CTEST OPTION...]
#   STAGE       native (the preset "test"), windows or web: the stage's build, made before by
#               its stage script (tools/ci/STAGE.sh), run through `ctest --preset`; windows
#               in a Wine session of its own, as tools/ci/windows.sh runs it
#   --repeat N  runs of each phase (default 10)
#   --load      only the phase beside the load; --no-load only the quiet one (default: both)
#   -j JOBS     CTest's parallel jobs (default: the number of cores)
#   the rest    passed to CTest, e.g. -R '^gtk_e2e_' to hunt in the GTK end-to-end tests
# CTest's output of each run in which a test failed is kept in build/PRESET/flake-hunt/.
# The load is one busy loop per core, at the tests' own priority; it ends with the hunt, whatever
# way the hunt ends. Installs nothing.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS
say() { printf '[flake-hunt] %s\n' "$*"; }
die() { say "error: $*" >&2; exit 2; }

repeat=10 phases="quiet loaded" jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --repeat) repeat=$2; shift 2 ;;
    --load) phases=loaded; shift ;;
    --no-load) phases=quiet; shift ;;
    -j) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || die "usage: $0 [--repeat N] [--load | --no-load] [-j JOBS] STAGE [CTEST OPTION...]"
[[ "$repeat" =~ ^[1-9][0-9]*$ ]] || die "--repeat takes a whole number, not '$repeat'"
stage=$1
shift
case "$stage" in
  native) preset="test" ;;
  windows | web) preset=$stage ;;
  *) die "no stage '$stage' (native windows web)" ;;
esac
build="$root/build/$preset"
[ -f "$build/CTestTestfile.cmake" ] || die "build/$preset is not built: run tools/ci/$stage.sh first"
cd "$root" || exit 2

load_pids=()
stop_load() {
  local p
  for p in "${load_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${load_pids[@]}"; do wait "$p" 2>/dev/null; done
  load_pids=()
}
counts=$(mktemp -d)
# CTest's output of every run in which a test failed, kept for reading.
logs="$build/flake-hunt"
rm -rf "$logs"
mkdir -p "$logs"
finish() { stop_load; rm -rf "$counts"; }
if [ "$stage" = windows ]; then
  # shellcheck source=tools/ci/wine-session.sh
  source "$root/tools/ci/wine-session.sh"
  gribanol_wine_session  # its exit trap ends the session, with the hunt's exit code
  # shellcheck disable=SC2154  # rc is set in the trap itself
  trap 'rc=$?; finish; (exit $rc); _gribanol_wine_cleanup' EXIT
else
  trap finish EXIT
fi
trap 'exit 130' INT TERM

# hunt PHASE: REPEAT runs; each failed test's name goes into $counts/PHASE, once a run.
hunt() {
  local phase=$1 run failed
  shift
  : >"$counts/$phase"
  for ((run = 1; run <= repeat; run++)); do
    rm -f "$build/Testing/Temporary/LastTestsFailed.log"
    ctest --preset "$preset" -j"$jobs" "$@" >"$counts/last.log" 2>&1
    # CTest writes the names of the tests that failed, "NUMBER:NAME" a line, and only then.
    failed=0
    if [ -f "$build/Testing/Temporary/LastTestsFailed.log" ]; then
      cut -d: -f2- "$build/Testing/Temporary/LastTestsFailed.log" >>"$counts/$phase"
      failed=$(grep -c . "$build/Testing/Temporary/LastTestsFailed.log")
      cp "$counts/last.log" "$logs/$phase-$run.log"
    elif ! grep -q '100% tests passed' "$counts/last.log"; then
      tail -n 20 "$counts/last.log"
      die "run $run of the $phase phase ended without a test result"
    fi
    say "$phase run $run/$repeat: $failed failed ($(grep -oE 'tests failed out of [0-9]+' "$counts/last.log" |
        tail -n 1 | cut -d ' ' -f 5) tests)"
  done
}

for phase in $phases; do
  if [ "$phase" = loaded ]; then
    for ((i = 0; i < $(nproc); i++)); do
      bash -c 'while :; do :; done' &
      load_pids+=($!)
    done
    say "a busy loop on each of the $(nproc) cores"
  fi
  hunt "$phase" "$@"
  stop_load
done

say "build/$preset, $repeat runs a phase, ctest -j$jobs${*:+ $*}, in $((SECONDS - started)) s:"
for phase in $phases; do
  if [ -s "$counts/$phase" ]; then
    say "$phase: tests that failed at least once (runs failed, name; CTest's output of those runs in build/$preset/flake-hunt/):"
    sort "$counts/$phase" | uniq -c | sort -rn | sed 's/^/  /'
  else
    say "$phase: no test failed"
  fi
done
[ "$(cat "$counts"/quiet "$counts"/loaded 2>/dev/null | grep -c .)" -eq 0 ]
