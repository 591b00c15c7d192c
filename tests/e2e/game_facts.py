# game_facts.py: what every end-to-end test of the game knows: its texts, colours, window and
# control rectangles (read from tests/facts/game_facts.txt), and the small checking helpers.
import collections
import os
import re
import time

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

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
