#!/usr/bin/env python3
"""Draw the master pictures of Gribanol's application icon.

Usage: python3 tools/make_icon.py OUTPUT_FOLDER

Writes, for each size N in 16, 24, 32, 48, 64, 128, 192, 256 and 512:
  iconN.png       N x N RGBA, soft anti-aliased edges (the 32 bpp images of the
                  Windows icon and the Linux hicolor icons)
and for the sizes of the Windows icon, 16, 32 and 48:
  iconN-mask.png  the same with a hard on/off alpha (to be quantised for the
                  4 and 8 bpp images, whose transparency is a 1-bit mask)
and icon.svg, the same picture as a scalable drawing on the 48 px geometry.

The picture: a cream rounded tile with a dark brown rim, a strip of grass,
a wooden gallows and, hanging from its rope, a red letter G.  Each size is
drawn on its own pixel grid (not scaled down from a larger one) so that
the 16 px image stays crisp; 24 px and the sizes above 48 px take the 48 px
geometry scaled, with the straight edges kept on whole pixels.  Standard
library only; uses the rasteriser and PNG writer of make_stages.py.
tools/make_icon.sh turns these into src/toolkit/win32/gribanol.ico,
src/toolkit/gtk/gribanol-48.png and the hicolor icons under packaging/linux/.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_stages import Canvas, arc, bar, clip, hex_colour, line, rect, write_png  # noqa: E402

RIM = "#4a2c17"
TILE_TOP_HEX, TILE_BOTTOM_HEX = "#fffaf0", "#f3dfb0"
TILE_TOP, TILE_BOTTOM = hex_colour(TILE_TOP_HEX), hex_colour(TILE_BOTTOM_HEX)
GRASS = "#6aa84f"
WOOD = "#6b4226"
WOOD_LIGHT = "#93603a"
ROPE = "#b58a52"
LETTER = "#c0392b"

# Geometry per size, in pixels (edges on whole numbers give crisp lines).
LAYOUT = {
    # At 16 px a drawn G looks like an O: the letter and the brace are set pixel
    # by pixel instead, and the brace is left out ('#' full, '+' half strength), the G's top-left at `at`.
    16: dict(radius=2.5, rim=1.0, ground=13.0,
             post=(3, 2, 5, 13), beam=(3, 2, 12, 4), brace=None, highlight=False,
             rope=(10, 4, 11, 6), g=None, at=(7, 6), glyph=[
                 "+####+.",
                 "##...##",
                 "##.....",
                 "##.####",
                 "##...##",
                 "##...##",
                 "+#####+"]),
    32: dict(radius=6.0, rim=1.0, ground=26.0,
             post=(6, 5, 9, 26), beam=(6, 5, 25, 8), brace=(9, 15, 16, 8, 2.2), highlight=True,
             rope=(20, 8, 22, 11.5), g=(21.0, 18.5, 5.2, 3.2)),
    48: dict(radius=9.0, rim=2.0, ground=39.0,
             post=(9, 7, 13, 39), beam=(9, 7, 38, 11), brace=(13, 23, 24, 11, 3.2), highlight=True,
             rope=(31, 11, 33, 16.5), g=(32.0, 27.5, 8.0, 4.6)),
}


ICO_SIZES = (16, 32, 48)
SIZES = (16, 24, 32, 48, 64, 128, 192, 256, 512)


def scaled(size):
    """The 48 px geometry scaled to `size`: rectangles on whole pixels, curves as they come."""
    base, f = LAYOUT[48], size / 48.0

    def whole(box):
        return tuple(math.floor(v * f + 0.5) for v in box)
    return dict(radius=base["radius"] * f, rim=max(1.0, float(math.floor(base["rim"] * f + 0.5))),
                ground=float(math.floor(base["ground"] * f + 0.5)),
                post=whole(base["post"]), beam=whole(base["beam"]),
                brace=tuple(v * f for v in base["brace"]), highlight=True,
                shine=max(1, math.floor(f + 0.5)),
                rope=whole(base["rope"][:3]) + (base["rope"][3] * f,),
                g=tuple(v * f for v in base["g"]))


def layout(size):
    return LAYOUT[size] if size in LAYOUT else scaled(size)


def gradient(size):
    def colour(i, j):
        t = (j + 0.5) / size
        return tuple(a + (b - a) * t for a, b in zip(TILE_TOP, TILE_BOTTOM))
    return colour


def draw(size):
    L = layout(size)
    c = Canvas(size, size)  # transparent
    rim, rad = L["rim"], L["radius"]
    c.paint(rect(0, 0, size, size, rad), RIM)
    inner = rect(rim, rim, size - rim, size - rim, rad - rim)
    c.paint(inner, gradient(size))
    c.paint(clip(rect(0, L["ground"], size, size), inner), GRASS)

    # gallows: post, beam, brace (cut flush with the post and the beam)
    x0, y0, x1, y1 = L["post"]
    c.paint(rect(x0, y0, x1, y1), WOOD)
    bx0, by0, bx1, by1 = L["beam"]
    c.paint(rect(bx0, by0, bx1, by1), WOOD)
    if L["highlight"]:
        k = L.get("shine", 1)
        c.paint([rect(x0, y0, x0 + k, y1), rect(bx0, by0, bx1, by0 + k)], WOOD_LIGHT)
    for (px, py) in L.get("brace_pixels", []):
        c.paint(rect(px, py, px + 1, py + 1), WOOD)
    if L["brace"]:
        ax, ay, ex, ey, w = L["brace"]
        c.paint(clip(bar(ax, ay, ex, ey, w), rect(x1, by1, size, size)), WOOD)

    # rope and the hanging letter G
    rx0, ry0, rx1, ry1 = L["rope"]
    c.paint(rect(rx0, ry0, rx1, ry1), ROPE)
    if L["g"]:
        gx, gy, r, w = L["g"]
        c.paint([arc(gx, gy, r, w, 40, 360),
                 bar(gx + 0.2 * r, gy, gx + r + w / 2.0, gy, w)], LETTER)
    else:
        ax, ay = L["at"]
        for dy, row in enumerate(L["glyph"]):
            for dx, ch in enumerate(row):
                if ch != ".":
                    cell = rect(ax + dx, ay + dy, ax + dx + 1, ay + dy + 1)
                    c.paint(cell, LETTER, 1.0 if ch == "#" else 0.45)
    return c


def svg():
    """The 48 px drawing as SVG: the same shapes, painted in the same order."""
    L, size = LAYOUT[48], 48
    rim, rad = L["rim"], L["radius"]
    x0, y0, x1, y1 = L["post"]
    bx0, by0, bx1, by1 = L["beam"]
    ax, ay, ex, ey, w = L["brace"]
    rx0, ry0, rx1, ry1 = L["rope"]
    gx, gy, r, gw = L["g"]
    # The brace: a bar of width w from (ax, ay) to (ex, ey), as its four corners.
    length = math.hypot(ex - ax, ey - ay)
    nx, ny = -(ey - ay) / length * w / 2.0, (ex - ax) / length * w / 2.0
    brace = " ".join("%g,%g" % (round(px, 3), round(py, 3)) for px, py in
                     ((ax + nx, ay + ny), (ex + nx, ey + ny), (ex - nx, ey - ny), (ax - nx, ay - ny)))
    # The G: an arc from 40 degrees round to 0 (counter-clockwise on screen), and its bar.
    sx, sy = gx + r * math.cos(math.radians(40)), gy - r * math.sin(math.radians(40))

    def box(a, b, c_, d, fill, extra=""):
        return '  <rect x="%g" y="%g" width="%g" height="%g" fill="%s"%s/>\n' % (
            a, b, c_ - a, d - b, fill, extra)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
        % (size, size, size, size) +
        '  <title>Gribanol</title>\n'
        '  <defs>\n'
        '    <linearGradient id="tile" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="%d">\n'
        '      <stop offset="0" stop-color="%s"/>\n'
        '      <stop offset="1" stop-color="%s"/>\n'
        '    </linearGradient>\n' % (size, TILE_TOP_HEX, TILE_BOTTOM_HEX) +
        '    <clipPath id="inner"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>\n'
        % (rim, rim, size - 2 * rim, size - 2 * rim, rad - rim) +
        '    <clipPath id="below-beam"><rect x="%g" y="%g" width="%g" height="%g"/></clipPath>\n'
        % (x1, by1, size - x1, size - by1) +
        '  </defs>\n' +
        '  <rect width="%d" height="%d" rx="%g" fill="%s"/>\n' % (size, size, rad, RIM) +
        '  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#tile)"/>\n'
        % (rim, rim, size - 2 * rim, size - 2 * rim, rad - rim) +
        box(0, L["ground"], size, size, GRASS, ' clip-path="url(#inner)"') +
        box(x0, y0, x1, y1, WOOD) + box(bx0, by0, bx1, by1, WOOD) +
        box(x0, y0, x0 + 1, y1, WOOD_LIGHT) + box(bx0, by0, bx1, by0 + 1, WOOD_LIGHT) +
        '  <polygon points="%s" fill="%s" clip-path="url(#below-beam)"/>\n' % (brace, WOOD) +
        box(rx0, ry0, rx1, ry1, ROPE) +
        '  <path d="M %g %g A %g %g 0 1 0 %g %g" fill="none" stroke="%s" stroke-width="%g" '
        'stroke-linecap="round"/>\n' % (round(sx, 3), round(sy, 3), r, r, gx + r, gy, LETTER, gw) +
        box(gx + 0.2 * r, gy - gw / 2.0, gx + r + gw / 2.0, gy + gw / 2.0, LETTER) +
        '</svg>\n')


def hard_alpha(rgba):
    out = bytearray(rgba)
    for k in range(3, len(out), 4):
        out[k] = 255 if out[k] >= 128 else 0
    return out


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: python3 tools/make_icon.py OUTPUT_FOLDER")
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        data = draw(size).to_bytes(alpha=True)
        write_png(os.path.join(folder, "icon%d.png" % size), size, size, data, 4)
        if size in ICO_SIZES:
            write_png(os.path.join(folder, "icon%d-mask.png" % size), size, size,
                      hard_alpha(data), 4)
    with open(os.path.join(folder, "icon.svg"), "w", encoding="utf-8") as f:
        f.write(svg())


if __name__ == "__main__":
    main(sys.argv)
