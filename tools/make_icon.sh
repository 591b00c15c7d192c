#!/bin/sh
# Build Gribanol's application icon:
#   src/toolkit/win32/gribanol.ico   9 images: 16, 32 and 48 px, each at 4, 8 and 32 bpp
#   src/toolkit/gtk/gribanol-48.png  48 x 48 RGBA, the Linux window icon
#   packaging/linux/icons/            the hicolor theme's icons for the desktop entry (and, at
#                                     192 and 512, for the web page installed as an app):
#                                     NxN/gribanol.png for N in 16 24 32 48 64 128 192 256 512,
#                                     scalable/gribanol.svg
#
# Usage: sh tools/make_icon.sh      (from anywhere; paths are taken from this script's place)
#
# Needs python3 (standard library), ImageMagick's convert and icotool (icoutils).
# tools/make_icon.py draws the master pictures; icotool does not reduce colours
# itself, so the 4 and 8 bpp images are quantised here first, from masters with a
# hard on/off alpha (those images' transparency is a 1-bit mask).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
CONVERT=${CONVERT:-/usr/bin/convert}
ICOTOOL=${ICOTOOL:-icotool}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

python3 "$here/make_icon.py" "$tmp"

set --
for s in 16 32 48; do
    "$CONVERT" "$tmp/icon$s-mask.png" -dither None -colors 15 "png32:$tmp/icon$s-4.png"
    "$CONVERT" "$tmp/icon$s-mask.png" -dither None -colors 200 "png32:$tmp/icon$s-8.png"
    set -- "$@" -b 4 "$tmp/icon$s-4.png" -b 8 "$tmp/icon$s-8.png" -b 32 "$tmp/icon$s.png"
done

mkdir -p "$root/src/toolkit/win32" "$root/src/toolkit/gtk"
"$ICOTOOL" -c -o "$root/src/toolkit/win32/gribanol.ico" "$@"
cp "$tmp/icon48.png" "$root/src/toolkit/gtk/gribanol-48.png"

for s in 16 24 32 48 64 128 192 256 512; do
    mkdir -p "$root/packaging/linux/icons/${s}x$s"
    cp "$tmp/icon$s.png" "$root/packaging/linux/icons/${s}x$s/gribanol.png"
done
mkdir -p "$root/packaging/linux/icons/scalable"
cp "$tmp/icon.svg" "$root/packaging/linux/icons/scalable/gribanol.svg"

"$ICOTOOL" -l "$root/src/toolkit/win32/gribanol.ico"
