#!/usr/bin/env bash
# tools/ci/package-release.sh CHECK: the release, every file a player or a packager downloads,
# built twice from the commit checked out and compared byte for byte; their checksums; and the
# source archive built and tested on its own. One CTest test of the package stage each
# (tests/packaging/stage):
#   build    two clones of the commit, in folders of different names and depths, built side by
#            side, the second starting 5 s later: the first on this disk, in UTC with umask 022
#            and its files as git checked them out; the second on a tmpfs, in another time zone
#            with umask 077 and every file dated 2001. Each makes the Debian package, the
#            Windows ZIP and installer, the web page's ZIP and the source archive
#            gribanol-<version>.tar.gz (git archive of the commit). build/dist/ receives the
#            first copy's five files and SHA256SUMS.
#   same     each file the same from both copies (diffoscope shows where not), and no file of
#            the .deb and the ZIPs names a folder of the build
#   sums     sha256sum -c accepts build/dist/SHA256SUMS
#   archive  the source archive, unpacked into a fresh folder (no .git), carries the commit's
#            date, makes the same Debian package and passes the native build's tests but the
#            end-to-end ones (preset "test")
# The Windows and web builds reuse the cross-built libraries of build/mingw-deps and
# build/wasm-deps (made first if missing); those are Debian's own sources, built the same way
# every time.
set -uo pipefail
. "$(dirname "$0")/package-lib.sh"
say() { printf '[package-release] %s\n' "$*"; }
cd "$root"
version=$(project_version)
mode=${1:-}
case "$mode" in build | same | sums | archive) ;; *) echo "usage: $0 build|same|sums|archive" >&2; exit 2 ;; esac
# A source archive has no history to clone: its own build is the release's (checked here where
# the archive is made).
if ! commit=$(git rev-parse HEAD 2>/dev/null); then
  say "SKIPPED: the release is built from a git checkout's commit; this copy has no .git"
  exit 77
fi
work="$root/build/reproducible"
dist="$root/build/dist"
jobs=4  # per copy: the two copies build at the same time
artifacts=("gribanol_${version}_amd64.deb" "gribanol-$version-win64.zip" "gribanol-$version-win64-setup.exe"
  "gribanol-$version-web.zip" "gribanol-$version.tar.gz")

if [ "$mode" = build ]; then
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  say "note: the working tree has changes that are not committed; the release is built of $commit"
rm -rf "$work" "$dist"
mkdir -p "$work" "$dist"

# --- what both copies reuse -------------------------------------------------------------------
started=$SECONDS
source "$root/tools/ci/wine-session.sh"
gribanol_mingw_deps >"$work/mingw-deps.log" 2>&1 || { cat "$work/mingw-deps.log"; exit 1; }
closure="$root/build/npm/node_modules/google-closure-compiler-linux/compiler"
if [ ! -f "$root/build/wasm-deps/lib/libpng.a" ] || [ ! -x "$closure" ]; then
  bash "$root/tools/build-web.sh" web-play >"$work/wasm-deps.log" 2>&1 || { cat "$work/wasm-deps.log"; exit 1; }
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}  # Debian's em++ (tools/build-web.sh)
say "cross-built libraries ready in $((SECONDS - started)) s"

# make_release SOURCE OUT: builds the five files from the sources in SOURCE into OUT.
make_release() {
  local src=$1 out=$2
  mkdir -p "$out"
  (
    set -e
    cd "$src"
    cmake --preset release >/dev/null
    cmake --build --preset release -j"$jobs" >/dev/null
    cpack --preset release >/dev/null
    cmake --preset windows-play -DGRIBANOL_MINGW_PREFIX="$root/build/mingw-deps" >/dev/null
    cmake --build --preset windows-play -j"$jobs" >/dev/null
    cpack --config build/windows-play/CPackConfig.cmake -B build/windows-play/packages >/dev/null
    cmake --preset web-play -DGRIBANOL_WASM_PREFIX="$root/build/wasm-deps" \
      -DGRIBANOL_WEB_CLOSURE="$closure" >/dev/null
    cmake --build --preset web-play -j"$jobs" >/dev/null
    cpack --preset web-play >/dev/null
    git archive --format=tar --prefix="gribanol-$version/" HEAD | gzip -9n >"$out/gribanol-$version.tar.gz"
    cp build/release/packages/"gribanol_${version}_amd64.deb" build/windows-play/packages/"gribanol-$version-win64.zip" \
      build/windows-play/packages/"gribanol-$version-win64-setup.exe" \
      build/web-play/packages/"gribanol-$version-web.zip" "$out/"
  )
}

# --- two copies -------------------------------------------------------------------------------
# The second copy's file system is a tmpfs, where folders have other sizes than on a disk: as
# root one mounted for it alone in a mount namespace of its own (gone when the copy is built,
# own_mounts in package-lib.sh), else a folder in /dev/shm, removed on every way out.
one="$work/one/gribanol"
git clone -q --no-hardlinks "$root" "$one" && git -C "$one" checkout -q --detach "$commit" || exit 1
second_copy() {  # the second copy, from its clone to its five files in $work/two-out
  local top=$1 two="$1/second-copy/of/the/game"
  git clone -q --no-hardlinks "$root" "$two" && git -C "$two" checkout -q --detach "$commit" || return 1
  find "$two" -path "$two/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06 UTC' {} + || return 1
  say "the second copy is built on $(stat -f -c %T "$two"), the first on $(stat -f -c %T "$one")"
  (umask 077; TZ=Pacific/Kiritimati make_release "$two" "$work/two-out")
}
started=$SECONDS
(umask 022; TZ=UTC make_release "$one" "$work/one-out") >"$work/one.log" 2>&1 &
first=$!
# The second starts a few seconds later, so that no clock time a tool writes matches by chance.
if [ "$(id -u)" -eq 0 ] && propagation=$(own_mounts); then
  export -f second_copy make_release say
  export root work commit jobs version closure one
  (sleep 5; unshare --mount --propagation "$propagation" bash -c \
     'mkdir -p "$work/on-tmpfs" && mount -t tmpfs -o size=8g gribanol "$work/on-tmpfs" && second_copy "$work/on-tmpfs"') \
    >"$work/two.log" 2>&1 &
