#!/usr/bin/env bash
# tools/ci/debian.sh SUITE [STAGES]: runs stages of tools/run-tests.sh on a fresh, minimal tree of
# another Debian release (SUITE: trixie, bookworm, ...), as a new user's machine would be.
#
#   STAGES   "all" (native windows web fuzz package, the default) or some of them, e.g.
#            "native package"
#
# It makes the tree with debootstrap --variant=minbase from the mirror apt is set up with here
# (read from apt's sources), under build/debian<N>/ (N: the release's number), mounts proc, sys,
# dev, dev/pts and a tmpfs on dev/shm in it (all in a mount namespace of its own), clones this checkout's committed state into it and
# runs `tools/run-tests.sh STAGES` there, in a PID namespace of its own. The stages' logs, CTest
# logs and screenshots are copied out to build/debian<N>/; the tree itself is removed. On every
# way out (the end, a failure, Ctrl+C, a kill) everything started in the tree is stopped and
# everything mounted is unmounted. Needs root. The last line is the tree's "Tests: ..." line.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
say() { printf '[debian] %s\n' "$*"; }
die() { say "error: $*" >&2; exit 1; }

[ -n "${1:-}" ] || die "usage: $0 SUITE [all | STAGE...]   (SUITE: trixie, bookworm, ...)"
[ "$(id -u)" -eq 0 ] || die "making and entering a Debian tree needs root"
for tool in debootstrap unshare chroot git flock; do
  command -v "$tool" >/dev/null || die "$tool is missing (tools/install-deps.sh debian-tree)"
done
# The whole run is in a mount namespace of its own whose mounts propagate nowhere: nothing it
# mounts reaches the machine's own mounts, even where those are shared, and whatever way the run
# ends (a kill included), its mounts go with the namespace. The script starts itself again in it,
# as the same process.
if [ "${GRIBANOL_DEBIAN_NAMESPACE:-}" != "$$" ]; then
  GRIBANOL_DEBIAN_NAMESPACE=$$ exec unshare --mount --propagation private -- bash "$0" "$@"
fi
suite=$1
shift
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(all)

case "$suite" in
  bookworm) number=12 ;;
  trixie) number=13 ;;
  forky) number=14 ;;
  *) number=-$suite ;;
esac
out="$root/build/debian$number"
tree="$out/tree"
. "$root/tools/apt-sources.sh"
mirror=$(apt_mirror)
security=$(apt_mirror security)
[ -n "$mirror" ] || die "apt's sources name no mirror for this release ($(apt_codename))"

