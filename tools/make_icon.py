#!/usr/bin/env python3
"""Draw the master pictures of Gribanol's application icon.

Usage: python3 tools/make_icon.py OUTPUT_FOLDER

Writes, for each size N in 16, 32 and 48:
  iconN.png       N x N RGBA, soft anti-aliased edges (for the 32 bpp images)
  iconN-mask.png  the same with a hard on/off alpha (to be quantised for the
                  4 and 8 bpp images, whose transparency is a 1-bit mask)

The picture: a cream rounded tile with a dark brown rim, a strip of grass,
a wooden gallows and, hanging from its rope, a red letter G.  Each size is
drawn on its own pixel grid (not scaled down from a larger one) so that
the 16 px image stays crisp.  Standard library only; uses the rasteriser
and PNG writer of make_stages.py.  tools/make_icon.sh turns these into
src/toolkit/win32/gribanol.ico and src/toolkit/gtk/gribanol-48.png.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_stages import Canvas, arc, bar, clip, hex_colour, line, rect, write_png  # noqa: E402

RIM = "#4a2c17"
TILE_TOP, TILE_BOTTOM = hex_colour("#fffaf0"), hex_colour("#f3dfb0")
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


def gradient(size):
    def colour(i, j):
        t = (j + 0.5) / size
        return tuple(a + (b - a) * t for a, b in zip(TILE_TOP, TILE_BOTTOM))
    return colour


def draw(size):
    L = LAYOUT[size]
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
        c.paint([rect(x0, y0, x0 + 1, y1), rect(bx0, by0, bx1, by0 + 1)], WOOD_LIGHT)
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
    for size in sorted(LAYOUT):
        data = draw(size).to_bytes(alpha=True)
        write_png(os.path.join(folder, "icon%d.png" % size), size, size, data, 4)
        write_png(os.path.join(folder, "icon%d-mask.png" % size), size, size, hard_alpha(data), 4)


if __name__ == "__main__":
    main(sys.argv)
