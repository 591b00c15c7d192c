#!/usr/bin/env bash
# tools/ci/package-windows.sh CHECK: the Windows packages, one CTest test of the package stage
# each (tests/packaging/stage):
#   build     builds the cross build's ZIP and NSIS installer with CPack (preset "windows"),
#             unpacks the ZIP and installs the build into a folder
#   contents  what the folder, the ZIP and the installer hold
#   wine      under Wine in Xvfb: plays one game from the unpacked ZIP, installs silently, checks
#             Program Files, the Start-menu shortcut and the Apps & Features entry, plays one
#             game started as the shortcut says, uninstalls silently and checks that nothing of
#             the game is left; installs again and uninstalls as Apps & Features does, checking
#             again. Everything it starts is stopped and removed on exit.
set -uo pipefail
. "$(dirname "$0")/package-lib.sh"
build="$root/build/windows"
started=$SECONDS
say() { printf '[package-windows] %s\n' "$*"; }
verify() { check "$@"; }
mode=${1:-}
case "$mode" in build | contents | wine) ;; *) echo "usage: $0 build|contents|wine" >&2; exit 2 ;; esac

# --- the build and the packages -------------------------------------------------------------
# The preset "windows" (CMakePresets.json), as the Windows stage builds it: build/windows.
source "$root/tools/ci/wine-session.sh"
cd "$root"
packages="$build/packages"
version=$(project_version)
prefix="$build/packages/install"
unpacked="$build/packages/unpacked"
if [ "$mode" = build ]; then
  gribanol_mingw_deps || exit 1
  cmake --preset windows >/dev/null || exit 1
  cmake --build --preset windows --target gribanol gribanol-dico gribanol_e2e_driver -j"$(nproc)" || exit 1
  rm -rf "$packages"
  cpack --preset windows || exit 1
  cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1
  python3 -m zipfile -e "$build/packages/gribanol-$version-win64.zip" "$unpacked" || exit 1
fi
zip="$packages/gribanol-$version-win64.zip"
setup="$packages/gribanol-$version-win64-setup.exe"
exe=$(find "$build" -name gribanol.exe -not -path '*/_CPack_Packages/*' -not -path '*/packages/*' | head -n 1)
driver=$(find "$build" -name gribanol_e2e_driver.exe | head -n 1)
for f in "$exe" "$zip" "$setup"; do
  [ -f "$f" ] || { say "missing: $f"; exit 1; }
done
say "sizes: gribanol.exe $(stat -c %s "$exe") bytes, $(basename "$zip") $(stat -c %s "$zip") bytes," \
  "$(basename "$setup") $(stat -c %s "$setup") bytes"

files=(gribanol.exe gribanol-dico.exe dico.txt 01.png 02.png 03.png 04.png 05.png 06.png 07.png LICENSE.txt LISEZMOI.txt)
expected=$(printf '%s\n' "${files[@]}" | sort)

