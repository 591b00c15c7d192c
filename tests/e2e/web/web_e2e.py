#!/usr/bin/python3
# web_e2e.py: plays the real page in headless Chromium, through the DevTools protocol.
#
# One case per run (CTest runs each case as its own test). Every run serves a scratch folder of
# its own on 127.0.0.1 (the page's files and a fixture: a known word and pictures of solid
# colours), starts its own Chromium, and ends both, even on failure.
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.dirname(here)]
import browser  # noqa: E402  (which puts tests/support/ on the path)
import game_facts  # noqa: E402
import pictures  # noqa: E402
from game_facts import (BOX_TITLE, CAPTION, CHOOSE, CLIENT, CONTROL, CONTROLS,  # noqa: E402
                        GALLOWS, GREEN, LOST, MASK, MASK_FONT, NEW_GAME, NO_DICTIONARY,
                        NO_PICTURES, RED, STATUS, STOP, WELCOME, WHITE, WON, Failure, check,
                        inside, letter_rect, stage_name, text, wait_for)

# The page's own files; the service worker sw.js is stamped with a hash of the others.
RELEASED = ("index.html", "gribanol.js", "gribanol.wasm", "gribanol.png", "manifest.webmanifest",
            "gribanol-192.png", "gribanol-512.png")
PAGE_FILES = RELEASED + ("sw.js",)
GAME_FILES = ("dico.txt",) + tuple("%02d.png" % k for k in range(1, 8))
LONG_WORD = "ANTICONSTITUTIONNELLEMENT"
# 70,000 letters with a NUL among them.
VERY_LONG_WORD = "AB\0CD" + "E" * 69995


# The stage pictures (pictures.FIXTURE_STAGES): picture 5 is a palette picture with a
# transparency chunk, picture 6 half transparent; with `bitmaps`, pictures 4 and 7 are a Windows
# bitmap and a Windows icon under their .png names.
STAGES = pictures.fixture_stages({5: dict(palette=True), 6: dict(alpha=128)})


def make_site(folder, page, words, missing=(), bitmaps=False):
    for name in PAGE_FILES:
        shutil.copy(os.path.join(page, name), folder)
    stages = dict(STAGES)
    if bitmaps:
        stages[4], stages[7] = dict(STAGES[4], bmp=True), dict(STAGES[7], ico=True)
    pictures.write_game_files(folder, words, stages, missing)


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
        """What a screen reader finds of the fields: (value, live, read-only) of each; a field
        is not live itself (what changes is said through the window's own live region)."""
        found = []
        for n in self.b.call("Accessibility.getFullAXTree")["nodes"]:
            if n.get("role", {}).get("value") == "textbox" and not n.get("ignored"):
                props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
                found.append((n.get("value", {}).get("value"), props.get("live"),
                              props.get("readonly")))
        return found

    def ready(self):
        try:
            wait_for(lambda: self.js("document.querySelectorAll('.gb-client > *').length") == 31,
                     "the window shows its 31 controls")
        except Failure as e:
            raise Failure("%s; the page reads %r" % (e, self.js("document.body.innerText")))
        # The window is zoomed to the page just before its first frame, which sets --gb-text.
        wait_for(lambda: self.js("document.querySelector('.gb-window').style"
                                 ".getPropertyValue('--gb-text')") != "",
                 "the window is zoomed to the page")

    def zoom(self):
        """How many CSS pixels of the page a pixel of the window takes."""
        return self.origin()[2] / CLIENT[0]

    def centre(self, id):
        """The centre of a control in CSS pixels of the page, where a tap or a click lands."""
        return self.js("(function(){var r=%s.getBoundingClientRect();"
                       "return [r.x+r.width/2,r.y+r.height/2];})()" % self.control(id))

    def click(self, rect):
        """A click at the centre of a rectangle in client pixels, as the window is zoomed."""
        ox, oy = self.origin()[:2]
        x, y, w, h = rect
        z = self.zoom()
        self.b.click(ox + (x + w / 2) * z, oy + (y + h / 2) * z)

    def area_pixels(self):
        """The drawing area's canvas, read back: pixel(x, y) -> (r, g, b)."""
        w, h = GALLOWS[2:]
        data = self.js("Array.from(%s.getContext('2d').getImageData(0,0,%d,%d).data)"
                       % (self.control(CONTROL["gallows"].number), w, h))
        return lambda x, y: tuple(data[(y * w + x) * 4:(y * w + x) * 4 + 3])

    def screen(self, state):
        """A screenshot of the window; pixel(x, y) takes client pixels and reads the device
        pixel at the centre of that client pixel."""
        ox, oy, w, h = self.origin()
        path = os.path.join(self.shots, "web-%s.png" % state)
        _, _, px = self.b.screenshot(path, (ox, oy, w, h))
        s = self.scale * self.zoom()
        return lambda x, y: px(int((x + 0.5) * s), int((y + 0.5) * s))

    def screen_shows(self, state, expected, what):
        """Takes screenshots until every client pixel in `expected` has its colour."""
        return game_facts.screen_shows(lambda: self.screen(state), expected, what)


