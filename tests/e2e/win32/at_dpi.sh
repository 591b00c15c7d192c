#!/usr/bin/env bash
# at_dpi.sh: runs a Windows program under Wine with the display set to DPI dots per inch
# (HKCU\Control Panel\Desktop\LogPixels, read by each program as it starts), then puts the
# setting back as it was.
# Usage: at_dpi.sh DPI PROGRAM [ARGUMENTS...]
set -uo pipefail
dpi=$1
shift
key='HKCU\Control Panel\Desktop'
old=$(wine reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" {print $3}')
restore() {
  if [ -n "$old" ]; then
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$((old))" /f >/dev/null
  else
    wine reg delete "$key" /v LogPixels /f >/dev/null
  fi
}
trap restore EXIT
wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null || exit 1
wine "$@"
