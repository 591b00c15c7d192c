#!/usr/bin/env bash
# in_desktop.sh: runs the end-to-end driver under Wine on a virtual desktop of SIZE pixels, and
# passes when its last line says that no check failed.
# The desktop is the prefix's own (HKCU\Software\Wine\Explorer\Desktops), in a copy of the
# stage's prefix with a Wine server of its own: Wine takes that setting when its server starts,
# and the other tests go on in the stage's prefix meanwhile. (Wine 10 no longer makes a desktop
# of that size for `explorer /desktop=NAME,SIZE` once the prefix's default desktop exists.)
# Usage: in_desktop.sh WIDTHxHEIGHT DRIVER ARGUMENTS...
set -uo pipefail
size=$1
shift
: "${WINEPREFIX:?in_desktop.sh runs in a Wine session (tools/ci/wine-session.sh)}"
scratch=$(mktemp -d)
own="$scratch/prefix"
cleanup() {
  WINEPREFIX="$own" wineserver -k >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$own" && cp -a "$WINEPREFIX/." "$own/" || exit 1
export WINEPREFIX="$own"
wineserver -p </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || exit 1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || exit 1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f >/dev/null 2>&1 || exit 1
# The setting is taken when the server starts again.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
out="$scratch/out"
wine "$@" >"$out" 2>&1
cat "$out"
tail -n 1 "$out" | tr -d '\r' | grep -Eq ': 0 failed check\(s\)$'
