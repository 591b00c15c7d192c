#!/usr/bin/env python3
"""Draw Gribanol's seven hangman stage pictures, data/01.png .. data/07.png.

Usage: python3 tools/make_stages.py OUTPUT_FOLDER

Standard library only (zlib, struct): a tiny signed-distance rasteriser
draws anti-aliased thick lines, boxes, circles and arcs, and a minimal PNG
writer saves the result.  Every picture is 159 x 128 pixels, 8-bit RGB,
opaque, on white; each one holds all of the previous picture plus one new
element.  The output is deterministic: the same bytes on every run.

The helpers (Canvas, shapes, write_png) are also used by tools/make_icon.py.
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 159, 128


# --------------------------------------------------------------------------
# PNG writer
# --------------------------------------------------------------------------

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, colour_type, rows, chunks=()):
    """A PNG file of 8-bit samples: `rows` are its scanlines, top to bottom, and `chunks` the
    (kind, data) pairs written before the image data (PLTE, tRNS)."""
    raw = b"".join(b"\0" + bytes(row) for row in rows)  # filter type 0 (None): simple, deterministic
    return (b"\x89PNG\r\n\x1a\n" +
            _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            b"".join(_chunk(kind, data) for kind, data in chunks) +
            _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def write_png(path, width, height, pixels, channels):
    """Save pixels (bytes, row-major, `channels` bytes per pixel: 3 = RGB, 4 = RGBA)."""
    stride = width * channels
    rows = (pixels[y * stride:(y + 1) * stride] for y in range(height))
    with open(path, "wb") as f:
        f.write(encode_png(width, height, {3: 2, 4: 6}[channels], rows))


# --------------------------------------------------------------------------
# Shapes, as signed distance functions in pixel units (negative inside).
# Pixel (i, j) covers [i, i+1] x [j, j+1]; it is sampled at its centre.
# Each shape is (sdf, (x0, y0, x1, y1)) with a bounding box.
# --------------------------------------------------------------------------

def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


def line(ax, ay, bx, by, width):
    """Thick line with round caps."""
    r = width / 2.0
    return (lambda x, y: _seg_dist(x, y, ax, ay, bx, by) - r,
            (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def bar(ax, ay, bx, by, width):
    """Thick line with square (flat, not extended) ends: a rotated rectangle."""
    h = width / 2.0
    cx, cy = (ax + bx) / 2.0, (ay + by) / 2.0
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    hl = length / 2.0

    def sdf(x, y):
        px, py = x - cx, y - cy
        u = abs(px * ux + py * uy) - hl
        v = abs(-px * uy + py * ux) - h
        outside = math.hypot(max(u, 0.0), max(v, 0.0))
        return outside + min(max(u, v), 0.0)

    return sdf, (min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h)


def rect(x0, y0, x1, y1, radius=0.0):
    """Axis-aligned rectangle, optionally with rounded corners."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def sdf(x, y):
        u = abs(x - cx) - hx
        v = abs(y - cy) - hy
        return math.hypot(max(u, 0.0), max(v, 0.0)) + min(max(u, v), 0.0) - radius

    return sdf, (x0, y0, x1, y1)


def disc(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r, width):
    """Circle outline of radius r (to the middle of the stroke)."""
    h = width / 2.0
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - h,
            (cx - r - h, cy - r - h, cx + r + h, cy + r + h))


def arc(cx, cy, r, width, start, end):
    """Arc with round caps, from angle `start` to `end` (degrees, counter-clockwise
    as seen on screen, 0 = right, 90 = up)."""
    h = width / 2.0
    a0, a1 = math.radians(start), math.radians(end)
    span = (a1 - a0) % (2 * math.pi)
    e0 = (cx + r * math.cos(a0), cy - r * math.sin(a0))
    e1 = (cx + r * math.cos(a1), cy - r * math.sin(a1))

    def sdf(x, y):
        ang = math.atan2(cy - y, x - cx)
        if (ang - a0) % (2 * math.pi) <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - h
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - h

    return sdf, (cx - r - h, cy - r - h, cx + r + h, cy + r + h)


def clip(shape, mask):
    """Intersection of a shape with a mask shape."""
    (f, box), (g, _) = shape, mask
    return (lambda x, y: max(f(x, y), g(x, y)), box)


def cut(shape, hole):
    """A shape with another shape taken out of it."""
    (f, box), (g, _) = shape, hole
    return (lambda x, y: max(f(x, y), -g(x, y)), box)


# --------------------------------------------------------------------------
# Canvas: straight RGB(A) floats in 0..1, painted with anti-aliased coverage.
# --------------------------------------------------------------------------

def hex_colour(s):
    """'#rrggbb' -> (r, g, b) in 0..1; a tuple of three floats is passed through."""
    if isinstance(s, tuple):
        return s
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


