# game_facts.py: what every end-to-end test of the game knows: its texts, colours and control
# rectangles, the stage pictures of the fixtures, and the small checking helpers.
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tools"))
from make_stages import encode_png  # noqa: E402  the game's own PNG writer

CAPTION = "TORVANEX - LE GRIBANOL ! v1"
WELCOME = "Bienvenue sur le Gribanol X) !"
CHOOSE = "Choisissez un lettre"
NO_DICTIONARY = "Le Fichier du dictionnaire est manquant, le programme va se terminer"
NO_PICTURES = "Les images ne peuvent pas être chargées, le programme va se terminer"
WHITE, GREEN, RED = (255, 255, 255), (0, 255, 0), (255, 0, 0)

# Control rectangles in client pixels: (x, y, width, height).
NEW_GAME, STOP = (1, 1, 300, 30), (301, 1, 90, 30)
STATUS, MASK, GALLOWS = (1, 93, 390, 20), (162, 160, 228, 40), (1, 114, 159, 128)


def letter_rect(c):
    i = ord(c) - ord("A")
    return (30 * (i % 13), 31 + 31 * (i // 13), 30, 30)


def inside(rect, dx, dy):
    """A client pixel dx, dy into a control (negative: from its right or bottom edge)."""
    x, y, w, h = rect
    return (x + dx if dx >= 0 else x + w + dx, y + dy if dy >= 0 else y + h + dy)


def bmp_bytes(width, height, color):
    """A 24-bit bitmap of one colour."""
    row = bytes((color[2], color[1], color[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def ico_bytes(width, height, color):
    # One 32-bit image: a bottom-up bitmap of twice the height (colour, then the AND mask).
    pixels = bytes((color[2], color[1], color[0], 255)) * (width * height)
    mask = b"\0" * (((width + 31) // 32 * 4) * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, len(pixels) + len(mask),
                       0, 0, 0, 0)
    image = info + pixels + mask
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def png_bytes(width, height, color, alpha=None, palette=False):
    """A PNG of one solid colour: RGB, RGBA with the given alpha, or a one-entry palette made
    fully transparent by a transparency chunk."""
    if palette:
        return encode_png(width, height, 3, [b"\0" * width] * height, [(b"PLTE", bytes(color)), (b"tRNS", b"\0")])
    px = bytes(color) + (bytes([alpha]) if alpha is not None else b"")
    return encode_png(width, height, 6 if alpha is not None else 2, [px * width] * height)


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what)


def wait_for(probe, what, timeout=20.0):
    """Polls probe() until it returns something true; returns it, or fails with `what`."""
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        try:
            last = probe()
        except Exception as e:  # what is probed can change under our feet
            last = e
        if last and not isinstance(last, Exception):
            print("ok:", what)
            return last
        time.sleep(0.05)
    raise Failure("%s (last seen: %r)" % (what, last))


def screen_shows(shoot, expected, what):
    """Takes screenshots with shoot(), which returns pixel(x, y) -> (r, g, b), until every point
    of `expected` (point: colour) has its colour; returns that pixel reader."""
    wrong = {}

    def probe():
        px = shoot()
        wrong.clear()
        wrong.update({p: px(*p) for p, colour in expected.items() if px(*p) != colour})
        return None if wrong else px
    try:
        return wait_for(probe, what, timeout=10)
    except Failure:
        raise Failure("%s (pixels seen: %r)" % (what, wrong))