# --- stopping and unmounting, on every way out -------------------------------------------------
namespace_pid="" child="" own_tree=""
in_tree() { # the processes whose root is the tree
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$tree" ] && echo "${p#/proc/}"
  done
}
mounts_in_tree() { # deepest first
  awk -v t="$tree" '$5 == t || index($5, t "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
cleanup() {
  local rc=$? m pids
  trap - EXIT INT TERM
  # A tree that another run is using is not this run's to stop or unmount.
  [ -n "$own_tree" ] || exit "$rc"
  [ -z "$child" ] || { kill -TERM "$child" 2>/dev/null; wait "$child" 2>/dev/null; }
  [ -z "$namespace_pid" ] || kill -KILL "$namespace_pid" 2>/dev/null
  for _ in 1 2 3 4 5; do
    pids=$(in_tree)
    [ -n "$pids" ] || break
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null
    sleep 1
  done
  [ -z "$(in_tree)" ] || say "still running in the tree: $(in_tree | tr '\n' ' ')"
  for m in $(mounts_in_tree); do
    umount "$m" 2>/dev/null || umount -l "$m" || say "could not unmount $m"
  done
  if [ -d "$tree" ] && [ -z "$(mounts_in_tree)" ]; then
    rm -rf --one-file-system "$tree"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'say "interrupted"; exit 130' INT
trap 'say "terminated"; exit 143' TERM

# --- the tree ----------------------------------------------------------------------------------
started=$SECONDS
# One run at a time on a tree: another run holds the lock (its mounts are in its own namespace,
# out of this one's sight), and its tree is left alone.
mkdir -p "$out"
exec 9>"$out/lock"
flock -n 9 || die "another run is using build/debian$number/tree"
own_tree=yes
rm -rf --one-file-system "$tree"
[ ! -e "$tree" ] || die "an earlier tree in build/debian$number/tree could not be removed"
rm -rf "${out:?}/logs"
say "debootstrap --variant=minbase $suite from $(apt_codename)'s mirror"
debootstrap --variant=minbase "$suite" "$tree" "$mirror" >"$out/debootstrap.log" 2>&1 &
child=$!
wait "$child" ||
  { tail -n 20 "$out/debootstrap.log"; die "debootstrap failed (log: build/debian$number/debootstrap.log)"; }
child=""
say "tree made in $((SECONDS - started)) s"

# apt in the tree: the same mirrors, the release's own suites.
rm -f "$tree/etc/apt/sources.list"
{
  printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' "$mirror" "$suite" "$suite"
  printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
  if [ -n "$security" ]; then
    printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
  fi
} >"$tree/etc/apt/sources.list.d/debian.sources"
# The machine's network as it is set up here: name resolution, the certificate authorities added
# locally (the ca-certificates package, once installed, trusts them too), npm's settings, and the
# variables that name a proxy or a certificate bundle.
cp /etc/resolv.conf "$tree/etc/resolv.conf" 2>/dev/null || true
cp /etc/hosts "$tree/etc/hosts"
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$tree/usr/local/share"
  cp -r /usr/local/share/ca-certificates "$tree/usr/local/share/"
fi
for f in /etc/npmrc /usr/etc/npmrc /usr/local/etc/npmrc /root/.npmrc; do
  [ -f "$f" ] || continue
  mkdir -p "$tree$(dirname "$f")"
  cp -p "$f" "$tree$f"
done
passed_env=()
for v in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY NODE_EXTRA_CA_CERTS \
         SSL_CERT_FILE SSL_CERT_DIR CURL_CA_BUNDLE REQUESTS_CA_BUNDLE; do
  [ -z "${!v:-}" ] || passed_env+=("$v=${!v}")
done
# No service starts from a package's install script: nothing runs outside the tests' control.
printf '#!/bin/sh\nexit 101\n' >"$tree/usr/sbin/policy-rc.d"
chmod +x "$tree/usr/sbin/policy-rc.d"

# The tree's root a mount of its own, so that inside it / is a mount point: a tool there that
# makes a mount namespace of its own (unshare --mount-proc, as the screen reader's tests do)
# can then set its propagation, which it cannot on a plain folder.
mount --bind "$tree" "$tree"
mount -t proc proc "$tree/proc"
mount -t sysfs sysfs "$tree/sys"
mount --bind /dev "$tree/dev"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$tree/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$tree/dev/shm"

git clone -q --no-hardlinks "$root" "$tree/root/gribanol" || die "git clone failed"
say "cloned $(git -C "$root" rev-parse --short HEAD) into the tree"

# --- the stages --------------------------------------------------------------------------------
# In a PID namespace of its own (with its own /proc): when its first process ends, the kernel
# ends every process left in it.
say "running tools/run-tests.sh ${stages[*]} in Debian $number ($suite)"
mkdir -p "$out/logs"
unshare --pid --fork --kill-child --mount-proc="$tree/proc" \
  chroot "$tree" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "${passed_env[@]}" \
  /bin/bash -c 'cd /root/gribanol && exec bash tools/run-tests.sh "$@"' run-tests "${stages[@]}" \
  </dev/null > >(tee "$out/logs/run-tests.log") 2>&1 &
namespace_pid=$!
wait "$namespace_pid"
rc=$?
namespace_pid=""

# --- what comes out ----------------------------------------------------------------------------
# Every stage's CTest log and screenshots, by their place in the tree's build/ folder.
(cd "$tree/root/gribanol" && find build \( -path '*/Testing/Temporary/*.log' -o -type d -name screenshots \) \
   -prune -print 2>/dev/null) | while read -r f; do
  mkdir -p "$out/logs/$(dirname "$f")"
  cp -r "$tree/root/gribanol/$f" "$out/logs/$(dirname "$f")/"
done
say "logs and screenshots in build/debian$number/logs; $((SECONDS - started)) s in all"
exit "$rc"