# The folder holds exactly the release's files; the data are the repo's.
same_listing() {  # same_listing FOLDER [EXTRA...]
  local dir=$1
  shift
  diff <(printf '%s\n' "${files[@]}" "$@" | sort) <(cd "$dir" && find . -mindepth 1 -printf '%P\n' | sort)
}
same_data() {
  local f
  for f in dico.txt 01.png 02.png 03.png 04.png 05.png 06.png 07.png; do
    cmp -s "$root/data/$f" "$1/$f" || { say "$f differs from data/$f"; return 1; }
  done
  cmp -s "$exe" "$1/gribanol.exe" || { say "gribanol.exe differs from the build's"; return 1; }
}
# Notepad's texts: CR LF line ends only, valid UTF-8.
crlf_utf8() {
  python3 - "$@" <<'EOF'
import sys
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    data.decode("utf-8")
    lines = data.split(b"\r\n")
    if len(lines) < 3 or any(b"\n" in l or b"\r" in l for l in lines) or lines[-1] != b"":
        sys.exit(f"{path}: not CR LF text")
EOF
}
# The icon group of a program is the game's, and its version resource names this version, in
# its fixed part (four numbers) and as the ProductVersion text.
version_resource() {  # version_resource PROGRAM: prints "1.0.0.0 1.0.0"
  wrestool -x --raw --type=version "$1" 2>/dev/null | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
ms, ls = struct.unpack_from("<II", data, at + 16) if at >= 0 else (0, 0)
key = "ProductVersion\0".encode("utf-16-le")
k = data.find(key)
text = ""
if k >= 0:
    v = (k + len(key) + 3) & ~3
    end = v
    while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
        end += 2
    text = data[v:end].decode("utf-16-le")
print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF} {text}")'
}
resources_of_game() {  # resources_of_game PROGRAM
  local icons version
  icons=$(wrestool -x --type=group_icon "$1" 2>/dev/null | icotool -l - 2>/dev/null | sed 's/--index=[0-9]* //' | sort)
  [ -n "$icons" ] && [ "$icons" = "$game_icons" ] || { say "$(basename "$1"): icon group differs"; return 1; }
  version=$(version_resource "$1")
  [ "$version" = "$version4 $version_text" ] || { say "$(basename "$1"): version resource '$version'"; return 1; }
}
game_icons=$(wrestool -x --type=group_icon "$exe" | icotool -l - | sed 's/--index=[0-9]* //' | sort)
version_text=$version
version4="$version.0"

zipdir="$unpacked/gribanol-$version-win64"
[ "$mode" = build ] && exit 0
if [ "$mode" = contents ]; then
verify "cmake --install gives the flat folder of the release's files" same_listing "$prefix"
verify "the ZIP holds one folder gribanol-$version-win64" test "$(ls "$unpacked")" = "gribanol-$version-win64"
verify "the ZIP's folder holds exactly the release's files" same_listing "$zipdir"
verify "the ZIP's game and data are the build's and the repo's" same_data "$zipdir"
verify "LICENSE.txt and LISEZMOI.txt are UTF-8 with CR LF" crlf_utf8 "$zipdir/LICENSE.txt" "$zipdir/LISEZMOI.txt"
verify "the installer carries the game's icon and its version" resources_of_game "$setup"
all_passed
exit
fi

# --- under Wine -----------------------------------------------------------------------------
gribanol_wine_session
shots="$build/screenshots-package"
mkdir -p "$shots"
play() {  # play GAME_EXE FOLDER SHOT_NAME: one game to a win with the folder's own files
  wine "$driver" "$1" "$shots/$3" installed "$2" ||
    { say "the driver failed (exit code $?)"; return 1; }
}

# The ZIP, unpacked into a fresh folder, plays from there.
verify "a game from the unpacked ZIP's folder" play "$zipdir/gribanol.exe" "$zipdir" zip
# The word-list checker, run in the folder as a player runs it, finds the folder's list clean.
checker_passes() { (cd "$1" && wine gribanol-dico.exe | tail -n 1 | grep -q 'aucun problème'); }
verify "gribanol-dico.exe in the unpacked ZIP's folder finds its dico.txt clean" checker_passes "$zipdir"

installed="$WINEPREFIX/drive_c/Program Files/Gribanol"
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Gribanol.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gribanol'
verify "the installer runs silently with exit code 0" wine "$setup" /S
verify "Program Files\\Gribanol holds the release's files and the uninstaller" \
  same_listing "$installed" uninstall.exe
verify "the installed game and data are the build's and the repo's" same_data "$installed"
verify "the uninstaller carries the game's icon and its version" resources_of_game "$installed/uninstall.exe"

