#!/usr/bin/env bash
# The Debian package: builds gribanol_<version>_amd64.deb from the preset "release", checks its
# file list, desktop entry, metainfo and icons and runs lintian; then, as root, installs it with
# apt-get, starts the game as its desktop entry says and wins a game with the installed files
# through AT-SPI under Xvfb, and purges it again, checking that none of its files is left.
set -uo pipefail
. "$(dirname "$0")/package-lib.sh"
app_id=org.gribanol.Gribanol
say() { printf '[package-linux] %s\n' "$*"; }
scratch=$(mktemp -d)
installed_by_us=""
installed() { dpkg-query -W -f='${Status}' gribanol 2>/dev/null | grep -q 'ok installed'; }
cleanup() {
  if [ -n "$installed_by_us" ] && installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 gribanol \
      >/dev/null 2>&1
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# --- build ------------------------------------------------------------------------------------
cd "$root"
cmake --preset release >/dev/null || exit 1
cmake --build --preset release -j"$(nproc)" >/dev/null || exit 1
rm -f build/release/packages/*.deb
cpack --preset release >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
deb="$root/build/release/packages/gribanol_${version}_amd64.deb"
check "CPack made $(basename "$deb")" test -f "$deb" || exit 1

# --- what the package holds -------------------------------------------------------------------
expected="$scratch/expected"
{
  echo ./usr/games/gribanol
  echo ./usr/bin/gribanol-dico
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
} | sort >"$expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$scratch/listed"
same_list() { diff -u "$expected" "$scratch/listed"; }
check "dpkg-deb -c lists exactly the $(wc -l <"$expected") files of the layout" same_list
dpkg-deb -I "$deb" control >"$scratch/control"
field_is() { grep -qx "$1: $2" "$scratch/control"; }
check "the package's section is games" field_is Section games
check "the dependencies come from dpkg-shlibdeps (libgtk-3-0, libpng16-16)" \
  grep -Eq '^Depends: .*libgtk-3-0.*libpng16-16' "$scratch/control"

# `cmake --install` into another prefix gives the same layout, its entry pointing there.
prefix="$scratch/prefix"
cmake --install build/release --prefix "$prefix" >/dev/null
(cd "$prefix" && find . ! -type d | sed 's|^\./|./usr/|' | sort) >"$scratch/prefix-files"
same_layout() { diff -u "$expected" "$scratch/prefix-files"; }
check "cmake --install --prefix gives the same $(wc -l <"$expected") files" same_layout
check "the desktop entry installed there starts the game in that prefix's data folder" \
  grep -qxF "Path=$prefix/share/games/gribanol" "$prefix/share/applications/$app_id.desktop"

tree="$scratch/tree"
dpkg-deb -x "$deb" "$tree"
entry="$tree/usr/share/applications/$app_id.desktop"
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$entry"
check "the desktop entry starts /usr/games/gribanol" grep -qxF 'Exec=/usr/games/gribanol' "$entry"
check "the desktop entry's working directory is /usr/share/games/gribanol" \
  grep -qxF 'Path=/usr/share/games/gribanol' "$entry"
# AppStream 1.0 (Debian 13) warns of a missing homepage, which the game does not have; 0.16
# (Debian 12) does not know that tag and refuses to override it.
metainfo_valid() {
  local file=$tree/usr/share/metainfo/$app_id.metainfo.xml options=()
  [[ "$(appstreamcli validate --no-net --override=url-homepage-missing=info "$file" 2>&1)" == \
     *'is not recognized'* ]] || options=(--override=url-homepage-missing=info)
  appstreamcli validate --no-net "${options[@]}" "$file"
}
check "appstreamcli validate --no-net accepts the metainfo" metainfo_valid
check "the metainfo carries this version" \
  grep -q "<release version=\"$version\"" "$tree/usr/share/metainfo/$app_id.metainfo.xml"
# Built on the oldest release we support, the program runs on the newer ones and on Ubuntu
# 22.04: it needs no symbol version newer than that system's C library and C++ library have.
symbols_old_enough() {
  local need name newest max ok=0
  need=$(objdump -T "$tree/usr/games/gribanol" | grep -oE '\b(GLIBC|GLIBCXX)_[0-9][0-9.]*' | sort -u)
  for name in GLIBC:2.35 GLIBCXX:3.4.30; do
    max=${name#*:}
    newest=$(sed -n "s/^${name%%:*}_//p" <<<"$need" | sort -V | tail -n 1)
    echo "newest ${name%%:*} symbol version needed: ${newest:-none} (at most $max)"
    [ -z "$newest" ] || [ "$(printf '%s\n%s\n' "$newest" "$max" | sort -V | tail -n 1)" = "$max" ] || ok=1
  done
  return $ok
}
if [ "$(. /etc/os-release && echo "$ID $VERSION_ID")" = "debian 12" ]; then
  check "the program needs no symbol version newer than GLIBC_2.35 and GLIBCXX_3.4.30" symbols_old_enough
else
  symbols_old_enough
  say "the symbol versions are checked where the released package is built, on Debian 12; this" \
      "build serves this release and newer ones"
fi
man_renders() {
  local out
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/usr/share/man/$1" 2>&1 >/dev/null)
  [ -z "$out" ] || { echo "$out"; return 1; }
}
check "the manual page renders without a warning" man_renders man6/gribanol.6.gz
check "the word-list checker's manual page renders without a warning" \
  man_renders man1/gribanol-dico.1.gz

# The icons: what tools/make_icon.py draws today, and the SVG drawn at 48 px looks like the PNG.
python3 tools/make_icon.py "$scratch/icons" >/dev/null
icons_drawn() {
  local s ok=0
  for s in 16 24 32 48 64 128 192 256 512; do
    cmp -s "$scratch/icons/icon$s.png" "packaging/linux/icons/${s}x$s/gribanol.png" ||
      { echo "packaging/linux/icons/${s}x$s/gribanol.png differs from tools/make_icon.py's"; ok=1; }
  done
  cmp -s "$scratch/icons/icon.svg" packaging/linux/icons/scalable/gribanol.svg ||
    { echo "packaging/linux/icons/scalable/gribanol.svg differs from tools/make_icon.py's"; ok=1; }
  return $ok
}
check "the committed icons are those tools/make_icon.py draws (sh tools/make_icon.sh)" icons_drawn
svg_like_png() {
  local rmse
  rsvg-convert -w 48 -h 48 packaging/linux/icons/scalable/gribanol.svg -o "$scratch/svg48.png" || return 1
  rmse=$(compare -metric RMSE packaging/linux/icons/48x48/gribanol.png "$scratch/svg48.png" null: 2>&1 |
         sed -E 's/.*\((.*)\).*/\1/')
  echo "RMSE between the SVG at 48 px and the 48 px PNG: $rmse"
  awk -v r="$rmse" 'BEGIN { exit !(r < 0.02) }'
}
check "the SVG icon drawn at 48 px matches the 48 px PNG (RMSE under 2 %)" svg_like_png

