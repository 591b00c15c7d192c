#!/usr/bin/env bash
# check_exe.sh: checks the built gribanol.exe itself: a 64-bit GUI program at most 1 MiB that
# imports only DLLs Windows protects and carries the manifest, the nine-image icon and a version.
# Usage: check_exe.sh GAME_EXE OBJDUMP
set -uo pipefail
exe=$1
objdump=$2
failures=0
check() { # $1 = description, then the command
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The type from the PE header itself (file(1) words it differently from one release to the
# next): the "PE" signature where e_lfanew points, machine x86-64 (0x8664), the optional
# header's magic PE32+ (0x20b) and the subsystem Windows GUI (2).
le() { # $1 = offset, $2 = bytes: the little-endian number there, in decimal
  od -A n -t "u$2" -j "$1" -N "$2" --endian=little "$exe" | tr -d ' '
}
pe_header() {
  local pe
  pe=$(le 60 4)
  [ "$(od -A n -t x1 -j "$pe" -N 4 "$exe" | tr -d ' ')" = 50450000 ] || { echo "no PE signature"; return 1; }
  echo "machine $(printf '0x%x' "$(le $((pe + 4)) 2)"), optional header magic" \
       "$(printf '0x%x' "$(le $((pe + 24)) 2)"), subsystem $(le $((pe + 92)) 2)"
  [ "$(le 0 2)" = 23117 ] && [ "$(le $((pe + 4)) 2)" = 34404 ] &&
    [ "$(le $((pe + 24)) 2)" = 523 ] && [ "$(le $((pe + 92)) 2)" = 2 ]
}
check "the PE header says a 64-bit (PE32+, x86-64) Windows GUI program" pe_header
size=$(stat -c %s "$exe")
echo "size: $size bytes"
check "at most 1 MiB" test "$size" -le 1048576

"$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort >"$tmp/dlls"
echo "imports: $(tr '\n' ' ' <"$tmp/dlls")"
# Windows maps its known DLLs from System32 whatever lies beside the .exe, and so the DLLs they
# import in turn: a DLL of one of these names planted in the program's folder is never loaded
# in its place. Any other DLL is loaded at run time, once the search is kept to System32.
known='^(kernel32|user32|gdi32|ole32|oleaut32|msvcrt|advapi32|shell32|shlwapi)\.dll$'
check "imports only known DLLs" test -z "$(grep -Ev "$known" "$tmp/dlls")"
check "imports something" test -s "$tmp/dlls"

wrestool -x --raw --type=24 --name=1 "$exe" >"$tmp/manifest" 2>/dev/null
check "manifest asks for Common Controls 6.0.0.0" \
  grep -Eq 'name="Microsoft\.Windows\.Common-Controls"[[:space:]]+version="6\.0\.0\.0"' "$tmp/manifest"
check "manifest asks for GDI scaling" \
  grep -Eq '<gdiScaling[^>]*>true</gdiScaling>' "$tmp/manifest"

check "manifest says the program handles long paths" \
  grep -Eq '<longPathAware[^>]*>true</longPathAware>' "$tmp/manifest"

wrestool -x --type=group_icon "$exe" -o "$tmp/icon.ico" 2>/dev/null
icotool -l "$tmp/icon.ico" 2>/dev/null | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2@\3/' \
  | sort -u >"$tmp/images"
printf '%s\n' 16x16@4 16x16@8 16x16@32 32x32@4 32x32@8 32x32@32 48x48@4 48x48@8 48x48@32 | sort >"$tmp/wanted"
echo "icon images: $(tr '\n' ' ' <"$tmp/images")"
check "one icon group with the nine images" cmp -s "$tmp/images" "$tmp/wanted"
check "exactly one icon group" test "$(wrestool -l --type=group_icon "$exe" | wc -l)" -eq 1

wrestool -x --raw --type=16 "$exe" 2>/dev/null | tr -d '\0' >"$tmp/version"
check "version resource" grep -aq 'VS_VERSION_INFO' "$tmp/version"
check "version resource names the product" grep -aq 'ProductName.*Gribanol' "$tmp/version"

echo "$failures failed check(s)"
[ "$failures" -eq 0 ]
