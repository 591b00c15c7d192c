#!/usr/bin/env bash
# Installs what building and playing the game needs (tools/packages/core.txt and gtk.txt), builds
# the preset "release" (CMakePresets.json, build/release): the game and its word-list checker
# gribanol-dico, and starts the game from data/.
# With --windows, builds and runs the Windows program instead (tools/play-windows.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--windows" ]; then
  shift
  exec bash "$root/tools/play-windows.sh" "$@"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
play: there is no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are empty).
  - On a desktop, run this command from a terminal of the graphical session, or set DISPLAY
    to the screen you are logged in on (for example DISPLAY=:0 bash tools/play.sh).
  - Over ssh, connect with X forwarding (ssh -X) so that DISPLAY is set.
  - On a machine without a screen, start the game on a virtual display (nothing shows, but it
    runs): xvfb-run -a bash tools/play.sh
    (xvfb-run comes with the Debian package xvfb; bash tools/install-deps.sh gtk-test installs it).
MSG
  exit 1
fi

bash "$root/tools/install-deps.sh" core gtk
cd "$root"
cmake --preset release
cmake --build --preset release --target gribanol gribanol-dico -j"$(nproc)"
cd "$root/data"
exec "$root/build/release/gribanol"
