#!/usr/bin/python3
# web_e2e.py: plays the real page in headless Chromium, through the DevTools protocol.
#
# One case per run (CTest runs each case as its own test). Every run serves a scratch folder of
# its own on 127.0.0.1 (the page's files and a fixture: a known word and pictures of solid
# colours), starts its own Chromium, and ends both, even on failure.
import argparse
import os
import shutil
import sys
import tempfile
import time
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.dirname(here)]
import browser  # noqa: E402
import game_facts  # noqa: E402
from game_facts import (CAPTION, CHOOSE, GALLOWS, GREEN, MASK, NEW_GAME, NO_DICTIONARY,  # noqa: E402
                        NO_PICTURES, RED, STATUS, STOP, WELCOME, WHITE, Failure, check, inside,
                        letter_rect, png_bytes, wait_for)

PAGE_FILES = ("index.html", "gribanol.js", "gribanol.wasm", "gribanol.png")
LONG_WORD = "ANTICONSTITUTIONNELLEMENT"


# The stage pictures: distinct solid colours, so that a pixel tells which one shows. Picture 2
# is smaller than the area (the rest of picture 1 stays), picture 3 is fully transparent (its
# stored colour shows, not white), picture 5 is a palette picture with a transparency chunk,
# picture 7 is larger than the area (it is cut at the area's edges).
STAGES = {
    1: dict(color=(10, 20, 200), size=(159, 128)),
    2: dict(color=(200, 120, 10), size=(100, 50)),
    3: dict(color=(30, 160, 90), size=(159, 128), alpha=0),
    4: dict(color=(120, 40, 160), size=(159, 128)),
    5: dict(color=(250, 200, 0), size=(159, 128), palette=True),
    6: dict(color=(0, 200, 200), size=(159, 128), alpha=128),
    7: dict(color=(90, 90, 90), size=(200, 150)),
}


def make_site(folder, page, words, missing=()):
    for name in PAGE_FILES:
        shutil.copy(os.path.join(page, name), folder)
    if "dico.txt" not in missing:
        with open(os.path.join(folder, "dico.txt"), "w", encoding="utf-8") as f:
            f.write("".join(w + "\n" for w in words))
    for k, s in STAGES.items():
        name = "%02d.png" % k
        if name not in missing:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(png_bytes(*s["size"], s["color"], s.get("alpha"), s.get("palette", False)))


class Page:
    """The game's page in a browser, read through the DOM, the screen and the accessibility tree."""

    def __init__(self, chromium, shots, scale=1):
        self.b, self.shots, self.scale = chromium, shots, scale

    def js(self, expression):
        return self.b.evaluate(expression)

    def control(self, id):
        return "document.querySelector('[data-control=\"%d\"]')" % id

    def origin(self):
        return self.js("(function(){var r=document.querySelector('.gb-client')"
                       ".getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()")

    def rect(self, id):
        """A control's rectangle in client pixels, or None when it has no box (hidden)."""
        r = self.js("(function(){var e=%s,c=document.querySelector('.gb-client');"
                    "if(!e||e.hidden)return null;var r=e.getBoundingClientRect(),"
                    "o=c.getBoundingClientRect();return [r.x-o.x-c.clientLeft,r.y-o.y-c.clientTop,"
                    "r.width,r.height];})()" % self.control(id))
        return tuple(r) if r else None

    def text(self, id):
        return self.js("%s.textContent" % self.control(id))

    def shown(self, id):
        return self.js("!%s.hidden" % self.control(id))

    def enabled(self, id):
        return self.js("!%s.disabled" % self.control(id))

    def focused(self):
        return self.js("document.activeElement && document.activeElement.dataset.control ? "
                       "+document.activeElement.dataset.control : null")

    def textboxes(self):
        """What a screen reader finds of the fields: (value, live, read-only) of each."""
        found = []
        for n in self.b.call("Accessibility.getFullAXTree")["nodes"]:
            if n.get("role", {}).get("value") == "textbox" and not n.get("ignored"):
                props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
                found.append((n.get("value", {}).get("value"), props.get("live"),
                              props.get("readonly")))
        return found

    def ready(self):
        wait_for(lambda: self.js("document.querySelectorAll('.gb-client > *').length") == 31,
                 "the window shows its 31 controls")

    def click(self, rect):
        ox, oy = self.origin()[:2]
        x, y, w, h = rect
        self.b.click(ox + x + w / 2, oy + y + h / 2)

    def area_pixels(self):
        """The drawing area's canvas, read back: pixel(x, y) -> (r, g, b)."""
        data = self.js("Array.from(%s.getContext('2d').getImageData(0,0,159,128).data)"
                       % self.control(6))
        return lambda x, y: tuple(data[(y * 159 + x) * 4:(y * 159 + x) * 4 + 3])

    def screen(self, state):
        """A screenshot of the window; pixel(x, y) takes client pixels and reads the device
        pixel at the centre of that client pixel."""
        ox, oy, w, h = self.origin()
        path = os.path.join(self.shots, "web-%s.png" % state)
        _, _, px = self.b.screenshot(path, (ox, oy, w, h))
        s = self.scale
        return lambda x, y: px(int((x + 0.5) * s), int((y + 0.5) * s))

    def screen_shows(self, state, expected, what):
        """Takes screenshots until every client pixel in `expected` has its colour."""
        return game_facts.screen_shows(lambda: self.screen(state), expected, what)


