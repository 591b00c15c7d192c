# tools/ci/package-lib.sh: what the checks of the package stage share (sourced, not run).
# check WHAT COMMAND...: runs the command, prints "ok: WHAT" or "FAILED: WHAT" and counts the
# failures; all_passed: whether none failed. Each CTest test of the stage is a few such checks
# (tests/packaging/stage).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
failures=0

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
    return 1
  fi
}
all_passed() { [ "$failures" -eq 0 ]; }
quietly() { "$@" >/dev/null 2>&1; }

# The version of project() in CMakeLists.txt.
project_version() { sed -n 's/^project(Gribanol VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt"; }
