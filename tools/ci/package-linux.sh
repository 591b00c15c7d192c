#!/usr/bin/env bash
# tools/ci/package-linux.sh CHECK: one check of the Debian package, gribanol_<version>_amd64.deb
# of the preset "release". The package stage runs each as a CTest test (tests/packaging/stage);
# "build" makes the package the others read, into build/release/packages/, and unpacks it into
# build/package-stage/linux/tree.
#
# Nothing is installed on this machine: piuparts installs, purges and upgrades the package in
# fresh trees of its own, and the game is played with the package's files laid over /usr in a
# mount namespace of its own, which ends with the test.
set -uo pipefail
. "$(dirname "$0")/package-lib.sh"
say() { printf '[package-linux] %s\n' "$*"; }
cd "$root"
stage="$root/build/package-stage/linux"
version=$(project_version)
deb="$root/build/release/packages/gribanol_${version}_amd64.deb"
tree="$stage/tree"
app_id=invalid.gribanol.gribanol
metainfo="$tree/usr/share/metainfo/$app_id.metainfo.xml"
entry="$tree/usr/share/applications/$app_id.desktop"
overrides="$root/packaging/linux/validator-overrides"
release=$(. /etc/os-release && echo "$ID-$VERSION_ID")

# The files of the layout, as dpkg-deb -c lists them.
layout() {
  local k s
  for p in gribanol gribanol-dico; do echo "./usr/games/$p"; done
  echo ./usr/share/games/gribanol/dico.txt
  for k in 1 2 3 4 5 6 7; do echo "./usr/share/games/gribanol/0$k.png"; done
  echo "./usr/share/applications/$app_id.desktop"
  for s in 16 24 32 48 64 128 192 256 512; do echo "./usr/share/icons/hicolor/${s}x$s/apps/gribanol.png"; done
  echo ./usr/share/icons/hicolor/scalable/apps/gribanol.svg
  echo "./usr/share/metainfo/$app_id.metainfo.xml"
  echo ./usr/share/man/man6/gribanol.6.gz
  echo ./usr/share/man/man1/gribanol-dico.1.gz
  echo ./usr/share/doc/gribanol/copyright
  echo ./usr/share/doc/gribanol/changelog.gz
  echo ./usr/share/lintian/overrides/gribanol
}

build() {
  cmake --preset release >/dev/null || return 1
  cmake --build --preset release -j"$(nproc)" >/dev/null || return 1
  rm -rf build/release/packages "$stage"
  mkdir -p "$stage"
  cpack --preset release >"$stage/cpack.log" 2>&1 || { cat "$stage/cpack.log"; return 1; }
  test -f "$deb" || { say "CPack made no $(basename "$deb")"; return 1; }
  dpkg-deb -x "$deb" "$tree"
}

files() {
  check "dpkg-deb -c lists exactly the $(layout | wc -l) files of the layout" \
    diff -u <(layout | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
  # cmake --install into another prefix gives the same layout, its desktop entry pointing there.
  local prefix="$stage/prefix"
  rm -rf "$prefix"
  cmake --install build/release --prefix "$prefix" >/dev/null || return 1
  check "cmake --install --prefix gives the same files" \
    diff -u <(layout | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./|./usr/|' | sort)
  check "the desktop entry installed there starts the game in that prefix's data folder" \
    grep -qxF "Path=$prefix/share/games/gribanol" "$prefix/share/applications/$app_id.desktop"
}

# The control file: section, dependencies, and Installed-Size as dpkg counts it (each file's
# size rounded up to KiB, 1 for each folder), whatever file system the package was built on.
control() {
  local c="$stage/control" counted
  dpkg-deb -f "$deb" >"$c"
  check "the package's section is games" grep -qx 'Section: games' "$c"
  check "the dependencies come from dpkg-shlibdeps (libgtk-3-0, libpng16-16)" \
    grep -Eq '^Depends: .*libgtk-3-0.*libpng16-16' "$c"
  counted=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { kib += int(($3 + 1023) / 1024); next } { kib += 1 }
                                      END { print kib }')
  check "Installed-Size is $counted, as dpkg counts the package's files" \
    grep -qx "Installed-Size: $counted" "$c"
}

# The version of project() (CMakeLists.txt), the newest release of CHANGELOG.md, the package's
# name and Version, the newest entry of its changelog and of its metainfo: one and the same.
versions() {
  local newest
  newest=$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' CHANGELOG.md | head -n 1)
  check "CHANGELOG.md's newest release is $version, the version of CMakeLists.txt (got $newest)" \
    test "$newest" = "$version"
  check "the package is named and versioned $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
  check "its changelog's newest entry is $version" \
    test "$(zcat "$tree/usr/share/doc/gribanol/changelog.gz" | dpkg-parsechangelog -l- -S Version)" = "$version"
  check "its metainfo's newest release is $version" test "$(python3 - "$metainfo" <<'EOF'
import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).getroot().find("releases/release").get("version"))
EOF
)" = "$version"
}