else
  shm=$(mktemp -d /dev/shm/gribanol-release.XXXXXX) || exit 1
  trap 'rm -rf "$shm"' EXIT
  (sleep 5; second_copy "$shm") >"$work/two.log" 2>&1 &
fi
second=$!
built=yes
wait "$first" || { say "the first copy does not build:"; tail -n 40 "$work/one.log"; built=no; }
wait "$second" || { say "the second copy does not build:"; tail -n 40 "$work/two.log"; built=no; }
grep -h 'is built on' "$work/two.log"
[ "$built" = yes ] || exit 1
say "two clones of $commit built the release's ${#artifacts[@]} files in $((SECONDS - started)) s, side by side"
cp "${artifacts[@]/#/$work/one-out/}" "$dist/" || exit 1
(cd "$dist" && sha256sum "${artifacts[@]}" >SHA256SUMS)
sed "s/^/[package-release] /" "$dist/SHA256SUMS"
exit 0
fi

if [ "$mode" = same ]; then
same_bytes() {  # same_bytes NAME: the two copies' NAME are equal, or diffoscope says where not
  cmp -s "$work/one-out/$1" "$work/two-out/$1" && return 0
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$work/one-out/$1" "$work/two-out/$1" | head -n 300
  else
    cmp -l "$work/one-out/$1" "$work/two-out/$1" | head -n 20
    say "(diffoscope, in tools/packages/package.txt, shows the differences by content)"
  fi
  return 1
}
for name in "${artifacts[@]}"; do
  check "$name is byte for byte the same from both copies (disk and tmpfs)" same_bytes "$name"
done

# The clones' folders differ, so a folder name in a build of ours shows above; the libraries both
# copies share were built under this checkout: their folders must not show either.
no_build_folder() {
  local into="$work/unpacked" found
  mkdir -p "$into"
  dpkg-deb -x "$work/one-out/gribanol_${version}_amd64.deb" "$into/deb" &&
    python3 -m zipfile -e "$work/one-out/gribanol-$version-win64.zip" "$into/win64" &&
    python3 -m zipfile -e "$work/one-out/gribanol-$version-web.zip" "$into/web" || return 1
  found=$(grep -rlaF "$root/" "$into")
  [ -z "$found" ] || { say "these files name $root/: $found"; return 1; }
}
check "no file of the .deb and the ZIPs names a folder of the build" no_build_folder
all_passed
exit
fi

# --- the checksums ----------------------------------------------------------------------------
if [ "$mode" = sums ]; then
sums_ok() {
  [ "$(wc -l <"$dist/SHA256SUMS")" -eq "${#artifacts[@]}" ] && (cd "$dist" && sha256sum --quiet -c SHA256SUMS)
}
check "build/dist/SHA256SUMS lists the ${#artifacts[@]} files and sha256sum -c accepts them" sums_ok
all_passed
exit
fi

# --- the source archive on its own ------------------------------------------------------------
unpacked="$work/from-archive"
rm -rf "$unpacked"
mkdir -p "$unpacked"
tar -xzf "$dist/gribanol-$version.tar.gz" -C "$unpacked" || exit 1
src="$unpacked/gribanol-$version"
archive_dated() {
  local stamp expected
  stamp=$(cat "$src/packaging/source-date")
  expected=$(git show -s --format=%ct "$commit")
  [ ! -e "$src/.git" ] && [ "$stamp" = "$expected" ] ||
    { say "packaging/source-date reads '$stamp', the commit's time is $expected"; return 1; }
}
check "the source archive holds no .git and carries the commit's time in packaging/source-date" archive_dated
# (check runs these in an "if": set -e has no effect there, hence the && chains)
from_archive_deb() {
  (cd "$src" && cmake --preset release && cmake --build --preset release -j8 && cpack --preset release) \
    >"$work/archive-release.log" 2>&1 || { tail -n 40 "$work/archive-release.log"; return 1; }
  cmp "$src/build/release/packages/gribanol_${version}_amd64.deb" "$dist/gribanol_${version}_amd64.deb"
}
check "the source archive makes the same Debian package as the clones" from_archive_deb
started=$SECONDS
unit_tests() {
  local rc=0
  (cd "$src" && cmake --preset test && cmake --build --preset test -j8 && ctest --preset test -LE e2e -j8) \
    >"$work/archive-test.log" 2>&1 || rc=$?
  grep -E 'tests passed|tests failed' "$work/archive-test.log"
  [ "$rc" -eq 0 ] || tail -n 60 "$work/archive-test.log"
  return "$rc"
}
check "the source archive's native build passes its tests but the end-to-end ones" unit_tests
say "the source archive's native build and tests took $((SECONDS - started)) s"
all_passed