lintian_no_error() {
  lintian --fail-on error --display-info "$deb" 2>&1 | grep -v 'running with root privileges'
  return "${PIPESTATUS[0]}"
}
check "lintian reports no error" lintian_no_error

# --- installed, played and purged -------------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
  say "SKIPPED: installing the package needs root (CI runs as root on a disposable machine);"
  say "the install, play and purge checks did not run"
  exit 0
fi
cmake --preset test >/dev/null && cmake --build --preset test --target gribanol_close_window \
  -j"$(nproc)" >/dev/null || exit 1
closer="$root/build/test/tests/e2e/gtk/gribanol_close_window"

apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; return 1; }
}
# The system's package database is shared: another run of this stage on the same machine waits
# here until this one has purged the package again.
exec 9>/var/lock/gribanol-package-stage.lock
flock -w 900 9 || { say "another package stage holds the install lock"; exit 1; }
# A copy left by an earlier run goes first, so that this run installs the package just built.
if installed; then apt_get purge gribanol || exit 1; fi
installed_by_us=yes
check "apt-get install ./$(basename "$deb")" apt_get install "$deb" || exit 1
dpkg-query -L gribanol | sort >"$scratch/files"
installed_entry="/usr/share/applications/$app_id.desktop"
check "the installed desktop entry is there" test -f "$installed_entry"
# The test is started from a folder that is not the game's: the entry's Path= must take it there.
mkdir "$scratch/elsewhere"
play_installed() {
  (cd "$scratch/elsewhere" && /usr/bin/python3 "$root/tests/e2e/gtk/gtk_e2e.py" --case installed \
    --desktop-entry "$installed_entry" --closer "$closer" --shots "$root/build/release/screenshots")
}
check "the game started as its desktop entry says wins a game with the installed files" play_installed
# The checker as a player runs it, its report read through a pipe.
checker_passes_list() {
  local out
  out=$(cd "$scratch/elsewhere" && /usr/bin/gribanol-dico /usr/share/games/gribanol/dico.txt | cat) ||
    { echo "$out"; return 1; }
  echo "$out" | tail -n 1 | grep -q 'aucun problème' || { echo "$out"; return 1; }
}
check "/usr/bin/gribanol-dico finds the installed word list clean" checker_passes_list

check "apt-get purge gribanol" apt_get purge gribanol
nothing_left() {
  local f left=0
  while read -r f; do
    if [ -f "$f" ] || [ -L "$f" ]; then echo "left behind: $f"; left=1; fi
  done <"$scratch/files"
  for f in /usr/share/games/gribanol /usr/share/doc/gribanol; do
    [ ! -e "$f" ] || { echo "left behind: $f"; left=1; }
  done
  return $left
}
check "no file of the package is left after the purge ($(wc -l <"$scratch/files") paths listed)" nothing_left