# What packaging/linux/validator-overrides lets a tool report on this release: WHAT [OPTION].
overridden() {
  awk -v t="$1" -v r="$release" '$1 == t && ($2 == "any" || $2 == r) { $1 = $2 = ""; sub(/^ +/, ""); print }' \
    "$overrides"
}

desktop() {
  check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$entry"
  check "the desktop entry starts /usr/games/gribanol" grep -qxF 'Exec=/usr/games/gribanol' "$entry"
  check "the desktop entry's working directory is /usr/share/games/gribanol" \
    grep -qxF 'Path=/usr/share/games/gribanol' "$entry"
  # Both speak English by default, with the same translations.
  check "the desktop entry and the metainfo are translated into the same languages" \
    diff <(sed -n 's/^[A-Za-z]*\[\([a-zA-Z_@]*\)\]=.*/\1/p' "$entry" | sort -u) \
         <(grep -o 'xml:lang="[^"]*"' "$metainfo" | sed 's/xml:lang="\(.*\)"/\1/' | sort -u)
  check "the desktop entry's default comment is the English one" \
    grep -qx 'Comment=Guess the hidden word letter by letter before the drawing is complete' "$entry"
}

appstream() {
  local out tags bad
  out=$(appstreamcli validate --pedantic --explain --no-net "$metainfo" 2>&1)
  echo "$out"
  # Every issue it reports fails, but those overridden with their reason.
  tags=$(sed -nE 's/^[EWIP]: [^ ]+ ([a-z0-9-]+).*/\1/p' <<<"$out" | sort -u)
  bad=$(comm -23 <(sed '/^$/d' <<<"$tags") <(overridden appstream | sort -u) | tr '\n' ' ')
  check "appstreamcli validate --pedantic reports nothing that is not overridden (${bad:-nothing})" \
    test -z "$bad" -a -n "$(grep -E 'Validation (was successful|failed)' <<<"$out")"
}

# lintian, every tag failing the check but those the package overrides with their reason.
lintian_clean() {
  local out rc suppressed
  suppressed=$(overridden lintian | paste -sd, -)
  out=$(lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic \
    ${suppressed:+--suppress-tags "$suppressed"} "$1" 2>&1)
  rc=$?
  out=$(grep -v 'running with root privileges' <<<"$out")
  [ -z "$out" ] || echo "$out"
  [ "$rc" -eq 0 ] && [ -z "$out" ]
}
lintian_check() {
  check "lintian --pedantic --display-info reports no tag that is not overridden" lintian_clean "$deb"
  # Two faults lintian must see: a manual page in a section of another number, a changelog
  # entry whose weekday is not its date's; the package unpacked and packed again ("none") with
  # neither passes.
  local fault="$stage/faults" name
  for name in none man-section weekday; do
    rm -rf "$fault"
    cp -a "$tree" "$fault"
    mkdir -p "$fault/DEBIAN"
    dpkg-deb -e "$deb" "$fault/DEBIAN"
    case $name in
      none) ;;
      man-section)
        zcat "$tree/usr/share/man/man6/gribanol.6.gz" | sed '1s/^\.TH GRIBANOL 6/.TH GRIBANOL 1/' |
          gzip -9n >"$fault/usr/share/man/man6/gribanol.6.gz" ;;
      weekday)  # the newest entry's weekday, one day off
        zcat "$tree/usr/share/doc/gribanol/changelog.gz" | python3 -c '