class Canvas:
    def __init__(self, width, height, background=None):
        """background: '#rrggbb' for an opaque canvas, None for a transparent one."""
        self.w, self.h = width, height
        if background is None:
            self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        else:
            r, g, b = hex_colour(background)
            self.px = [[r, g, b, 1.0] for _ in range(width * height)]

    def paint(self, shapes, colour, opacity=1.0):
        """Paint the union of `shapes` in `colour`: a '#rrggbb' string, or a function
        (i, j) -> '#rrggbb' or (r, g, b) for patterned fills, called per pixel."""
        if not isinstance(shapes, list):
            shapes = [shapes]
        x0 = max(0, int(math.floor(min(s[1][0] for s in shapes) - 1)))
        y0 = max(0, int(math.floor(min(s[1][1] for s in shapes) - 1)))
        x1 = min(self.w, int(math.ceil(max(s[1][2] for s in shapes) + 1)))
        y1 = min(self.h, int(math.ceil(max(s[1][3] for s in shapes) + 1)))
        fixed = None if callable(colour) else hex_colour(colour)
        for j in range(y0, y1):
            cy = j + 0.5
            for i in range(x0, x1):
                cx = i + 0.5
                d = min(s[0](cx, cy) for s in shapes)
                a = 0.5 - d  # coverage of a one-pixel box filter across the edge
                if a <= 0.0:
                    continue
                a = min(a, 1.0) * opacity
                col = fixed if fixed is not None else hex_colour(colour(i, j))
                p = self.px[j * self.w + i]
                out_a = a + p[3] * (1.0 - a)
                for k in range(3):
                    p[k] = (col[k] * a + p[k] * p[3] * (1.0 - a)) / out_a
                p[3] = out_a

    def to_bytes(self, alpha):
        out = bytearray()
        for p in self.px:
            if alpha:
                out += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)
            else:  # flatten onto white
                out += bytes(int(round(max(0.0, min(1.0, p[k] * p[3] + (1.0 - p[3]))) * 255))
                             for k in range(3))
        return out


# --------------------------------------------------------------------------
# The stage pictures
# --------------------------------------------------------------------------

WOOD = "#6b4226"        # dark wood brown
WOOD_LIGHT = "#8f5d36"  # highlight along the lit side of each piece
WOOD_DARK = "#4e2f1a"   # grain and shadow
GRASS = "#7db35a"
GRASS_LIGHT = "#c6e2b0"
ROPE = "#b58a52"
ROPE_DARK = "#86633a"
INK = "#262626"         # the figure

POST_X = 32.5       # centre of the 5 px post (pixels 30..34)
BEAM_Y = 14.5       # centre of the 5 px beam (pixels 12..16)
ROPE_X = 104.5      # the rope and the figure hang on this line
HEAD_Y, HEAD_R = 41.5, 10.0
NECK_Y = HEAD_Y + HEAD_R + 1.5
HIP_Y = 82.0
GROUND_Y = 119.5


def rope_colour(i, j):
    # twisted-rope look: a darker diagonal strand every third pixel
    return ROPE_DARK if (i + j) % 3 == 0 else ROPE


def step_ground_and_post(c):
    # soft grass line with a paler fringe above it
    c.paint(line(12, GROUND_Y - 1.5, 147, GROUND_Y - 1.5, 2), GRASS_LIGHT)
    c.paint(line(10, GROUND_Y, 149, GROUND_Y, 3), GRASS)
    # foot plank and the upright post
    c.paint(rect(18, 113, 52, 118, 1.0), WOOD)
    c.paint(rect(19, 113, 51, 114), WOOD_LIGHT)
    c.paint(bar(POST_X, 116, POST_X, 12, 5), WOOD)
    c.paint(rect(30, 12, 31, 113), WOOD_LIGHT)


def step_beam_and_brace(c):
    c.paint(bar(30, BEAM_Y, 114, BEAM_Y, 5), WOOD)
    c.paint(rect(30, 12, 114, 13), WOOD_LIGHT)
    # diagonal brace, about 4 px, cut flush with the post's and the beam's faces
    between = rect(35, 17, WIDTH, HEIGHT)
    c.paint(clip(bar(POST_X, 44, 62.5, BEAM_Y, 4.5), between), WOOD)
    c.paint(clip(line(POST_X + 1.2, 41.5, 60, BEAM_Y + 1.2, 1.0), between), WOOD_LIGHT, 0.6)


def step_rope(c):
    c.paint(bar(ROPE_X, 17, ROPE_X, HEAD_Y - HEAD_R, 3), rope_colour)
    # the rope is tied around the beam
    c.paint(rect(ROPE_X - 2.5, 11, ROPE_X + 2.5, 18, 1.0), ROPE_DARK)
    c.paint([rect(ROPE_X - 2.5, 12.5, ROPE_X + 2.5, 13.5),
             rect(ROPE_X - 2.5, 15.5, ROPE_X + 2.5, 16.5)], ROPE, 0.8)


def step_head(c):
    c.paint(ring(ROPE_X, HEAD_Y, HEAD_R, 3), INK)


def step_body(c):
    c.paint(line(ROPE_X, NECK_Y, ROPE_X, HIP_Y, 3), INK)


def step_arms(c):
    c.paint([line(ROPE_X, 59, ROPE_X - 15, 73, 3),
             line(ROPE_X, 59, ROPE_X + 15, 73, 3)], INK)


def step_legs(c):
    c.paint([line(ROPE_X, HIP_Y, ROPE_X - 12, 105, 3),
             line(ROPE_X, HIP_Y, ROPE_X + 12, 105, 3)], INK)
    # lost: crossed-out eyes and a sad mouth
    eyes = []
    for ex in (ROPE_X - 4, ROPE_X + 4):  # 5 x 5 crosses through pixel centres
        ey, s = HEAD_Y - 2, 2
        eyes += [line(ex - s, ey - s, ex + s, ey + s, 1.1),
                 line(ex - s, ey + s, ex + s, ey - s, 1.1)]
    c.paint(eyes, INK)
    c.paint(arc(ROPE_X, HEAD_Y + 7.0, 3.5, 1.5, 35, 145), INK)


STEPS = [step_ground_and_post, step_beam_and_brace, step_rope, step_head,
         step_body, step_arms, step_legs]


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: python3 tools/make_stages.py OUTPUT_FOLDER")
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    c = Canvas(WIDTH, HEIGHT, "#ffffff")
    for n, step in enumerate(STEPS, 1):
        step(c)
        path = os.path.join(folder, "%02d.png" % n)
        write_png(path, WIDTH, HEIGHT, c.to_bytes(alpha=False), 3)
        print("wrote", path)


if __name__ == "__main__":
    main(sys.argv)