FIELD_POINT = inside(STATUS, 4, STATUS[3] // 2)  # left of the centred text, inside the border
TOP_LEFT, BOTTOM_RIGHT = inside(GALLOWS, 3, 3), inside(GALLOWS, -3, -3)
AREA_TOP_LEFT, AREA_BOTTOM_RIGHT = (0, 0), (GALLOWS[2] - 1, GALLOWS[3] - 1)


def expect_text(page, id, text, what):
    wait_for(lambda: page.text(id) == text, "%s: control %d reads %r" % (what, id, text))


def expect_box(page, text):
    box = wait_for(lambda: page.js("(function(){var d=document.querySelector('dialog[open]');"
                                   "return d&&[d.querySelector('h1').textContent,"
                                   "d.querySelector('p').textContent,d.matches(':modal'),"
                                   "d.querySelectorAll('button').length];})()"),
                   "a box is open")
    check(box == [BOX_TITLE, text, True, 1], "the modal box %r says %r, with one button (%r)"
          % (BOX_TITLE, text, box))
    dialogs = [(n.get("name", {}).get("value"), n.get("description", {}).get("value"))
               for n in page.b.call("Accessibility.getFullAXTree")["nodes"]
               if n.get("role", {}).get("value") == "dialog"]
    check(dialogs == [(BOX_TITLE, text)], "a screen reader finds the box named %s and its "
          "message as its description (%r)" % (BOX_TITLE, dialogs))
    check(page.js("document.getElementById('gb-loading')") is None, "the loading line is gone")
    check(page.js("document.querySelector('.gb-window')") is None, "no window opens behind it")


ENDED = text("page.ended") + text("page.again")
# What the page shows beside its heading for screen readers.
SHOWN = ("Array.from(document.body.children).concat(Array.from(document.querySelector('main')"
         ".children)).filter(function(e){return e.tagName!=='MAIN'&&!e.matches('.gb-unseen')"
         "&&e.tagName!=='SCRIPT';}).map(function(e){return e.innerText;}).join('').trim()")


def expect_ended(page, what):
    """The game has ended: the page says so, with a button to play again, and nothing else."""
    wait_for(lambda: page.js("document.body.querySelectorAll('.gb-window, dialog').length === 0 "
                             "&& " + SHOWN) == ENDED,
             "%s, the page says the game has ended and offers to play again" % what)
    # The box takes itself away in JavaScript; only the game going on to its end marks the page.
    wait_for(lambda: page.js("document.documentElement.dataset.gribanol") == "ended",
             "%s, the game goes on after the box and ends" % what)
    check(page.js("document.title") == text("page.ended_title") and
          page.js("document.activeElement.textContent") == text("page.again"),
          "%s, the title says the game has ended, the focus is on %s" % (what, text("page.again")))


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
    check(b.evaluate("document.querySelector('.gb-caption h2').textContent") == CAPTION,
          "the caption bar shows the caption")
    wait_for(lambda: b.evaluate("document.querySelector('.gb-caption img').naturalWidth") > 0,
             "the caption bar shows the icon")
    ox, oy, w, h = page.origin()
    check((w, h) == CLIENT, "the client area is %d by %d (%r)" % (CLIENT + ((w, h),)))
    vw, vh = b.evaluate("[innerWidth, innerHeight]")
    frame = b.evaluate("(function(){var r=document.querySelector('.gb-window')"
                       ".getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()")
    check(abs(frame[0] + frame[2] / 2 - vw / 2) <= 1 and abs(frame[1] + frame[3] / 2 - vh / 2) <= 1,
          "the window is centred in the page (%r in %r)" % (frame, (vw, vh)))
    # The hidden masked word has no place yet; the game cases check it.
    for c in CONTROLS:
        want = (c.rect if c.visible else None, c.enabled, c.visible, c.text)
        seen = (page.rect(c.number) if c.visible else None, page.enabled(c.number),
                page.shown(c.number), page.text(c.number))
        check(seen == want, "%s starts %s, %s, with the text %r (%r)" % (
            c.key, "enabled" if c.enabled else "disabled",
            "shown at %r" % (c.rect,) if c.visible else "hidden", c.text, seen))
    expect_text(page, 4, WELCOME, "at start")
    check((WELCOME, None, True) in page.textboxes(),
          "screen readers find the status line, read-only (%r)" % page.textboxes())
    tree = b.call("Accessibility.getFullAXTree")["nodes"]
    buttons = {n.get("name", {}).get("value") for n in tree
               if n.get("role", {}).get("value") == "button" and not n.get("ignored")}
    check({c.text for c in CONTROLS if c.kind == "button"} | {text("page.close")} <= buttons
          and "\u00d7" not in buttons,
          "screen readers see the buttons by their letters and texts, the close box as %s "
          "(%r)" % (text("page.close"), sorted(buttons)))
    roles = [(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in tree
             if not n.get("ignored")]
    check("main" in [r for r, _ in roles] and ("heading", CAPTION) in roles,
          "the window is in the page's main landmark, its caption a heading (%r)" % roles[:12])
    page.screen_shows("welcome", {FIELD_POINT: WHITE, TOP_LEFT: WHITE, BOTTOM_RIGHT: WHITE,
                                  inside(MASK, 0, 0): WHITE},
                      "a white status line and drawing area; the hidden masked word does not show")
    page.click(letter_rect("A"))
    time.sleep(0.5)
    check(page.text(4) == WELCOME and not page.shown(5) and page.enabled(65),
          "a letter before any game changes nothing")
    b.click(*b.evaluate("(function(){var r=document.querySelector('.gb-close')"
                        ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()"))
    expect_ended(page, "after the close box")
    b.click(*b.evaluate("(function(){var r=document.querySelector('#gb-ended button')"
                        ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()"))
    page.ready()
    expect_text(page, 4, WELCOME, "Rejouer starts the game again")


def case_win(page, b, url):
    b.navigate(url)
    page.ready()
    page.click(NEW_GAME)
    expect_text(page, 4, CHOOSE, "a new game")
    expect_text(page, 5, "----", "a new game")
    check(page.rect(5) == MASK, "the masked word stands at %r (%r)" % (MASK, page.rect(5)))
    font = page.js("getComputedStyle(%s).font" % page.control(5))
    face, points = MASK_FONT
    css = points * 96 // 72  # a CSS pixel is a 96th of an inch
    check(font.startswith("%dpx" % css) and '"Liberation Sans"' in font and face in font,
          "the masked word is %s %d points, %d CSS pixels, with an Arial-metric fallback (%s)"
          % (face, points, css, font))
    check(not page.enabled(2) and page.enabled(3), "during a game Stop is enabled, not New game")
    page.click(letter_rect("C"))
    page.screen_shows("wrong", {TOP_LEFT: STAGES[1]["color"]}, "a wrong guess shows picture 1")
    page.click(letter_rect("B"))
    expect_text(page, 5, "-BB-", "B")
    check(not page.enabled(ord("B")), "B is disabled once tried")
    check(("-BB-", None, True) in page.textboxes(),
          "screen readers read the masked word (%r)" % page.textboxes())
    page.click(letter_rect("B"))
    time.sleep(0.3)
    check(page.text(5) == "-BB-", "a click on the disabled B changes nothing")
    page.screen_shows("game", {FIELD_POINT: WHITE}, "the status line is white during a game")
    page.click(letter_rect("A"))
    expect_text(page, 4, WON + "ABBA", "a won game")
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
    expect_text(page, 4, LOST + "ABBA", "a lost game")
    wait_for(lambda: not page.shown(5), "the masked word hides after the loss")
    page.screen_shows("lost", {FIELD_POINT: RED, TOP_LEFT: STAGES[7]["color"],
                               BOTTOM_RIGHT: STAGES[7]["color"]},
                      "a red status line, picture 7 cut at the area's edges")
    page.click(letter_rect("A"))
    time.sleep(0.3)
    check(page.text(4) == LOST + "ABBA", "a letter after the loss changes nothing")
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
    pictures_sharp(page, b, 1.5, "scale-1.5")


def pictures_sharp(page, b, device, name):
    """With pictures 2 over 1 painted: at `device` device pixels per CSS pixel (and the window's
    own zoom), every device pixel inside the area holds one of the two pictures' exact colours,
    and picture 2 covers its 100 by 50 pixels, scaled."""
    zoom = page.zoom()
    f = device * zoom  # device pixels per pixel of the window
    ox, oy = page.origin()[:2]
    ax, ay = ox + GALLOWS[0] * zoom, oy + GALLOWS[1] * zoom  # the canvas in CSS pixels
    # A clip that starts on an even CSS pixel starts on a whole device pixel too.
    cx0, cy0 = int(ax // 2 * 2), int(ay // 2 * 2)
    aw, ah = GALLOWS[2:]
    cw, ch = int(aw * zoom) // 2 * 2 + 12, int(ah * zoom) // 2 * 2 + 12  # even, as above
    path = os.path.join(page.shots, "web-%s.png" % name)
    width, height, px = b.screenshot(path, (cx0, cy0, cw, ch))
    check((width, height) == (round(cw * device), round(ch * device)),
          "the screenshot has %g device pixels per CSS pixel" % device)
    # Away from the canvas's own edges (which the browser may put on the nearest device pixel),
    # every device pixel holds exactly one of the two pictures' colours.
    left, top = int((ax - cx0) * device) + 2, int((ay - cy0) * device) + 2
    right, bottom = int((ax - cx0) * device + aw * f) - 2, int((ay - cy0) * device + ah * f) - 2
    colours = {}
    for dy in range(top, bottom):
        for dx in range(left, right):
            colours.setdefault(px(dx, dy), []).append((dx, dy))
    check(set(colours) == {STAGES[1]["color"], STAGES[2]["color"]},
          "inside the area only the two pictures' exact colours show: no smoothing, no blending "
          "(%r)" % {c: p[:2] for c, p in colours.items()})
    row = [px(dx, top + 10) for dx in range(left, right)]
    column = [px(left + 10, dy) for dy in range(top, bottom)]
    wide = row.count(STAGES[2]["color"]) + (left - int((ax - cx0) * device))
    high = column.count(STAGES[2]["color"]) + (top - int((ay - cy0) * device))
    check(abs(wide - 100 * f) <= 2 and abs(high - 50 * f) <= 2,
          "picture 2 covers %g by %g device pixels (%d by %d)" % (100 * f, 50 * f, wide, high))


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
    # New game is disabled under the focus while Stop is still disabled: the focus passes on to
    # the status line, and Tab goes on from there.
    check(page.focused() == 4, "the disabled New game passes the focus on to the status line "
          "(%r)" % page.focused())
    b.key("Tab")
    check(page.focused() == 65, "then Tab goes on to A (%r)" % page.focused())
    page.js("%s.focus()" % page.control(ord("B")))
    b.key("Enter")
    time.sleep(0.3)
    check(page.text(5) == "----", "Enter on the focused B does nothing")
    b.key(" ")
    expect_text(page, 5, "-BB-", "Space presses the focused B")
    check(page.focused() == ord("C"), "the disabled B passes the focus on to C (%r)"
          % page.focused())
    b.key("Tab")
    check(page.focused() == ord("D"), "then Tab goes on to D (%r)" % page.focused())
    # A click focuses the letter, which the game then disables; letters already tried are
    # skipped.
    page.click(letter_rect("C"))
    page.screen_shows("keyboard-wrong", {TOP_LEFT: STAGES[1]["color"]}, "a click on C is tried")
    check(page.focused() == ord("D"), "the clicked C passes the focus on to D (%r)"
          % page.focused())
    page.js("%s.focus()" % page.control(ord("Z")))
    b.key(" ")
    wait_for(lambda: not page.enabled(ord("Z")), "Space presses the focused Z")
    check(page.focused() == 5, "the disabled Z, last letter, passes the focus on to the masked "
          "word (%r)" % page.focused())
    b.key("Tab")
    check(page.focused() == 3, "then Tab goes round, past the disabled New game, to Stop (%r)"
          % page.focused())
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
    expect_ended(page, "after OK")


def case_no_picture(page, b, url):
    b.navigate(url)
    expect_box(page, NO_PICTURES)
    page.b.screenshot(os.path.join(page.shots, "web-%s.png" % page.case))
    b.click(*b.evaluate("(function(){var r=document.querySelector('dialog button')"
                        ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()"))
    expect_ended(page, "after OK")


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


def case_very_long_word(page, b, url):
    # Both fields show the first 4,000 characters and an ellipsis, the NUL as U+FFFD, as on
    # every platform.
    b.navigate(url)
    page.ready()
    page.click(NEW_GAME)
    expect_text(page, 5, "-" * 4000 + "\u2026", "a new game with a word of 70,000 letters")
    for letter in "QWXYKJV":
        page.click(letter_rect(letter))
    expect_text(page, 4, LOST + "AB\ufffdCD" + "E" * 3995 + "\u2026", "a lost game")


def case_bitmap_pictures(page, b, url):
    # Picture 4 a Windows bitmap, picture 7 an icon: the page decodes them as the desktop does.
    b.navigate(url)
    page.ready()
    play_to_loss(page, "bitmap-pictures-")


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


def case_phone(page, b, url):
    # A phone of 360 by 640 CSS pixels, two device pixels to each, with a touch screen: the
    # window of 392 pixels and its frame do not fit across.
    b.emulate_phone(360, 640, 2)
    page.scale = 2
    b.navigate(url)
    page.ready()
    # The window is zoomed to fit just before the first frame, which may come after its controls.
    wait_for(lambda: page.js("[innerWidth, visualViewport.scale]") == [360, 1],
             "the page is laid out for the screen's width, at the scale of 1")
    sizes = page.js("(function(e){return [e.scrollWidth,e.clientWidth,e.scrollHeight,"
                    "e.clientHeight];})(document.documentElement)")
    check(sizes[0] <= sizes[1] and sizes[2] <= sizes[3],
          "nothing scrolls, sideways or down (%r)" % sizes)
    fx, fy, fw, fh = page.js("(function(){var r=document.querySelector('.gb-window')"
                             ".getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()")
    check(fx >= 0 and fy >= 0 and fx + fw <= 360 and fy + fh <= 640 and fw >= 330,
          "the whole window is on the screen, across most of its width (%r)" % ((fx, fy, fw, fh),))
    zoom = page.zoom()
    table = {c.number: c.rect for c in CONTROLS if c.visible}
    for id, rect in table.items():
        got = tuple(v / zoom for v in page.rect(id))
        check(all(abs(g - r) < 0.05 for g, r in zip(got, rect)),
              "zoomed by %.3f, control %d keeps its rectangle %r in window pixels (%r)"
              % (zoom, id, rect, got))
    # What a tap or a long press lands on: no double-tap zoom to wait for, nothing to select.
    for id in list(table) + [0]:
        styles = page.js("(function(p){var e=document.elementFromPoint(p[0],p[1]),t=[],u=[];"
                         "for(;e&&e.nodeType===1;e=e.parentElement){var s=getComputedStyle(e);"
                         "t.push(s.touchAction);u.push(s.userSelect);}return [t,u];})(%s)"
                         % ("[%r,%r]" % tuple(page.centre(id)) if id else
                            "(function(r){return [r.x+40,r.y+r.height/2];})(document.querySelector"
                            "('.gb-caption h2').getBoundingClientRect())"))
        check("manipulation" in styles[0] and styles[1][0] == "none",
              "%s: a double tap does not zoom, a long press selects nothing (touch-action %r, "
              "user-select %r)" % ("control %d" % id if id else "the caption", styles[0],
                                   styles[1][0]))
    page.js("window.gbClicks = 0; document.addEventListener('click', function () { gbClicks++; }, "
            "true)")

    def tap(id):
        b.tap(*page.centre(id))

    tap(2)
    expect_text(page, 5, "----", "a tap on New game")
    tap(ord("B"))
    expect_text(page, 5, "-BB-", "a tap on B")
    for k, letter in enumerate("CD", start=1):
        tap(ord(letter))
        wait_for(lambda: page.area_pixels()(0, 0) == STAGES[k]["color"],
                 "a tap on %s paints picture %d" % (letter, k))
    pictures_sharp(page, b, 2, "phone-pictures")
    # A long press is a tap too; it presses the button once.
    b.tap(*page.centre(ord("A")), hold=1.0)
    expect_text(page, 4, WON + "ABBA", "a long press on A wins")
    check(page.js("gbClicks") == 5, "each of the 5 taps pressed its button once (%d clicks)"
          % page.js("gbClicks"))
    page.screen("phone")
    b.screenshot(os.path.join(page.shots, "web-phone-page.png"))
    # Turned sideways, the window is zoomed up to the screen's height less the margins; on a
    # narrower phone, down to letters of 24 pixels, the margins giving way.
    letter = letter_rect("A")[2]
    for width, height, want in ((640, 360, (360 - 16) / 277), (320, 480, 24 / letter)):
        b.emulate_phone(width, height, 2)
        wait_for(lambda: abs(page.zoom() - want) < 0.01, "on a screen of %d by %d the window "
                 "is zoomed by %.3f" % (width, height, want))


def case_install(page, b, url):
    b.navigate(url)
    page.ready()
    errors = b.call("Page.getInstallabilityErrors")["installabilityErrors"]
    check(errors == [], "Chromium finds the page installable as an app (%r)" % errors)
    manifest = b.call("Page.getAppManifest")
    data = json.loads(manifest["data"])
    check((data["lang"], data["short_name"], data["display"]) == ("fr", "Gribanol", "standalone")
          and data["name"].startswith("Gribanol"), "the manifest: a French app named Gribanol, "
          "standalone (%r)" % data)
    for icon in data["icons"]:
        size = page.js("fetch(%r).then(function(r){return r.blob();}).then(createImageBitmap)"
                       ".then(function(i){return i.width+'x'+i.height;})" % icon["src"])
        check(size == icon["sizes"], "the icon %s is %s pixels (%s)" % (icon["src"], icon["sizes"],
                                                                      size))
    check({icon["sizes"] for icon in data["icons"]} == {"192x192", "512x512"},
          "icons of 192 and 512 pixels")


# Only the names: opening a cache by its name makes it anew when a worker has just deleted it.
CACHES = "caches.keys()"


def cached_files(page, name):
    return page.js("caches.open(%r).then(function(c){return c.keys();}).then(function(r){"
                   "return r.map(function(q){return q.url.split('/').pop();}).sort();})" % name)


def changed_later(path):
    """Dates a file changed on the server a minute on: the server's dates count whole seconds,
    and a file changed within the second of its last delivery would be "not modified"."""
    later = time.time() + 60
    os.utime(path, (later, later))


def worker_ready(page, files):
    """Waits until the service worker serves the page and holds `files`; returns its cache's
    name."""
    wait_for(lambda: page.js("!!navigator.serviceWorker.controller"),
             "the service worker serves the page")
    want = sorted(files)
    # A first visit makes one cache, which nothing deletes while the page is open.
    name = wait_for(lambda: (lambda k: k[0] if len(k) == 1 else None)(page.js(CACHES)),
                    "the service worker makes one cache")
    wait_for(lambda: cached_files(page, name) == want,
             "the cache holds the page's and the game's files: %r" % want)
    return name


def play_abba(page):
    page.click(NEW_GAME)
    expect_text(page, 5, "----", "a new game with ABBA")
    page.click(letter_rect("B"))
    expect_text(page, 5, "-BB-", "B")
    page.click(letter_rect("A"))
    expect_text(page, 4, WON + "ABBA", "a won game")


def case_offline(page, b, url):
    b.navigate(url)
    page.ready()
    worker_ready(page, RELEASED + GAME_FILES)
    b.set_offline(True)
    asked = len(page.server.asked)
    b.navigate(url)
    page.ready()
    play_abba(page)
    # The page's folder, as a home screen or a bookmark may open it, is its index.html.
    b.navigate(url.rsplit("/", 1)[0] + "/")
    page.ready()
    play_abba(page)
    # Some time after a navigation the browser itself asks for sw.js, to look for a new release;
    # DevTools' emulation reaches the page and its worker but not that check (seen 4 s after the
    # two games here, and within them on a busy machine). Without a network it fails like the rest.
    asked_by_page = [p for p in page.server.asked[asked:] if p != "/sw.js"]
    check(page.js("navigator.onLine") is False and asked_by_page == [],
          "without network the page loaded and played twice without asking the server anything "
          "(%r)" % asked_by_page)


def case_fresh_files(page, b, url):
    b.navigate(url)
    page.ready()
    worker_ready(page, RELEASED + GAME_FILES)
    with open(os.path.join(page.site, "dico.txt"), "w") as f:
        f.write("ZUT\n")
    changed_later(os.path.join(page.site, "dico.txt"))
    b.navigate(url)
    page.ready()
    page.click(NEW_GAME)
    expect_text(page, 5, "---", "the next load plays the server's new dico.txt")
    os.remove(os.path.join(page.site, "04.png"))
    b.navigate(url)
    expect_box(page, NO_PICTURES)
    b.set_offline(True)
    b.navigate(url)
    expect_box(page, NO_PICTURES)
    page.b.screenshot(os.path.join(page.shots, "web-fresh-files.png"))


def case_release(page, b, url):
    b.navigate(url)
    page.ready()
    old = worker_ready(page, RELEASED + GAME_FILES)
    # A new release: the same code with one more custom section, and its service worker.
    wasm = os.path.join(page.site, "gribanol.wasm")
    with open(wasm, "ab") as f:
        name = b"gribanol-release"
        f.write(b"\0" + bytes([len(name) + 2, len(name)]) + name + b"2")
    size = os.path.getsize(wasm)
    subprocess.run([page.args.cmake, "-DSOURCE=" + page.args.sw_source, "-DPAGE_DIR=" + page.site,
                    "-DFILES=" + ",".join(RELEASED), "-P", page.args.stamp], check=True)
    for name in ("gribanol.wasm", "sw.js"):
        changed_later(os.path.join(page.site, name))
    b.navigate(url)
    page.ready()
    new = wait_for(lambda: (lambda k: k[0] if len(k) == 1 and k[0] != old else None)(
        page.js(CACHES)), "the new release's cache replaces %s" % old)
    cached = page.js("caches.open(%r).then(function(c){return c.match('gribanol.wasm');})"
                     ".then(function(r){return r.arrayBuffer();})"
                     ".then(function(a){return a.byteLength;})" % new)
    check(cached == size, "the cache holds the new gribanol.wasm (%d bytes, %r)" % (size, cached))
    b.set_offline(True)
    b.navigate(url)
    page.ready()
    play_abba(page)


# --- start-up that goes wrong ---

# A file the server misbehaves on (browser.MISBEHAVIOURS), what the page then says (a part of
# its loading line, or the game's "Erreur" box) and in how many seconds at most. A file that
# stalls has 15 seconds to arrive whole.
STALL = 15
START_FAILURES = {
    "wasm_missing": ("gribanol.wasm", "missing", "le serveur a répondu 404 pour gribanol.wasm", 5),
    "js_error": ("gribanol.js", "error", "le serveur a répondu 500 pour gribanol.js", 5),
    "wasm_cut": ("gribanol.wasm", "cut", "gribanol.wasm n’a pas pu être téléchargé en entier", 5),
    "js_short_closed": ("gribanol.js", "short_closed",
                        "gribanol.js n’a pas pu être téléchargé en entier", 5),
    "wasm_garbage": ("gribanol.wasm", "garbage",
                     "gribanol.wasm est abîmé ou n’est pas de la version de gribanol.js", 5),
    # Zeros are not the page's release of gribanol.js: the page loads itself again once, then
    # says so.
    "js_garbage": ("gribanol.js", "garbage", "la page n’est pas de la version de gribanol.js", 5),
    "wasm_silent": ("gribanol.wasm", "silent", "gribanol.wasm n’est pas arrivé en 15 secondes",
                    STALL + 4),
    "js_trickle": ("gribanol.js", "trickle", "gribanol.js n’est pas arrivé en 15 secondes",
                   STALL + 4),
    "wasm_short": ("gribanol.wasm", "short", "gribanol.wasm n’est pas arrivé en 15 secondes",
                   STALL + 4),
    "dico_error": ("dico.txt", "error", NO_DICTIONARY, 5),
    "dico_short": ("dico.txt", "short", NO_DICTIONARY, STALL + 4),
    "picture_silent": ("03.png", "silent", NO_PICTURES, STALL + 4),
}
LINE = "document.getElementById('gb-loading')"


def case_start_failure(page, b, url):
    name, how, says, limit = START_FAILURES[page.args.row]
    page.server.behave[name] = how
    started = time.monotonic()
    b.navigate(url)
    if says in (NO_DICTIONARY, NO_PICTURES):
        expect_box(page, says)
        took = time.monotonic() - started
        b.key(" ")
        expect_ended(page, "after OK")
        again = "#gb-ended button"
    else:
        line = wait_for(lambda: page.js("(function(l){return l&&l.querySelector('button')&&"
                                        "[l.textContent,l.getAttribute('role'),"
                                        "document.activeElement.textContent];})(%s)" % LINE),
                        "the page says what failed, with a button", timeout=limit + 5)
        took = time.monotonic() - started
        check(line == ["Le jeu n’a pas pu démarrer : %s. Réessayer" % says, "status", "Réessayer"],
              "the loading line says %r and offers to try again, focused (%r)" % (says, line))
        again = "#gb-loading button"
    page.b.screenshot(os.path.join(page.shots, "web-start-%s.png" % page.args.row))
    check(took <= limit, "%s %s: said within %d s (%.1f s)" % (name, how, limit, took))
    print("%s %s: said after %.1f s" % (name, how, took))
    del page.server.behave[name]
    page.js("document.querySelector(%r).click()" % again)
    page.ready()
    play_abba(page)


def case_loading(page, b, url):
    page.server.behave["gribanol.wasm"] = "delay"  # 1.5 s
    b.navigate(url)
    wait_for(lambda: page.js("document.readyState") != "loading", "the page is parsed")
    check(page.js("[%s, %s.getAttribute('role'), "
                  "!!document.querySelector('.gb-window')]" % (SHOWN, LINE)) == ["Chargement…",
                                                                               "status", False],
          "while the code comes, the page says Chargement… and nothing else")
    page.ready()
    check(page.js(LINE) is None, "the loading line is gone once the window shows")


def worker_installed(page, b, url):
    b.navigate(url)
    page.ready()
    return worker_ready(page, RELEASED + GAME_FILES)


def case_worker_stall(page, b, url):
    worker_installed(page, b, url)
    for name in PAGE_FILES + GAME_FILES:
        page.server.behave[name] = "silent"
    started = time.monotonic()
    b.navigate(url)
    page.ready()
    took = time.monotonic() - started
    # The page waits 5 s for the server, then its files 5 s each, side by side.
    check(took < 2 * 5 + 4, "a server that does not answer: the worker's copies play after "
          "%.1f s" % took)
    print("server silent, worker installed: the window after %.1f s" % took)
    play_abba(page)


def case_broken_cache(page, b, url):
    name = worker_installed(page, b, url)
    page.js("caches.open(%r).then(function(c){return c.delete('gribanol.wasm');})" % name)
    b.set_offline(True)
    started = time.monotonic()
    b.navigate(url)
    line = wait_for(lambda: page.js("(function(l){return l&&l.querySelector('button')&&"
                                    "l.textContent;})(%s)" % LINE), "the page says what failed")
    check(line == "Le jeu n’a pas pu démarrer : gribanol.wasm n’a pas pu être téléchargé en "
          "entier. Réessayer", "without network and without gribanol.wasm in the cache, the "
          "page says so (%r, after %.1f s)" % (line, time.monotonic() - started))
    b.set_offline(False)
    page.js("document.querySelector('#gb-loading button').click()")
    page.ready()
    play_abba(page)


def case_release_mix(page, b, url):
    # Release A with a year's max-age on every file, then release B: each load runs the
    # gribanol.js and gribanol.wasm of one release, the server's.
    page.server.headers.update({"Cache-Control": "max-age=31536000", "X-Release": "A"})
    worker_installed(page, b, url)
    with open(os.path.join(page.site, "gribanol.js"), "a") as f:
        f.write("\n// B\n")
    with open(os.path.join(page.site, "gribanol.wasm"), "ab") as f:
        name = b"gribanol-release"
        f.write(b"\0" + bytes([len(name) + 2, len(name)]) + name + b"B")
    # Release B's index.html, with its script's release, then its worker.
    for source, files in ((page.args.index_source, ("gribanol.js",)),
                          (page.args.sw_source, RELEASED)):
        subprocess.run([page.args.cmake, "-DSOURCE=" + source, "-DPAGE_DIR=" + page.site,
                        "-DFILES=" + ",".join(files), "-P", page.args.stamp], check=True)
    for f in ("gribanol.js", "gribanol.wasm", "index.html", "sw.js"):
        changed_later(os.path.join(page.site, f))
    page.server.headers["X-Release"] = "B"
    for load in (1, 2):
        b.call("Network.enable")
        b.events.clear()
        b.navigate(url)
        page.ready()
        b.call("Network.disable")
        got = {}
        for e in b.events:
            if e["method"] == "Network.responseReceived":
                r = e["params"]["response"]
                headers = {k.lower(): v for k, v in r["headers"].items()}
                got[r["url"].rsplit("/", 1)[-1]] = headers.get("x-release")
        pair = (got.get("gribanol.js"), got.get("gribanol.wasm"))
        check(pair == ("B", "B"), "load %d after release B: the page runs B's gribanol.js and "
              "gribanol.wasm (%r)" % (load, pair))
        check(page.js("document.scripts[document.scripts.length-1].text.endsWith('// B\\n')"),
              "load %d: the script that runs is B's" % load)
    play_abba(page)


def case_stale_page(page, b, url):
    # Without a worker (the server has no sw.js), a page that the browser keeps for a year and
    # a new gribanol.js: the kept page finds the script is not its release, loads itself again
    # from the server, and runs the new page with the new script.
    page.server.behave["sw.js"] = "missing"
    page.server.headers["Cache-Control"] = "max-age=31536000"
    b.navigate(url)
    page.ready()
    old = page.js("document.documentElement.outerHTML.match(/var RELEASE = '(\\w+)'/)[1]")
    with open(os.path.join(page.site, "gribanol.js"), "a") as f:
        f.write("\n// B\n")
    subprocess.run([page.args.cmake, "-DSOURCE=" + page.args.index_source,
                    "-DPAGE_DIR=" + page.site, "-DFILES=gribanol.js", "-P", page.args.stamp],
                   check=True)
    for f in ("gribanol.js", "index.html"):
        changed_later(os.path.join(page.site, f))
    b.navigate("about:blank")
    asked = len(page.server.asked)
    b.navigate(url)
    page.ready()
    new = page.js("document.documentElement.outerHTML.match(/var RELEASE = '(\\w+)'/)[1]")
    kind = page.js("performance.getEntriesByType('navigation')[0].type")
    pages = page.server.asked[asked:].count("/index.html")
    print("release %s, then %s; the page ran after a %s, asked for %d times" % (old, new, kind,
                                                                             pages))
    check(new != old and page.js("document.scripts[document.scripts.length-1].text"
                                 ".endsWith('// B\\n')"),
          "the new page runs with the new script (release %s, was %s)" % (new, old))
    play_abba(page)


# --- screens ---

# A screen (CSS pixels), its device pixels to a CSS pixel, and whether it is a phone's (touch,
# the viewport of the page's meta tag).
# The first is the screen whose text sizes are the least for the others.
SCREENS = ((360, 640, 2, True), (320, 568, 2, True), (768, 1024, 2, True), (1920, 1080, 1, False),
           (300, 200, 1, False))


def case_screens(page, b, url):
    least = {}
    for width, height, device, phone in SCREENS:
        what = "%dx%d" % (width, height)
        b.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
               deviceScaleFactor=device, mobile=phone)
        page.scale = device
        b.navigate(url)
        page.ready()
        wait_for(lambda: page.js("innerWidth") == width, "%s: the page is as wide as the screen"
                 % what)
        page.click(NEW_GAME)
        expect_text(page, 5, "----", "%s: a new game" % what)
        page.click(letter_rect("C"))
        page.click(letter_rect("D"))
        wait_for(lambda: page.area_pixels()(0, 0) == STAGES[2]["color"],
                 "%s: picture 2 is painted" % what)
        fx, fy, fw, fh = page.js("(function(){var r=document.querySelector('.gb-window')"
                                 ".getBoundingClientRect();return [r.x,r.y,r.width,r.height];})()")
        sizes = page.js("(function(e){return [e.scrollWidth,e.clientWidth,e.scrollHeight,"
                        "e.clientHeight];})(document.documentElement)")
        check(sizes[0] <= sizes[1] and sizes[2] <= sizes[3] and fx >= 0 and fy >= 0 and
              fx + fw <= width + 0.5 and fy + fh <= height + 0.5,
              "%s: the whole window is on the screen, nothing scrolls (%r, %r)"
              % (what, (fx, fy, fw, fh), sizes))
        letter = page.rect(ord("A"))[2]
        margin = min(fx, fy, width - fx - fw, height - fy - fh)
        fills = max(fw / (width - 16), fh / (height - 16))
        # 24-pixel letters take a screen of 320 pixels; a smaller one has the window at its
        # edge.
        check(letter >= 24 - 0.02 or (width < 320 and margin < 0.5),
              "%s: a letter is at least 24 pixels wide (%.2f)" % (what, letter))
        check(abs(fills - 1) < 0.01 or (abs(letter - 24) < 0.02 and margin < 8) or margin < 0.5,
              "%s: the window is as large as the screen holds with 8 pixels round it, or its "
              "letters are 24 pixels wide in a smaller margin, or it is at the screen's edge "
              "(%.3f of it, margin %.1f)" % (what, fills, margin))
        for id in (4, 5, 2, ord("A")):
            seen = page.js("parseFloat(getComputedStyle(%s).fontSize)" % page.control(id))
            seen *= page.zoom()
            least.setdefault(id, seen)
            check(seen >= least[id] - 0.01, "%s: control %d's text is no smaller than on a "
                  "360-pixel-wide screen (%.2f pixels, %.2f there)" % (what, id, seen, least[id]))
        pictures_sharp(page, b, device, "screen-%s-pictures" % what)
        b.screenshot(os.path.join(page.shots, "web-screen-%s.png" % what))
        print("%s: zoom %.3f, letters %.2f pixels, margin %.1f" % (what, page.zoom(), letter,
                                                                    margin))


# --- what a player hears ---

def case_speech(page, b, url):
    """Each turn's result is said once, in order, through the window's live region, as on the
    desktop: a new game's masked word, the new masked word after a right guess, the masked word
    and the picture's state after a wrong one, the win, the loss and Stop's message."""
    b.navigate(url)
    page.ready()
    page.js("window.gbSaid = []; new MutationObserver(function () {"
            "var t = document.querySelector('.gb-said').textContent; if (t) gbSaid.push(t); })"
            ".observe(document.querySelector('.gb-said'), {childList: true, characterData: true,"
            " subtree: true})")

    def live_region():
        nodes = b.call("Accessibility.getFullAXTree")["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        for n in nodes:
            props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
            if props.get("live") == "polite" and not n.get("ignored") and \
                    n.get("role", {}).get("value") != "StaticText":
                return "".join(by_id[c].get("name", {}).get("value", "")
                               for c in n.get("childIds", []) if c in by_id)
        return None

    steps = [(NEW_GAME, "----"), (letter_rect("B"), "-BB-"),
             (letter_rect("C"), "-BB-, " + stage_name(1)),
             (letter_rect("D"), "-BB-, " + stage_name(2)),
             (letter_rect("A"), WON + "ABBA"), (NEW_GAME, "----")]
    steps += [(letter_rect(c), "----, " + stage_name(k)) for k, c in enumerate("CDEFGH", start=1)]
    steps += [(letter_rect("I"), LOST + "ABBA"), (NEW_GAME, "----"), (STOP, WELCOME)]
    heard = []
    for rect, said in steps:
        page.click(rect)
        heard.append(said)
        wait_for(lambda: page.js("gbSaid") == heard, "said, in order: %r" % heard)
        check(live_region() == said, "the accessibility tree's live region reads %r (%r)"
              % (said, live_region()))
    time.sleep(0.3)
    check(page.js("gbSaid") == heard, "nothing more is said (%r)" % page.js("gbSaid")[len(heard):])


# --- keys, the seed and what a game leaves behind ---

def case_arrows(page, b, url):
    """Left, Right, Home and End move through a word wider than the focused field, a character
    or to either end; on a field whose text fits, on a button, and any other key: nothing."""
    b.navigate(url)
    page.ready()
    page.click(NEW_GAME)
    expect_text(page, 5, "-" * len(LONG_WORD), "a new game with a long word")
    mask = page.control(5)
    wide, char = page.js("(function(e){return [e.scrollWidth-e.clientWidth,"
                         "e.scrollWidth/e.textContent.length];})(%s)" % mask)
    check(wide > 0, "the masked word is wider than its field (%r)" % wide)
    page.js("%s.focus()" % mask)
    for key, shift, at in (("ArrowLeft", False, 0), ("ArrowRight", False, char),
                           ("ArrowRight", False, 2 * char), ("End", True, 2 * char),
                           ("End", False, wide), ("ArrowRight", False, wide),
                           ("ArrowLeft", False, wide - char), ("Home", True, wide - char),
                           ("Home", False, 0), ("ArrowRight", True, 0), ("PageDown", False, 0),
                           ("ArrowDown", False, 0), ("ArrowUp", False, 0)):
        b.key(key, shift=shift)
        seen = page.js("%s.scrollLeft" % mask)
        check(abs(seen - at) <= 1, "%s%s on the masked word: scrolled to %.1f (%r)"
              % ("Shift+" if shift else "", key, at, seen))
    state = "[%s.textContent, %s.textContent, document.activeElement.dataset.control, " \
        "document.scrollingElement.scrollLeft, document.scrollingElement.scrollTop, " \
        "%s.scrollLeft]" % (page.control(4), mask, page.control(4))
    for focus in (4, 2 if page.enabled(2) else 3, ord("M")):
        page.js("%s.focus()" % page.control(focus))
        before = page.js(state)
        for key in ("ArrowLeft", "ArrowRight", "Home", "End", "ArrowDown", "PageDown", "Enter",
                    "Escape", "Backspace", "a"):
            b.key(key)
        time.sleep(0.2)
        check(page.js(state) == before, "keys on control %d do nothing (%r, %r)"
              % (focus, before, page.js(state)))


def new_game_lengths(page, games):
    lengths = []
    for _ in range(games):
        page.click(NEW_GAME)
        wait_for(lambda: page.enabled(3), "a new game")
        lengths.append(len(page.text(5)))
        page.click(STOP)
        wait_for(lambda: page.enabled(2), "Stop")
    return lengths


def case_seed(page, b, url):
    # Twenty words of twenty lengths: a game's masked word tells which it is.
    draws = []
    for load in (1, 2):
        b.navigate(url)
        page.ready()
        draws.append(new_game_lengths(page, 6))
    check(draws[0] != draws[1], "two loads of the page draw different words (%r)" % draws)


STORAGE = ("Promise.all([indexedDB.databases ? indexedDB.databases() : [],"
           " Promise.resolve(localStorage.length), Promise.resolve(sessionStorage.length),"
           " Promise.resolve(document.cookie)]).then(function (v) {"
           " v[0] = v[0].map(function (d) { return d.name; }); return v; })")


def case_storage(page, b, url):
    """A game played from start to end stores nothing on the page's side: no localStorage,
    sessionStorage, IndexedDB or cookie, and no other storage than the service worker's own."""
    origin = url.rsplit("/", 1)[0]
    b.navigate(url)
    page.ready()
    worker_ready(page, RELEASED + GAME_FILES)
    before = page.js(STORAGE)
    play_abba(page)
    page.click(NEW_GAME)
    page.click(letter_rect("C"))
    page.click(STOP)
    b.click(*b.evaluate("(function(){var r=document.querySelector('.gb-close')"
                        ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()"))
    expect_ended(page, "after the close box")
    after = page.js(STORAGE)
    check(before == after == [[], 0, 0, ""], "the page's storage is empty before and after a "
          "game (%r, %r)" % (before, after))
    cookies = b.call("Network.getCookies", urls=[origin + "/"])["cookies"]
    usage = b.call("Storage.getUsageAndQuota", origin=origin)["usageBreakdown"]
    # The service worker's registration and its cache are the page's files, kept for offline.
    used = {u["storageType"]: u["usage"] for u in usage
            if u["usage"] and u["storageType"] not in ("service_workers", "cache_storage")}
    check(cookies == [] and used == {}, "no cookie and no other storage (%r, %r)"
          % (cookies, used))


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
    "very_long_word": (case_very_long_word, ()),
    "bitmap_pictures": (case_bitmap_pictures, ()),
    "phone": (case_phone, ()),
    "install": (case_install, ()),
    "offline": (case_offline, ()),
    "fresh_files": (case_fresh_files, ()),
    "release": (case_release, ()),
    "start_failure": (case_start_failure, ()),
    "loading": (case_loading, ()),
    "worker_stall": (case_worker_stall, ()),
    "broken_cache": (case_broken_cache, ()),
    "release_mix": (case_release_mix, ()),
    "stale_page": (case_stale_page, ()),
    "screens": (case_screens, ()),
    "speech": (case_speech, ()),
    "arrows": (case_arrows, ()),
    "seed": (case_seed, ()),
    "storage": (case_storage, ()),
}

# Every file a web host gets in the zip, and nothing else.
PACKAGE_FILES = set(PAGE_FILES) | set(GAME_FILES) | {"LICENSE"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--page", required=True, help="the folder of the built page")
    parser.add_argument("--shots", required=True, help="where the screenshots go")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--zip", help="for the case package: the zip for web hosts")
    parser.add_argument("--cmake", default="cmake", help="for the case release: CMake")
    parser.add_argument("--stamp", help="for the case release: cmake/web-release.cmake")
    parser.add_argument("--sw-source", help="for the case release: the service worker's source")
    parser.add_argument("--index-source", help="for the case stale_page: index.html's source")
    parser.add_argument("--row", choices=sorted(START_FAILURES),
                        help="for the case start_failure: which failure")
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
            words = {"long_word": [LONG_WORD], "very_long_word": [VERY_LONG_WORD],
                     "arrows": [LONG_WORD], "seed": ["B" * n for n in range(2, 22)]}.get(
                args.case, ["ABBA"])
            make_site(site, args.page, words, missing, bitmaps=args.case == "bitmap_pictures")
        server = browser.Server(site, broken=("06.png",) if args.case == "network_error" else ())
        chromium = browser.Chromium(args.chromium)
        # A page that holds the window (394 by 277 with its frame) and the margin at the zoom of 1.
        chromium.set_scale(410, 300, 1)
        page = Page(chromium, args.shots)
        page.case = args.case.replace("_", "-")
        page.site, page.server, page.args = site, server, args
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