import re, sys
days = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
text = sys.stdin.read()
m = re.search(r"^ -- .*  ([A-Z][a-z]{2}),", text, re.M)
sys.stdout.write(text[:m.start(1)] + days[(days.index(m.group(1)) + 1) % 7] + text[m.end(1):])' |
          gzip -9n >"$fault/usr/share/doc/gribanol/changelog.gz" ;;
    esac
    (cd "$fault" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums)
    dpkg-deb -b --root-owner-group "$fault" "$stage/fault-$name.deb" >/dev/null || return 1
    if [ "$name" = none ]; then
      check "lintian passes the package packed again by dpkg-deb" lintian_clean "$stage/fault-$name.deb"
    else
      check "lintian fails a package whose $name is wrong" bash -c '! "$@" >/dev/null' _ \
        bash "$0" lintian-of "$stage/fault-$name.deb"
    fi
  done
}

mandoc_clean() {
  local page out=0
  for page in man6/gribanol.6.gz man1/gribanol-dico.1.gz; do
    if [ -n "$(mandoc -T lint -W style "$tree/usr/share/man/$page" 2>&1 | tee /dev/stderr)" ]; then out=1; fi
  done
  return $out
}
man_renders() {
  local out
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/usr/share/man/$1" 2>&1 >/dev/null)
  [ -z "$out" ] || { echo "$out"; return 1; }
}
manuals() {
  check "mandoc -T lint -W style finds nothing in the manual pages" mandoc_clean
  check "the manual page renders without a warning" man_renders man6/gribanol.6.gz
  check "the word-list checker's manual page renders without a warning" man_renders man1/gribanol-dico.1.gz
}

# hardening-check: every protection on both programs, but what the overrides say does not apply.
hardening() {
  local program options
  for program in gribanol gribanol-dico; do
    options=$(overridden hardening-check | awk -v p="$program" '$1 == p { print $2 }' | paste -sd' ' -)
    # shellcheck disable=SC2086
    check "hardening-check $options usr/games/$program" hardening-check $options "$tree/usr/games/$program"
  done
}

