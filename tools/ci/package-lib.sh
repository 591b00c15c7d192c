# tools/ci/package-lib.sh: what the parts of the package stage share (sourced, not run).
# check WHAT COMMAND...: runs the command, prints "ok: WHAT" or "FAILED: WHAT" and records the
# result in $GRIBANOL_PACKAGE_RESULTS (set by tools/ci/package.sh), which sums them up.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${GRIBANOL_PACKAGE_RESULTS:=/dev/null}"

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    echo pass >>"$GRIBANOL_PACKAGE_RESULTS"
  else
    echo "FAILED: $what"
    echo fail >>"$GRIBANOL_PACKAGE_RESULTS"
    return 1
  fi
}
