#!/usr/bin/env bash
# in_desktop.sh: runs the end-to-end driver under Wine in a desktop of its own of SIZE pixels
# (explorer /desktop), and passes when its last line says that no check failed: explorer ends
# with 0 whatever the program's exit code.
# Usage: in_desktop.sh WIDTHxHEIGHT DRIVER ARGUMENTS...
set -uo pipefail
size=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine explorer "/desktop=gribanol-$size,$size" "$@" >"$out" 2>&1
cat "$out"
tail -n 1 "$out" | tr -d '\r' | grep -Eq ': 0 failed check\(s\)$'
