# game_facts.py: what every end-to-end test of the game knows: its texts, colours, window and
# control rectangles (read from tests/facts/game_facts.txt), the stage pictures of the fixtures,
# and the small checking helpers.
import collections
import os
import re
import struct
import sys
import time

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(_ROOT, "tools"))
from make_stages import encode_png  # noqa: E402  the game's own PNG writer

FACTS_FILE = os.path.join(_ROOT, "tests", "facts", "game_facts.txt")


def read_facts(path=FACTS_FILE):
    """The facts of the file, key: fields, in the file's order: KEY = FIELD FIELD ..., a field a
    run of non-spaces or a text between double quotes."""
    facts = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            key, equals, value = line.partition(" = ")
            if not equals:
                raise ValueError('%s:%d has no " = "' % (path, number))
            field = r'"([^"]*)"|([^ "]+)'
            if re.sub(field, "", value).strip(" "):
                raise ValueError("%s:%d has a text without its end" % (path, number))
            facts[key] = [q if q is not None else w
                          for q, w in (m.groups() for m in re.finditer(field, value))]
    return facts


FACTS = read_facts()


def text(key):
    fields = FACTS[key]
    if len(fields) != 1:
        raise ValueError("%s is not one text: %r" % (key, fields))
    return fields[0]


def numbers(key, count):
    fields = [int(f) for f in FACTS[key]]
    if len(fields) != count:
        raise ValueError("%s is not %d numbers: %r" % (key, count, fields))
    return tuple(fields)


# One row of the window's table of controls: rect is (x, y, width, height) in client pixels.
Control = collections.namedtuple("Control", "key number kind rect enabled visible text name")


def _control(key, f):
    if len(f) != 10 or f[6] not in ("enabled", "disabled") or f[7] not in ("shown", "hidden"):
        raise ValueError("%s is not a control: %r" % (key, f))
    return Control(key, int(f[0]), f[1], tuple(int(v) for v in f[2:6]), f[6] == "enabled",
                   f[7] == "shown", f[8], f[9])


# Every control, in the order the window creates them, and each by its key.
CONTROLS = [_control(k[len("control."):], f) for k, f in FACTS.items() if k.startswith("control.")]
CONTROL = {c.key: c for c in CONTROLS}

CAPTION = text("window.caption")
CLIENT = numbers("window.client", 2)
WELCOME = CONTROL["status"].text
CHOOSE = text("text.choose")
WON, LOST = text("text.won"), text("text.lost")
EMPTY_DICTIONARY = text("text.empty_dictionary")
BOX_TITLE = text("box.title")
NO_DICTIONARY = text("box.no_dictionary")
NO_PICTURES = text("box.no_pictures")
WHITE, GREEN, RED = (numbers("color." + c, 3) for c in ("white", "green", "red"))
MASK_FONT = (text("font.mask.face"), numbers("font.mask.points", 1)[0])  # face, points

# Control rectangles in client pixels: (x, y, width, height).
NEW_GAME, STOP = CONTROL["new_game"].rect, CONTROL["stop"].rect
STATUS, MASK, GALLOWS = CONTROL["status"].rect, CONTROL["mask"].rect, CONTROL["gallows"].rect


def letter_rect(c):
    return CONTROL[c].rect


def stage_name(k):
    """The drawing area's accessible name after k wrong guesses."""
    return text("name.stage.%d" % k)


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