# The Start-menu shortcut, read from its bytes.
shortcut_field() { python3 "$root/tests/e2e/win32/read_lnk.py" "$link" | sed -n "s/^$1\t//p"; }
verify "the Start-menu shortcut exists" test -f "$link"
target=$(shortcut_field target || true)
start_in=$(shortcut_field working_dir || true)
verify "the shortcut starts C:\\Program Files\\Gribanol\\gribanol.exe (got '$target')" \
  test "$target" = 'C:\Program Files\Gribanol\gribanol.exe'
verify "the shortcut starts in C:\\Program Files\\Gribanol (got '$start_in')" \
  test "$start_in" = 'C:\Program Files\Gribanol'

# The Apps & Features entry.
wine reg query "$key" >"$scratch/key.txt" 2>/dev/null || true
value() { tr -d '\r' <"$scratch/key.txt" | sed -n "s/^ *$1 \+REG_[A-Z]\+ \+//p"; }
entry_ok() {
  local size
  size=$(value EstimatedSize)
  [ "$(value DisplayName)" = Gribanol ] && [ "$(value DisplayVersion)" = "$version" ] &&
    [ "$(value Publisher)" = "The Gribanol authors" ] &&
    [ "$(value UninstallString)" = '"C:\Program Files\Gribanol\uninstall.exe"' ] &&
    [ "$(value DisplayIcon)" = 'C:\Program Files\Gribanol\gribanol.exe,0' ] &&
    [ "$(value NoModify)" = 0x1 ] && [ "$(value NoRepair)" = 0x1 ] &&
    [ -n "$size" ] && [ $((size)) -eq $(( ($(cat "$zipdir"/* | wc -c) + 1023) / 1024 )) ] ||
    { say "uninstall entry:"; cat "$scratch/key.txt"; return 1; }
}
verify "the Apps & Features entry names the game, its version, publisher, uninstaller, icon, size" entry_ok

# The game, started as the shortcut says, plays with the installed files.
verify "a game started as the shortcut says" play "$target" "$start_in" installed

# Uninstall silently. An NSIS uninstaller copies itself to %TEMP%, starts the copy and returns at
# once; "_?=FOLDER" (unquoted, last) runs it in place and waits. It runs from a copy, so that it
# can remove the original, through a batch file, because Wine quotes an argument that holds a
# space, and a quoted "_?=" is not recognised.
uninstaller=$(value UninstallString | tr -d '"')
mkdir -p "$scratch/uninstaller"
cp "$(winepath -u "$uninstaller" 2>/dev/null)" "$scratch/uninstaller/uninstall.exe"
printf '@"%s" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$(winepath -w "$scratch/uninstaller/uninstall.exe" 2>/dev/null)" \
  'C:\Program Files\Gribanol' >"$scratch/uninstaller/uninstall.bat"
verify "the uninstaller runs silently with exit code 0" \
  wine cmd /c "$(winepath -w "$scratch/uninstaller/uninstall.bat" 2>/dev/null)"
all_gone() {
  verify "Program Files\\Gribanol is gone$1" test ! -e "$installed"
  verify "the Start-menu shortcut is gone$1" test ! -e "$link"
  verify "the Apps & Features entry is gone$1" bash -c "! wine reg query '$key' >/dev/null 2>&1"
}
all_gone ""

# Once more the way Apps & Features does it: its QuietUninstallString returns at once, while the
# copy in %TEMP% works; it removes the entry last, so its end is awaited (at most 60 s).
verify "the installer runs silently again" wine "$setup" /S
quiet=$(wine reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *QuietUninstallString \+REG_SZ \+//p')
verify "the quiet uninstall command is the uninstaller with /S (got '$quiet')" \
  test "$quiet" = '"C:\Program Files\Gribanol\uninstall.exe" /S'
wine 'C:\Program Files\Gribanol\uninstall.exe' /S
entry_gone() {
  local i
  for i in $(seq 120); do
    wine reg query "$key" >/dev/null 2>&1 || return 0
    sleep 0.5
  done
  return 1
}
entry_gone
all_gone " after the Apps & Features route"

all_passed