# Built on the oldest release we support, the program runs on the newer ones and on Ubuntu 22.04:
# it needs no symbol version newer than that system's C library and C++ library have.
symbols() {
  if [ "$release" != "debian-12" ]; then
    say "SKIPPED: the symbol versions are checked where the released package is built, on Debian 12"
    return 77
  fi
  local program need name newest max ok=0
  for program in gribanol gribanol-dico; do
    need=$(objdump -T "$tree/usr/games/$program" | grep -oE '\b(GLIBC|GLIBCXX)_[0-9][0-9.]*' | sort -u)
    for name in GLIBC:2.35 GLIBCXX:3.4.30; do
      max=${name#*:}
      newest=$(sed -n "s/^${name%%:*}_//p" <<<"$need" | sort -V | tail -n 1)
      echo "$program: newest ${name%%:*} symbol version needed: ${newest:-none} (at most $max)"
      [ -z "$newest" ] || [ "$(printf '%s\n%s\n' "$newest" "$max" | sort -V | tail -n 1)" = "$max" ] || ok=1
    done
  done
  return $ok
}

# The icons: what tools/make_icon.py draws today, and the SVG drawn at 48 px looks like the PNG.
icons() {
  local drawn="$stage/icons" s rmse
  python3 tools/make_icon.py "$drawn" >/dev/null || return 1
  for s in 16 24 32 48 64 128 192 256 512; do
    check "packaging/linux/icons/${s}x$s/gribanol.png is what tools/make_icon.py draws" \
      cmp -s "$drawn/icon$s.png" "packaging/linux/icons/${s}x$s/gribanol.png"
  done
  check "packaging/linux/icons/scalable/gribanol.svg is what tools/make_icon.py draws" \
    cmp -s "$drawn/icon.svg" packaging/linux/icons/scalable/gribanol.svg
  rsvg-convert -w 48 -h 48 packaging/linux/icons/scalable/gribanol.svg -o "$stage/svg48.png" || return 1
  rmse=$(compare -metric RMSE packaging/linux/icons/48x48/gribanol.png "$stage/svg48.png" null: 2>&1 |
         sed -E 's/.*\((.*)\).*/\1/')
  check "the SVG icon drawn at 48 px matches the 48 px PNG (RMSE $rmse, under 2 %)" \
    awk -v r="$rmse" 'BEGIN { exit !(r < 0.02) }'
}

# The package installed by piuparts in fresh trees of this machine's release: installed, purged
# and installed again ("piuparts"); and installed over the previous release's package, built
# here from the last commit of that version, then purged ("upgrade"). Leftovers that are no package's own fail it, but
# those the overrides list with their reason.
previous_deb() {  # builds the previous release's package, prints its path
  local previous commit src="$stage/previous"
  previous=$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' CHANGELOG.md | sed -n 2p)
  [ -n "$previous" ] || return 1
  # The commit that moved CMakeLists.txt off that version; its parent is the release's last state.
  commit=$(git log -1 --format=%H -S"VERSION $previous " -- CMakeLists.txt) && [ -n "$commit" ] || return 1
  rm -rf "$src" && mkdir -p "$src"
  git archive "$commit^" | tar -x -C "$src" || return 1
  (cd "$src" && cmake --preset release && cmake --build --preset release -j"$(nproc)" && cpack --preset release) \
    >"$stage/previous.log" 2>&1 || { tail -n 30 "$stage/previous.log" >&2; return 1; }
  echo "$src/build/release/packages/gribanol_${previous}_amd64.deb"
}
piuparts_run() {  # piuparts_run LOG OPTIONS...: piuparts in a fresh tree of this release
  . "$root/tools/apt-sources.sh"
  local log=$1 path ignores=()
  shift
  while read -r path; do ignores+=("--ignore=$path"); done < <(overridden piuparts)
  mkdir -p "$stage/piuparts"
  quietly piuparts --tmpdir "$stage/piuparts" -d "$(apt_codename)" -m "$(apt_mirror)" "${ignores[@]}" \
    -l "$stage/piuparts/$log" "$@" || { grep -E 'FAIL|ERROR|not owned' "$stage/piuparts/$log" | tail -n 30; return 1; }
}
piuparts_check() {
  [ "$(id -u)" -eq 0 ] || { say "SKIPPED: piuparts makes its trees as root"; return 77; }
  rm -f "$stage/piuparts/install.log"
  check "piuparts: install, purge and install again in a fresh $(. /etc/os-release && echo "$VERSION_CODENAME") tree" \
    piuparts_run install.log --install-purge-install "$deb"
}
upgrade_check() {
  [ "$(id -u)" -eq 0 ] || { say "SKIPPED: piuparts makes its trees as root"; return 77; }
  if ! git rev-parse -q HEAD >/dev/null 2>&1; then
    say "SKIPPED: the previous release is built from the history; this copy has none"
    return 77
  fi
  local old repo="$stage/repo"
  old=$(previous_deb)
  check "the previous release's package builds from its last commit" test -f "$old" || return 1
  rm -rf "$repo" && mkdir -p "$repo" && cp "$old" "$repo/" &&
    (cd "$repo" && dpkg-scanpackages -m . >Packages 2>/dev/null) || return 1
  check "piuparts: $(basename "$old") from a repository, upgraded to $(basename "$deb"), purged" \
    piuparts_run upgrade.log --no-install-purge-test --bindmount="$repo" \
      --extra-repo="deb [trusted=yes] file://$repo ./" "$deb"
  check "piuparts tried the upgrade from $(basename "$old")" \
    grep -q 'PASS: Installation, upgrade and purging tests' "$stage/piuparts/upgrade.log"
}

# reprotest builds the package twice from the commit's sources and compares the two: the second
# in another folder, at another time (faketime), in another time zone, locale, umask, number of
# CPUs, home, host and domain name (not in a chroot), kernel name and path, reading its folders
# in another order (disorderfs). Not its user and group: that asks for a pool of users set up
# for it.
reprotest_check() {
  if ! git rev-parse -q HEAD >/dev/null 2>&1; then
    say "SKIPPED: reprotest builds the commit's sources; this copy has no history"
    return 77
  fi
  local work="$stage/reprotest" variations=+all,-user_group
  rm -rf "$work" && mkdir -p "$work/src" && git archive HEAD | tar -x -C "$work/src" || return 1
  # The host and domain names are varied in a user namespace, which a chroot cannot make.
  if ! unshare -r --uts true 2>/dev/null; then
    say "no user namespace here (a chroot): the host and domain names are not varied"
    variations+=,-domain_host
  fi
  check "reprotest --variations=$variations finds the two packages the same" \
    bash -c 'cd "$1" && reprotest --variations="$2" --min-cpus="$(( ($(nproc) + 1) / 2 ))" -s src \
      "cmake --preset release >/dev/null && cmake --build --preset release -j4 >/dev/null && cpack --preset release >/dev/null" \
      "build/release/packages/*.deb" >log 2>&1 || { grep -v setlocale log | tail -n 60; exit 1; }
      grep -v setlocale log | tail -n 4' _ "$work" "$variations"
}

# The game, started as its desktop entry says, wins a game with the package's files, and the
# checker finds the package's word list clean: the files are laid over /usr in a mount namespace
# of this test only (overlayfs), so that nothing is installed and a gribanol package already on
# the machine stays as it is.
play() {
  [ "$(id -u)" -eq 0 ] || { say "SKIPPED: the package's files are laid over /usr as root"; return 77; }
  if dpkg-query -W -f='${Status}' gribanol 2>/dev/null | grep -q 'ok installed'; then
    say "a gribanol package is installed on this machine: it stays; the package's files are laid over it"
  fi
  cmake --preset test >/dev/null && cmake --build --preset test --target gribanol_close_window \
    -j"$(nproc)" >/dev/null || return 1
  mkdir -p "$stage/elsewhere"
  local propagation
  propagation=$(own_mounts) || return 1
  unshare --mount --propagation "$propagation" bash -c '
    set -u
    mount -t overlay gribanol -o "lowerdir=$1/usr:/usr" /usr || exit 1
    . "$2/tools/ci/package-lib.sh"
    cd "$3"
    check "the game started as its desktop entry says wins a game with the package files" \
      /usr/bin/python3 "$2/tests/e2e/gtk/gtk_e2e.py" --case installed \
        --desktop-entry "/usr/share/applications/$4.desktop" \
        --closer "$2/build/test/tests/e2e/gtk/gribanol_close_window" --shots "$2/build/release/screenshots" || ok=1
    out=$(/usr/games/gribanol-dico /usr/share/games/gribanol/dico.txt | cat)
    check "/usr/games/gribanol-dico finds the word list clean" grep -q "aucun problème" <<<"$(tail -n 1 <<<"$out")" ||
      { echo "$out"; ok=1; }
    exit "${ok:-0}"' play "$tree" "$root" "$stage/elsewhere" "$app_id"
}

case "${1:-}" in
  build) build ;;
  files) files && all_passed ;;
  control) control && all_passed ;;
  versions) versions && all_passed ;;
  desktop) desktop && all_passed ;;
  appstream) appstream && all_passed ;;
  lintian) lintian_check && all_passed ;;
  lintian-of) lintian_clean "$2" ;;
  manuals) manuals && all_passed ;;
  hardening) hardening && all_passed ;;
  symbols) symbols ;;
  icons) icons && all_passed ;;
  piuparts) piuparts_check; [ $? -eq 77 ] && exit 77; all_passed ;;
  reprotest) reprotest_check; [ $? -eq 77 ] && exit 77; all_passed ;;
  upgrade) upgrade_check; [ $? -eq 77 ] && exit 77; all_passed ;;
  play) play ;;
  *) echo "usage: $0 build|files|control|versions|desktop|appstream|lintian|manuals|hardening|symbols|icons|reprotest|piuparts|upgrade|play" >&2
     exit 2 ;;
esac