FIELD_POINT = inside(STATUS, 4, STATUS[3] // 2)  # left of the centred text, inside the border
TOP_LEFT, BOTTOM_RIGHT = inside(GALLOWS, 3, 3), inside(GALLOWS, -3, -3)
AREA_TOP_LEFT, AREA_BOTTOM_RIGHT = (0, 0), (158, 127)


def expect_text(page, id, text, what):
    wait_for(lambda: page.text(id) == text, "%s: control %d reads %r" % (what, id, text))


def expect_box(page, text):
    box = wait_for(lambda: page.js("(function(){var d=document.querySelector('dialog[open]');"
                                   "return d&&[d.querySelector('h1').textContent,"
                                   "d.querySelector('p').textContent,d.matches(':modal'),"
                                   "d.querySelectorAll('button').length];})()"),
                   "a box is open")
    check(box == ["Erreur", text, True, 1], "the modal box 'Erreur' says %r, with one button (%r)"
          % (text, box))
    check(page.js("document.querySelector('.gb-window')") is None, "no window opens behind it")


def expect_nothing(page, what):
    wait_for(lambda: page.js("document.body.querySelectorAll('.gb-window, dialog').length === 0 "
                             "&& document.body.innerText.trim() === ''"),
             "%s, the page shows nothing of the game" % what)
    # The box takes itself away in JavaScript; only the game going on to its end marks the page.
    wait_for(lambda: page.js("document.documentElement.dataset.gribanol") == "ended",
             "%s, the game goes on after the box and ends" % what)


def stage_points(k):
    """Canvas pixel: colour, for the area after picture k has been painted over 1 .. k-1."""
    colour = STAGES[k]["color"]
    points = {AREA_TOP_LEFT: colour}
    # Picture 2 is 100 by 50: beyond it, picture 1 stays.
    points[AREA_BOTTOM_RIGHT] = STAGES[1 if k == 2 else k]["color"]
    if k == 2:
        points[(99, 49)], points[(100, 49)], points[(99, 50)] = colour, STAGES[1]["color"], \
            STAGES[1]["color"]
    return points


# --- the cases ---

def case_layout(page, b, url):
    b.navigate(url)
    page.ready()
    check(b.evaluate("document.title") == CAPTION, "the page's title is the caption")
    check(b.evaluate("document.querySelector('.gb-caption span').textContent") == CAPTION,
          "the caption bar shows the caption")
    wait_for(lambda: b.evaluate("document.querySelector('.gb-caption img').naturalWidth") > 0,
             "the caption bar shows the icon")
    ox, oy, w, h = page.origin()
    check((w, h) == (392, 245), "the client area is 392 by 245 (%r)" % ((w, h),))
    vw, vh = b.evaluate("[innerWidth, innerHeight]")
    frame = b.evaluate("(function(){var r=document.querySelector('.gb-window')"
                       ".getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()")
    check(abs(frame[0] + frame[2] / 2 - vw / 2) <= 1 and abs(frame[1] + frame[3] / 2 - vh / 2) <= 1,
          "the window is centred in the page (%r in %r)" % (frame, (vw, vh)))
    table = {2: NEW_GAME, 3: STOP, 4: STATUS, 6: GALLOWS}
    table.update({k: letter_rect(chr(k)) for k in range(65, 91)})
    for id, rect in table.items():
        check(page.rect(id) == rect, "control %d stands at %r (%r)" % (id, rect, page.rect(id)))
    check([page.text(k) for k in range(65, 91)] == [chr(k) for k in range(65, 91)],
          "the letter buttons show their letters")
    check(page.text(2) == "Nouvelle partie" and page.text(3) == "Stop", "the command buttons")
    check(not page.enabled(3) and page.enabled(2) and page.enabled(65), "Stop starts disabled")
    expect_text(page, 4, WELCOME, "at start")
    check(not page.shown(5), "the masked word starts hidden")
    check((WELCOME, "polite", True) in page.textboxes(),
          "screen readers find the status line, read-only, announced when it changes (%r)"
          % page.textboxes())
    tree = b.call("Accessibility.getFullAXTree")["nodes"]
    buttons = {n.get("name", {}).get("value") for n in tree
               if n.get("role", {}).get("value") == "button" and not n.get("ignored")}
    check({chr(k) for k in range(65, 91)} | {"Nouvelle partie", "Stop"} <= buttons,
          "screen readers see the buttons by their letters and texts")
    page.screen_shows("welcome", {FIELD_POINT: WHITE, TOP_LEFT: WHITE, BOTTOM_RIGHT: WHITE,
                                  inside(MASK, 0, 0): WHITE},
                      "a white status line and drawing area; the hidden masked word does not show")
    page.click(letter_rect("A"))
    time.sleep(0.5)
    check(page.text(4) == WELCOME and not page.shown(5) and page.enabled(65),
          "a letter before any game changes nothing")
    b.click(*b.evaluate("(function(){var r=document.querySelector('.gb-close')"
                        ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()"))
    expect_nothing(page, "after the close box")


def case_win(page, b, url):
    b.navigate(url)
    page.ready()
    page.click(NEW_GAME)
    expect_text(page, 4, CHOOSE, "a new game")
    expect_text(page, 5, "----", "a new game")
    check(page.rect(5) == MASK, "the masked word stands at %r (%r)" % (MASK, page.rect(5)))
    font = page.js("getComputedStyle(%s).font" % page.control(5))
    check(font.startswith("32px") and '"Liberation Sans"' in font and "Arial" in font,
          "the masked word is Arial 24 points, 32 CSS pixels, with an Arial-metric fallback (%s)"
          % font)
    check(not page.enabled(2) and page.enabled(3), "during a game Stop is enabled, not New game")
    page.click(letter_rect("C"))
    page.screen_shows("wrong", {TOP_LEFT: STAGES[1]["color"]}, "a wrong guess shows picture 1")
    page.click(letter_rect("B"))
    expect_text(page, 5, "-BB-", "B")
    check(not page.enabled(ord("B")), "B is disabled once tried")
    check(("-BB-", "polite", True) in page.textboxes(),
          "screen readers read the masked word (%r)" % page.textboxes())
    page.click(letter_rect("B"))
    time.sleep(0.3)
    check(page.text(5) == "-BB-", "a click on the disabled B changes nothing")
    page.screen_shows("game", {FIELD_POINT: WHITE}, "the status line is white during a game")
    page.click(letter_rect("A"))
    expect_text(page, 4, "BRAVO ! mot : ABBA", "a won game")
    wait_for(lambda: not page.shown(5), "the masked word hides after the win")
    page.screen_shows("won", {FIELD_POINT: GREEN, BOTTOM_RIGHT: STAGES[1]["color"],
                              inside(MASK, 0, 0): WHITE},
                      "a green status line, picture 1 stays, the masked word is gone")
    check(all(page.enabled(k) for k in range(65, 91)) and page.enabled(2) and not page.enabled(3),
          "after the game every letter and New game are enabled, Stop is not")


def play_to_loss(page, state_prefix):
    """Seven wrong guesses on ABBA; after each, the canvas and the screen show its picture."""
    page.click(NEW_GAME)
    expect_text(page, 5, "----", "a new game")
    for k, letter in enumerate("CDEFGHI", start=1):
        page.click(letter_rect(letter))
        want = stage_points(k)
        wait_for(lambda: all(page.area_pixels()(*p) == c for p, c in want.items()),
                 "after wrong guess %d the canvas holds picture %d" % (k, k))
        page.screen_shows("%s%d" % (state_prefix, k),
                          {(GALLOWS[0] + x, GALLOWS[1] + y): c for (x, y), c in want.items()},
                          "picture %d is on the screen" % k)


def case_lose(page, b, url):
    b.navigate(url)
    page.ready()
    play_to_loss(page, "stage")
    expect_text(page, 4, "PERDU ! mot : ABBA", "a lost game")
    wait_for(lambda: not page.shown(5), "the masked word hides after the loss")
    page.screen_shows("lost", {FIELD_POINT: RED, TOP_LEFT: STAGES[7]["color"],
                               BOTTOM_RIGHT: STAGES[7]["color"]},
                      "a red status line, picture 7 cut at the area's edges")
    page.click(letter_rect("A"))
    time.sleep(0.3)
    check(page.text(4) == "PERDU ! mot : ABBA", "a letter after the loss changes nothing")
    page.click(NEW_GAME)
    page.screen_shows("again", {FIELD_POINT: WHITE, TOP_LEFT: WHITE, BOTTOM_RIGHT: WHITE},
                      "a new game after a loss turns the status line and the area white")
    page.click(letter_rect("C"))
    page.screen_shows("again-wrong", {TOP_LEFT: STAGES[1]["color"]},
                      "the next wrong guess shows picture 1 again")


def case_scale(page, b, url):
    # A device pixel ratio of 1.5: every canvas pixel covers one or two device pixels in each
    # direction, and each of them must hold the picture's colour exactly.
    b.set_scale(800, 600, 1.5)
    page.scale = 1.5
    b.navigate(url)
    page.ready()
    page.click(NEW_GAME)
    expect_text(page, 5, "----", "a new game")
    page.click(letter_rect("C"))
    page.click(letter_rect("D"))
    wait_for(lambda: page.area_pixels()(0, 0) == STAGES[2]["color"], "picture 2 is painted")
    page.screen_shows("scale", {TOP_LEFT: STAGES[2]["color"], BOTTOM_RIGHT: STAGES[1]["color"]},
                      "pictures 2 and 1 are on the screen")
    ox, oy = page.origin()[:2]
    ax, ay = ox + GALLOWS[0], oy + GALLOWS[1]  # the canvas in CSS pixels of the page
    # A clip that starts on an even CSS pixel starts on a whole device pixel too.
    cx0, cy0 = int(ax // 2 * 2), int(ay // 2 * 2)
    path = os.path.join(page.shots, "web-scale-1.5.png")
    width, height, px = b.screenshot(path, (cx0, cy0, 170, 140))
    check((width, height) == (255, 210), "the screenshot has 1.5 device pixels per CSS pixel")
    # Away from the canvas's own edges (which the browser may put on the nearest device pixel),
    # every device pixel holds exactly one of the two pictures' colours, and picture 2 covers
    # 100 by 50 canvas pixels: 150 by 75 device pixels.
    left, top = int((ax - cx0) * 1.5) + 2, int((ay - cy0) * 1.5) + 2
    right, bottom = int((ax - cx0 + 159) * 1.5) - 2, int((ay - cy0 + 128) * 1.5) - 2
    colours = {}
    for dy in range(top, bottom):
        for dx in range(left, right):
            colours.setdefault(px(dx, dy), []).append((dx, dy))
    check(set(colours) == {STAGES[1]["color"], STAGES[2]["color"]},
          "inside the area only the two pictures' exact colours show: no smoothing, no blending "
          "(%r)" % {c: p[:2] for c, p in colours.items()})
    row = [px(dx, top + 10) for dx in range(left, right)]
    column = [px(left + 10, dy) for dy in range(top, bottom)]
    wide = row.count(STAGES[2]["color"]) + (left - int((ax - cx0) * 1.5))
    high = column.count(STAGES[2]["color"]) + (top - int((ay - cy0) * 1.5))
    check(abs(wide - 150) <= 2 and abs(high - 75) <= 2,
          "picture 2 covers 150 by 75 device pixels (%d by %d)" % (wide, high))


def case_stop(page, b, url):
    b.navigate(url)
    page.ready()
    time.sleep(3)  # the game still answers after a while with no event
    page.click(NEW_GAME)
    expect_text(page, 5, "----", "a new game")
    for letter in "CDE":
        page.click(letter_rect(letter))
    wait_for(lambda: page.area_pixels()(0, 0) == STAGES[3]["color"],
             "after three wrong guesses picture 3 is painted")
    page.screen_shows("transparent", {TOP_LEFT: STAGES[3]["color"]},
                      "the fully transparent picture 3 shows its stored colour, not white")
    page.click(STOP)
    expect_text(page, 4, WELCOME, "Stop")
    check(not page.shown(5) and not page.enabled(3) and page.enabled(2),
          "after Stop the masked word hides, Stop is disabled, New game enabled")
    check("ABBA" not in page.js("document.body.innerText"), "Stop does not show the word")
    page.screen_shows("stopped", {FIELD_POINT: WHITE, TOP_LEFT: WHITE, BOTTOM_RIGHT: WHITE},
                      "after Stop the status line and the area are white")


def case_keyboard(page, b, url):
    b.navigate(url)
    page.ready()
    b.key("Tab")
    check(page.focused() == 2, "Tab focuses New game first")
    b.key("Tab")
    check(page.focused() == 4, "Tab skips the disabled Stop to the status line")
    b.key("Tab")
    check(page.focused() == 65, "then the letter A")
    b.key("Tab", shift=True)
    b.key("Tab", shift=True)
    check(page.focused() == 2, "Shift+Tab goes back")
    b.key("Tab", shift=True)
    check(page.focused() == 90, "Shift+Tab from the first control goes round to Z")
    b.key("Tab")
    check(page.focused() == 2, "Tab from the last control goes round to New game")
    for name in ("Enter", "Escape", "a"):
        b.key(name)
    time.sleep(0.5)
    check(page.text(4) == WELCOME and page.enabled(2), "Enter, Escape and a letter key on the "
          "focused New game do nothing")
    b.key(" ")
    expect_text(page, 4, CHOOSE, "Space presses the focused New game")
    b.key("Tab")
    check(page.focused() == 3, "with New game disabled under the focus, Tab goes on to Stop")
    page.js("%s.focus()" % page.control(ord("B")))
    b.key("Enter")
    time.sleep(0.3)
    check(page.text(5) == "----", "Enter on the focused B does nothing")
    b.key(" ")
    expect_text(page, 5, "-BB-", "Space presses the focused B")
    page.js("%s.focus()" % page.control(5))
    for name in ("Enter", " ", "Escape", "ArrowRight"):
        b.key(name)
    time.sleep(0.3)
    check(page.text(5) == "-BB-" and page.text(4) == CHOOSE, "keys on the masked word do nothing")


def case_no_dictionary(page, b, url):
    b.navigate(url)
    expect_box(page, NO_DICTIONARY)
    page.b.screenshot(os.path.join(page.shots, "web-%s.png" % page.case))
    # Nothing outside the box takes a click or the focus while it is up.
    b.click(5, 5)
    b.key("Tab")
    check(page.js("document.activeElement.closest('dialog') !== null"),
          "the focus stays in the box")
    b.key(" ")
    expect_nothing(page, "after OK")


def case_no_picture(page, b, url):
    b.navigate(url)
    expect_box(page, NO_PICTURES)
    page.b.screenshot(os.path.join(page.shots, "web-%s.png" % page.case))
    b.click(*b.evaluate("(function(){var r=document.querySelector('dialog button')"
                        ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()"))
    expect_nothing(page, "after OK")


def case_long_word(page, b, url):
    # The fixture's only word is longer than the masked-word field is wide.
    b.navigate(url)
    page.ready()
    page.click(NEW_GAME)
    expect_text(page, 5, "-" * len(LONG_WORD), "a new game with a long word")
    mask = page.control(5)
    width, scroll, height, lines = page.js(
        "(function(e){var r=document.createRange();r.selectNodeContents(e);"
        "return [e.clientWidth,e.scrollWidth,e.offsetHeight,r.getClientRects().length];})(%s)"
        % mask)
    check(scroll > width and height == MASK[3] and lines == 1,
          "the masked word is wider than its field and stays on one line (%d > %d, %d px high, "
          "%d line)" % (scroll, width, height, lines))
    page.js("%s.focus()" % mask)
    for _ in range(10):
        b.key("ArrowRight")
    wait_for(lambda: page.js("%s.scrollLeft" % mask) > 0,
             "the arrow keys scroll the focused field sideways")
    page.screen("long-word")


def case_package(page, b, url):
    b.navigate(url)
    page.ready()
    check(page.js("document.title") == CAPTION, "the packaged page opens its window")
    page.click(NEW_GAME)
    expect_text(page, 4, CHOOSE, "a new game with the packaged dictionary")
    mask = page.text(5)
    check(mask and set(mask) == {"-"}, "a word of the packaged dictionary shows as a row of - (%r)"
          % mask)
    page.click(STOP)
    expect_text(page, 4, WELCOME, "Stop")


CASES = {
    "layout": (case_layout, ()),
    "win": (case_win, ()),
    "lose": (case_lose, ()),
    "scale": (case_scale, ()),
    "stop": (case_stop, ()),
    "keyboard": (case_keyboard, ()),
    # With the pictures missing too, only the dictionary box shows.
    "no_dictionary": (case_no_dictionary, ("dico.txt", "02.png", "05.png")),
    "no_picture": (case_no_picture, ("04.png",)),
    # 06.png is there, but the connection breaks when it is asked for.
    "network_error": (case_no_picture, ()),
    "package": (case_package, ()),
    "long_word": (case_long_word, ()),
}

# Every file a web host gets in the zip, and nothing else.
PACKAGE_FILES = {"index.html", "gribanol.js", "gribanol.wasm", "gribanol.png", "dico.txt",
                 "LICENSE"} | {"%02d.png" % k for k in range(1, 8)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--page", required=True, help="the folder of the built page")
    parser.add_argument("--shots", required=True, help="where the screenshots go")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--zip", help="for the case package: the zip for web hosts")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    run, missing = CASES[args.case]
    site = tempfile.mkdtemp(prefix="gribanol-site-")
    server = chromium = None
    try:
        if args.case == "package":
            with zipfile.ZipFile(args.zip) as z:
                names = set(z.namelist())
                check(names == PACKAGE_FILES, "the zip holds the page and the game's files, side "
                      "by side (%r)" % sorted(names ^ PACKAGE_FILES))
                z.extractall(site)
        else:
            make_site(site, args.page, [LONG_WORD if args.case == "long_word" else "ABBA"],
                      missing)
        server = browser.Server(site, broken=("06.png",) if args.case == "network_error" else ())
        chromium = browser.Chromium(args.chromium)
        page = Page(chromium, args.shots)
        page.case = args.case.replace("_", "-")
        run(page, chromium, server.url + "index.html")
    except Failure as e:
        print("FAILED:", e)
        return 1
    finally:
        if chromium:
            chromium.close()
        if server:
            server.close()
        shutil.rmtree(site, ignore_errors=True)
    print("passed:", args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
