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

# The propagation for `unshare --mount` that keeps a test's mounts from every other mount
# namespace: "private"; in a chroot, where / is no mount point and cannot be made private,
# "unchanged" if every mount is private already (tools/ci/debian.sh's tree), else none (fails).
own_mounts() {
  if unshare --mount --propagation private true 2>/dev/null; then echo private; return 0; fi
  if grep -q ' shared:' /proc/self/mountinfo; then
    echo "in a chroot whose mounts are shared: no mount namespace of our own" >&2
    return 1
  fi
  echo unchanged
}
