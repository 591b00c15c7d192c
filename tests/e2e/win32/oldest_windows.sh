#!/usr/bin/env bash
# oldest_windows.sh: every function a Windows program imports, read from its PE import table,
# must be one that the oldest Windows its manifest lists already has (LIST: "dll function" a
# line, # for comments). Functions imported by ordinal have no name to check and fail too.
# Usage: oldest_windows.sh EXE OBJDUMP LIST
set -uo pipefail
exe=$1
objdump=$2
list=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# objdump -p prints each DLL's imports under "DLL Name: X", after a header line that names the
# columns: binutils 2.40 writes "vma  hint  name" lines (an import by ordinal has no name after its
# number); binutils 2.44 adds an ordinal column, "vma  <none>  hint  name" for an import by name
# and the ordinal in place of "<none>" for one by ordinal.
"$objdump" -p "$exe" | awk '
  /^[[:space:]]*DLL Name:/ { dll = tolower($3); next }
  dll != "" && /^[[:space:]]*vma:/ { ordinal_column = ($0 ~ /Ordinal/); next }
  dll != "" && /^\t[0-9a-f]+[\t ]/ {
    if (ordinal_column) { if ($2 == "<none>" && NF >= 4) print dll, $4; else print dll, "(ordinal " $2 ")" }
    else { if (NF >= 3) print dll, $3; else print dll, "(ordinal " $2 ")" }
  }
' | sort -u >"$tmp/imports"
grep -v '^#' "$list" | grep -v '^$' | sort -u >"$tmp/allowed"
count=$(wc -l <"$tmp/imports")
echo "$(basename "$exe") imports $count functions from: $(cut -d' ' -f1 "$tmp/imports" | sort -u | tr '\n' ' ')"
if [ "$count" -eq 0 ]; then
  echo "FAILED: no import was read from $exe"
  exit 1
fi
comm -23 "$tmp/imports" "$tmp/allowed" >"$tmp/newer"
if [ -s "$tmp/newer" ]; then
  echo "FAILED: imported, and not known to be in Windows 7:"
  sed 's/^/  /' "$tmp/newer"
  exit 1
fi
echo "ok: every import is in Windows 7"
