#!/usr/bin/python3
# gtk_e2e.py: plays the real GTK program under Xvfb, with the pointer, the keyboard and AT-SPI.
#
# One case per run (CTest runs each case as its own test). Every run starts its own Xvfb (which
# picks a free display number), a private D-Bus session and the accessibility bus, then the
# program in a temporary working directory, and ends every process it started, even on failure.
#
# With --desktop-entry, the program and its working directory come from an installed desktop
# entry instead (its Exec= and Path=), and the case "installed" plays with the files found there.
import argparse
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

E2E = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path[:0] = [E2E, os.path.join(os.path.dirname(E2E), "support")]
import game_facts  # noqa: E402
import pictures  # noqa: E402
import dictionary  # noqa: E402
import xvfb  # noqa: E402
from game_facts import (BOX_TITLE, CAPTION, CHOOSE, CLIENT, CONTROL,  # noqa: E402
                        CONTROLS, GALLOWS, GREEN, LOST, MASK, MASK_FONT, NEW_GAME, NO_DICTIONARY,
                        NO_PICTURES, RED, STATUS, STOP, WELCOME, WHITE, WON, Failure, check, inside,
                        letter_rect, stage_name, wait_for)

SCREEN = (1024, 768)
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def read_field_insets():
    """A field's border and padding as the game's stylesheet gives them (field_insets.h), by
    side: BORDER_TOP, BORDER_RIGHT, BORDER_BOTTOM, BORDER_LEFT, PADDING_X."""
    with open(os.path.join(SOURCE, "src", "toolkit", "gtk", "field_insets.h"), encoding="utf-8") as f:
        found = {k: int(v) for k, v in re.findall(r"\bGTK_FIELD_(\w+) = (\d+);", f.read())}
    if len(found) != 5:
        raise Failure("field_insets.h gives the border of each side and the padding (%r)" % found)
    return found


FIELD_INSETS = read_field_insets()


def field_inside(rect):
    """The client pixels of a field inside its border, a pixel away from it, row by row."""
    x0, y0, w, h = rect
    f = FIELD_INSETS
    return [(x, y) for y in range(y0 + f["BORDER_TOP"] + 1, y0 + h - f["BORDER_BOTTOM"] - 1)
            for x in range(x0 + f["BORDER_LEFT"] + 1, x0 + w - f["BORDER_RIGHT"] - 1)]


# The controls by their keys in the facts (new_game, stop, A to Z, status, mask), found by a
# button's label and by the accessible name the game gives a field.
KEY_OF = {c.text if c.kind == "button" else c.name: c.key for c in CONTROLS if c.kind != "area"}


# The stage pictures of the fixture (pictures.FIXTURE_STAGES): pictures 5 and 6 are a Windows
# bitmap and a Windows icon under their .png names.
STAGES = pictures.fixture_stages({5: dict(bmp=True), 6: dict(ico=True)})


def make_fixture(folder, words, missing=()):
    pictures.write_game_files(folder, words, STAGES, missing)


# The value of HOME in a case's settings that gives its session a fresh home of its own.
PRIVATE_HOME = "(private)"


def tree(folder):
    """Every file and folder under `folder`, by relative path: its kind, size, time of last
    change and content."""
    found = {}
    if not folder:
        return found
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(top, name)
            st = os.lstat(path)
            content = None
            if name in files and os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    content = f.read()
            found[os.path.relpath(path, folder)] = (name in dirs, st.st_size, st.st_mtime_ns,
                                                    content)
    return found


def changes(before, after):
    """The paths added, removed or changed from one tree() to the other."""
    return sorted(p for p in set(before) | set(after) if before.get(p) != after.get(p))


class Session:
    """Xvfb, a D-Bus session, the accessibility bus and the program; all ended by close()."""

    def __init__(self, command, workdir, shots, case, env=None, window_manager=False,
                 screen=SCREEN):
        self.procs = []
        self.window_manager, self.screen = window_manager, screen
        self.command, self.workdir, self.shots, self.case = command, workdir, shots, case
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "NO_AT_BRIDGE", "GTK_MODULES", "GTK_THEME"):
            self.env.pop(name, None)
        # GTK and fontconfig keep allocations until exit, which LeakSanitizer would report;
        # every other sanitizer check stays on.
        asan = self.env.get("ASAN_OPTIONS", "")
        self.env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
        self.env["GDK_BACKEND"] = "x11"
        self.env.update(env or {})
        self.env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="gribanol-xdg-")
        os.chmod(self.env["XDG_RUNTIME_DIR"], 0o700)
        self.private_home = self.env.get("HOME") == PRIVATE_HOME
        if self.private_home:
            # A home of the session's own, where the user's folders follow it.
            self.env["HOME"] = tempfile.mkdtemp(prefix="gribanol-home-")
            for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
                self.env.pop(name, None)

    def spawn(self, args, **kw):
        # Each helper leads its own process group, so that what it starts ends with it.
        p = subprocess.Popen(args, env=self.env, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def start(self):
        self.start_display()
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "WAYLAND_DISPLAY",
                                                    "DBUS_SESSION_BUS_ADDRESS") if k in self.env})
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        if self.window_manager:
            self.spawn(["xfwm4", "--compositor=off", "--sm-client-disable"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: "window id" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"),
                     "the window manager runs")
            # Once started, xfwm4 gives the focus to a window of its own, and it focuses a new
            # window with the time of the newest event it has seen. In a session a second old
            # that can be older than its own focus change, and the X server then ignores the
            # new window's focus (the game's window stayed unfocused, and unheard by the screen
            # reader, in about 1 start in 25). A property of the root window changed just before
            # the game starts gives xfwm4 a newer time, as any event of a player's session does.
            wait_for(lambda: self.xdotool("getwindowfocus", "getwindowname").strip() == "Xfwm4",
                     "the window manager holds the focus")
        self.before_game()
        if self.window_manager:
            self.xprop("-root", "-f", "_GRIBANOL_TEST_TIME", "32c", "-set", "_GRIBANOL_TEST_TIME", "1")
        # What the private home and the working directory hold just before the program starts.
        if self.private_home:
            self.before = {"HOME": tree(self.env["HOME"]), "working directory": tree(self.workdir)}
        self.game = self.spawn(self.command, cwd=self.workdir)

    def before_game(self):
        """What a kind of session starts after the display and before the game."""

    def start_display(self):
        try:
            server, self.env["DISPLAY"] = xvfb.start(self.screen, env=self.env, start_new_session=True)
        except RuntimeError as e:
            raise Failure(str(e))
        self.procs.append(server)

    def xprop(self, *args):
        return subprocess.run(["xprop", *args], env=self.env, capture_output=True, text=True,
                              timeout=30).stdout

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=30).stdout

    def find_window(self, name):
        out = self.xdotool("search", "--name", "^%s$" % name.replace("!", "\\!"))
        ids = out.split()
        return ids[0] if ids else None

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        return {k: int(v) for k, v in (line.split("=") for line in out.split() if "=" in line)}

    def click(self, window, rect):
        x, y, w, h = rect
        self.xdotool("mousemove", "--window", window, str(x + w // 2), str(y + h // 2),
                     "click", "1")

    def screenshot(self, window, state, frame=False):
        """Saves the window (with the window manager's frame if asked) and returns a reader of
        the client area's pixels."""
        path = os.path.join(self.shots, "gtk-%s.png" % state)
        subprocess.run(["import", "-window", window, path], env=self.env, check=True, timeout=30)
        with open(path, "rb") as f:
            client = pictures.read_png(f.read())
        if frame:
            subprocess.run(["import", "-window", window, "-frame", path], env=self.env,
                           check=True, timeout=30)
        return client

    def close_window(self, window, closer):
        """Asks the window to close, as the close box does."""
        subprocess.run([closer, window], env=self.env, check=True, timeout=30)

    def exit_code(self, timeout=30):
        try:
            return self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        # Only groups whose leader is still ours: the number of one already reaped may have
        # gone to another process.
        for p in reversed(self.procs):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)  # not reaped yet, so still ours
                p.wait()
        shutil.rmtree(self.env["XDG_RUNTIME_DIR"], ignore_errors=True)
        if self.private_home:
            shutil.rmtree(self.env["HOME"], ignore_errors=True)


# --- the accessibility interface ---

def descendants(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child)


class Access:
    """The program as a screen reader sees it."""

    def __init__(self, session):
        import pyatspi  # only now: it connects to the accessibility bus of this session
        from gi.repository import GLib
        self.pyatspi = pyatspi
        # Roles by AT-SPI's constants: their names change between releases ("push button" on
        # Debian 12, "button" on Debian 13).
        self.window_roles = (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
        self.context = GLib.MainContext.default()
        self.pid = session.game.pid
        # What a screen reader hears: the name changes the program announces.
        self.names_heard = []
        pyatspi.Registry.registerEventListener(self.heard,
                                               "object:property-change:accessible-name")

    def heard(self, event):
        try:
            if event.source.getRole() == self.pyatspi.ROLE_DRAWING_AREA:
                self.names_heard.append(event.source.name)
        except Exception:  # the source can be gone by now
            pass

    def announced(self):
        """The drawing area's names announced so far."""
        while self.context.pending():
            self.context.iteration(False)
        return self.names_heard

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.get_process_id() == self.pid:
                a.clear_cache()
                return a
        return None

    def frame(self, title):
        app = self.app()
        for acc in descendants(app) if app else ():
            if acc.getRole() in self.window_roles and acc.name == title:
                return acc
        return None

    def rect(self, acc):
        box = acc.queryComponent().getExtents(self.pyatspi.WINDOW_COORDS)
        return (box.x, box.y, box.width, box.height)

    def client(self, frame):
        """What of a window the program itself draws: here, all of it."""
        return frame

    def controls(self):
        """The controls by their keys in the facts, the drawing area as 'gallows'; a button or a
        field of another label or name by that."""
        frame = self.frame(CAPTION)
        found = {}
        for acc in descendants(self.client(frame)) if frame else ():
            role = acc.getRole()
            if role in (self.pyatspi.ROLE_PUSH_BUTTON, self.pyatspi.ROLE_TEXT):
                found[KEY_OF.get(acc.name, acc.name)] = acc
            elif role == self.pyatspi.ROLE_DRAWING_AREA:
                found["gallows"] = acc
        return found

    def text(self, name):
        t = self.controls()[name].queryText()
        return t.getText(0, -1)

    def showing(self, name):
        return self.controls()[name].getState().contains(self.pyatspi.STATE_SHOWING)

    def focused(self):
        for name, acc in self.controls().items():
            if acc.getState().contains(self.pyatspi.STATE_FOCUSED):
                return name
        return None


# --- the cases ---

def start_window(session, acc):
    window = wait_for(lambda: session.find_window(CAPTION), "the window is found by its caption")
    wait_for(lambda: len(acc.controls()) == 31, "AT-SPI sees the 31 controls")
    return window


def start_game(session, acc, mask="----"):
    """The window, found, and a new game started in it that shows `mask`."""
    window = start_window(session, acc)
    session.click(window, NEW_GAME)
    expect_mask(acc, mask)
    return window


def expect_status(acc, text, what):
    wait_for(lambda: acc.text("status") == text, "%s: the status line reads %r" % (what, text))


def expect_mask(acc, text):
    wait_for(lambda: acc.showing("mask") and acc.text("mask") == text,
             "the masked word shows %r" % text)


def field_point(rect):
    # Left of the centred text, inside the sunken border.
    return inside(rect, 5, rect[3] // 2)


TOP_LEFT, BOTTOM_RIGHT = inside(GALLOWS, 3, 3), inside(GALLOWS, -3, -3)
MASK_EDGE = inside(MASK, 0, 0)  # grey while the masked word shows, the window's white when hidden


def screen_shows(session, window, state, expected, what):
    # The screen is painted after the accessibility interface already tells the new texts.
    return game_facts.screen_shows(lambda: session.screenshot(window, state), expected, what)


def close_and_expect_exit(session, window, closer):
    session.close_window(window, closer)
    check(session.exit_code() == 0, "after the close request the program ends with exit code 0")


def check_start_layout(session, window, acc, status_colour=WHITE):
    """The controls' names, places and states before a game, and the screen then (the status
    line in the theme's colour for a field, `status_colour`)."""
    c = acc.controls()
    check(set(c) == set(CONTROL), "every control is there, the buttons by their labels and the "
          "fields named %r and %r (%r)" % (CONTROL["status"].name, CONTROL["mask"].name, sorted(c)))
    # The masked word is hidden, so it has no place yet; the game cases check it.
    for row in CONTROLS:
        want = (row.rect if row.visible else None, row.enabled, row.visible)
        seen = (acc.rect(c[row.key]) if row.visible else None,
                c[row.key].getState().contains(acc.pyatspi.STATE_SENSITIVE), acc.showing(row.key))
        check(seen == want, "%s starts %s, %s (%r)" % (
            row.key, "enabled" if row.enabled else "disabled",
            "shown at %r" % (row.rect,) if row.visible else "hidden", seen))
    check(c["gallows"].name == CONTROL["gallows"].name, "the drawing area has no name before a game")
    expect_status(acc, WELCOME, "at start")
    screen_shows(session, window, "welcome", {field_point(STATUS): status_colour, TOP_LEFT: WHITE,
                                              BOTTOM_RIGHT: WHITE, MASK_EDGE: WHITE},
                 "a white status line and drawing area; the masked word's edge does not show")


def case_layout(session, acc, closer):
    window = start_window(session, acc)
    # The game draws nothing through OpenGL: GDK's probe of the GL driver, which loads Mesa and
    # LLVM, cost more than the rest of the start-up and must stay off.
    with open("/proc/%d/maps" % session.game.pid) as f:
        drivers = sorted({line.split()[-1] for line in f
                          if "/libGLX_" in line or line.rstrip().endswith("_dri.so")})
    check(not drivers, "no OpenGL driver is loaded (%r)" % drivers)
    g = session.geometry(window)
    check((g["WIDTH"], g["HEIGHT"]) == CLIENT, "the client area is %d by %d (%r)" % (CLIENT + (g,)))
    # No window manager runs, so the window has no frame: the program centres it by itself.
    check(abs(g["X"] - (SCREEN[0] - CLIENT[0]) // 2) <= 1 and
          abs(g["Y"] - (SCREEN[1] - CLIENT[1]) // 2) <= 1,
          "the window is centred on the screen (%r)" % g)
    props = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON", "WM_NORMAL_HINTS"],
                           env=session.env, capture_output=True, text=True, timeout=30).stdout
    check("Icon (48 x 48)" in props, "the window carries the game's 48-pixel icon")
    check("minimum size: %d by %d" % CLIENT in props and "maximum size: %d by %d" % CLIENT in props,
          "the window cannot be resized")
    check_start_layout(session, window, acc)
    session.click(window, letter_rect("A"))
    time.sleep(0.5)
    check(acc.text("status") == WELCOME and not acc.showing("mask"),
          "a letter before any game changes nothing")
    close_and_expect_exit(session, window, closer)


def case_win(session, acc, closer):
    window = start_window(session, acc)
    session.click(window, NEW_GAME)
    expect_status(acc, CHOOSE, "a new game")
    expect_mask(acc, "----")
    mask = acc.controls()["mask"]
    check(acc.rect(mask) == MASK, "the masked word stands at %r (%r)" % (MASK, acc.rect(mask)))
    attributes = mask.queryText().getDefaultAttributes()
    check("family-name:%s;" % MASK_FONT[0] in attributes and "size:%d;" % MASK_FONT[1] in attributes,
          "the masked word asks for %s %d points (%s)" % (MASK_FONT + (attributes,)))
    session.click(window, letter_rect("C"))
    screen_shows(session, window, "wrong", {TOP_LEFT: STAGES[1]["color"]},
                 "a wrong guess shows picture 1")
    session.click(window, letter_rect("B"))
    expect_mask(acc, "-BB-")
    session.click(window, letter_rect("B"))  # disabled now: the click must not reach the rules
    time.sleep(0.5)
    check(acc.text("mask") == "-BB-", "a click on the disabled B changes nothing")
    px = screen_shows(session, window, "game", {field_point(STATUS): WHITE},
                      "the status line is white during a game")
    check(px(*MASK_EDGE) != WHITE, "the masked word's edge shows")
    session.click(window, letter_rect("A"))
    expect_status(acc, WON + "ABBA", "a won game")
    wait_for(lambda: not acc.showing("mask"), "the masked word hides after the win")
    screen_shows(session, window, "won", {field_point(STATUS): GREEN,
                                          BOTTOM_RIGHT: STAGES[1]["color"], MASK_EDGE: WHITE},
                 "a green status line, picture 1 stays, the masked word's edge is gone")
    close_and_expect_exit(session, window, closer)


def case_lose(session, acc, closer):
    window = start_game(session, acc)
    for k, letter in zip(range(1, 8), "CDEFGHI"):
        session.click(window, letter_rect(letter))
        # Picture 2 covers only the top-left corner: the rest of picture 1 stays.
        corner = STAGES[1 if k == 2 else k]["color"]
        screen_shows(session, window, "stage-%d" % k,
                     {TOP_LEFT: STAGES[k]["color"], BOTTOM_RIGHT: corner},
                     "wrong guess %d shows picture %d" % (k, k))
        wait_for(lambda: acc.controls()["gallows"].name == stage_name(k),
                 "the drawing area is named %r" % stage_name(k))
        wait_for(lambda: stage_name(k) in acc.announced(),
                 "the screen reader hears %r" % stage_name(k), timeout=5)
        if k < 7:
            expect_mask(acc, "----")
    expect_status(acc, LOST + "ABBA", "a lost game")
    screen_shows(session, window, "lost",
                 {field_point(STATUS): RED, inside(GALLOWS, -1, -1): STAGES[7]["color"],
                  (GALLOWS[0] + GALLOWS[2], 200): WHITE},
                 "a red status line; picture 7 fills the area and is cut at its right edge")
    check(not acc.showing("mask"), "the masked word hides after the loss")
    session.click(window, letter_rect("A"))
    time.sleep(0.5)
    check(acc.text("status") == LOST + "ABBA", "a letter after the loss changes nothing")
    check(acc.controls()["gallows"].name == stage_name(7), "the name stays with picture 7")
    session.click(window, NEW_GAME)
    expect_mask(acc, "----")
    screen_shows(session, window, "again", {field_point(STATUS): WHITE, TOP_LEFT: WHITE},
                 "a new game turns the status line and the area white")
    check(acc.controls()["gallows"].name == "", "a new game empties the drawing area's name")
    session.click(window, letter_rect("Q"))
    screen_shows(session, window, "again", {TOP_LEFT: STAGES[1]["color"]},
                 "the next wrong guess shows picture 1 again")
    session.click(window, STOP)
    expect_status(acc, WELCOME, "Stop")
    screen_shows(session, window, "stopped", {TOP_LEFT: WHITE, MASK_EDGE: WHITE},
                 "Stop clears the area and hides the word")
    check(acc.controls()["gallows"].name == "", "Stop empties the drawing area's name")
    close_and_expect_exit(session, window, closer)


def case_keyboard(session, acc, closer):
    """The keys and the focus order of the Windows program: creation order, and a button that
    the game disables passes the focus on to the next control that can take it."""
    window = start_window(session, acc)
    session.xdotool("windowfocus", "--sync", window)

    def key(*names):
        for n in names:
            session.xdotool("key", "--clearmodifiers", n)
        time.sleep(0.5)

    def focus_is(name, what):
        wait_for(lambda: acc.focused() == name, "%s: the focus is on %s" % (what, name))

    focus_is("new_game", "at start")
    key("Return", "KP_Enter", "Escape", "n", "alt+n", "F10", "Left", "Right", "Home", "End",
        "Up", "Down")
    check(acc.text("status") == WELCOME and not acc.showing("mask") and
          acc.focused() == "new_game",
          "Enter, Escape, letters, mnemonics and arrows on Nouvelle partie do nothing")
    key("shift+Tab")
    focus_is("Z", "Shift+Tab goes round to the last letter")
    key("Tab")
    focus_is("new_game", "Tab goes round to the first control")
    key("Tab")
    focus_is("status", "Tab skips the disabled Stop")
    key("shift+Tab")
    focus_is("new_game", "Shift+Tab")
    key("space")
    expect_status(acc, CHOOSE, "Space on Nouvelle partie")
    expect_mask(acc, "----")
    # Stop is enabled only after Nouvelle partie is disabled: the focus goes on to the status line.
    focus_is("status", "Nouvelle partie disabled")
    key("shift+Tab")
    focus_is("stop", "Shift+Tab")
    key("Return", "KP_Enter", "a")
    check(acc.text("mask") == "----" and acc.text("status") == CHOOSE,
          "Enter and letters on Stop do nothing")
    key("Tab")
    focus_is("status", "Tab")
    key("Tab")
    focus_is("A", "Tab")
    key("Return", "KP_Enter", "a", "b", "Right", "End")
    check(acc.text("mask") == "----" and acc.focused() == "A",
          "Enter, letters and arrows on the button A do nothing")
    key("space")
    expect_mask(acc, "A--A")
    focus_is("B", "A disabled")
    key("Tab")
    focus_is("C", "Tab after a letter")
    key("space")
    session.screenshot(window, "keyboard")
    focus_is("D", "C disabled")
    check(acc.text("mask") == "A--A" and acc.text("status") == CHOOSE,
          "the game goes on after the wrong guess C")
    close_and_expect_exit(session, window, closer)


def case_writes_nothing(session, acc, closer):
    """A game played from the start to the close box leaves the working directory and the home
    as they were before the program started. Neither the test's own tools (Xvfb, D-Bus, the
    accessibility bus) nor GTK, fontconfig and the accessibility bridge in the program write
    anything in a fresh home, so nothing is left out of the comparison."""
    window = start_game(session, acc)
    for letter in "CBA":
        session.click(window, letter_rect(letter))
    expect_status(acc, WON + "ABBA", "a won game")
    session.click(window, NEW_GAME)
    expect_mask(acc, "----")
    session.click(window, STOP)
    expect_status(acc, WELCOME, "Stop")
    close_and_expect_exit(session, window, closer)
    for name, folder in (("HOME", session.env["HOME"]), ("working directory", session.workdir)):
        changed = changes(session.before[name], tree(folder))
        check(not changed, "the %s is as it was (%d entries; changed: %r)"
              % (name, len(session.before[name]), changed))


WIDE_WORD = "ANTICONSTITUTIONNELLEMENT"


def case_wide_word(session, acc, closer):
    """A word wider than the masked-word field stays on one line and scrolls: in the focused
    field End shows its end, Left goes back through it to its start, Right forward again, Home
    straight back; with Shift or Ctrl they do nothing, and no caret shows."""
    dashes = "-" * len(WIDE_WORD)
    window = start_game(session, acc, dashes)
    inside_field = field_inside(MASK)

    def view(state):
        """The field's inside, and where the caret is."""
        px = session.screenshot(window, state)
        inside_px = tuple(px(x, y) for x, y in inside_field)
        return inside_px, acc.controls()["mask"].queryText().caretOffset

    start, _ = view("wide-word-start")
    check(sum(1 for p in start if p != start[0]) > 0, "the field shows part of the word")
    session.click(window, MASK)
    wait_for(lambda: acc.focused() == "mask", "a click puts the focus on the word field")

    def key(*names):
        for n in names:
            session.xdotool("key", "--clearmodifiers", n)
        time.sleep(0.5)

    key("Home")
    home, caret = view("wide-word-home")
    check(caret == 0, "Home: the caret at the start (%d)" % caret)
    key(*["Right"] * 5)
    moved, caret = view("wide-word-right-5")
    check(caret == 5, "then Right five times: the caret after the fifth character (%d)" % caret)
    check(moved == home, "the field shows the same pixels: the start of the word, no caret drawn")
    key("End")
    end, caret = view("wide-word-end")
    check(caret == len(WIDE_WORD) and end != home,
          "End: the caret at the end (%d), the field scrolled" % caret)
    key("shift+Home", "ctrl+Left", "ctrl+Home", "Up", "Down")
    check(view("wide-word-end")[1] == len(WIDE_WORD), "Shift, Ctrl and Up or Down do nothing")
    key(*["Left"] * len(WIDE_WORD))
    check(view("wide-word-left") == (home, 0), "Left back to the start scrolls back")
    key(*["Right"] * len(WIDE_WORD))
    check(view("wide-word-right") == (end, len(WIDE_WORD)), "Right to the end scrolls again")
    key("KP_Home")
    check(view("wide-word-home")[1] == 0, "the keypad's Home does the same")
    check(acc.text("mask") == dashes and acc.text("status") == CHOOSE and acc.focused() == "mask",
          "the keys changed neither the texts nor the focus")
    close_and_expect_exit(session, window, closer)


# --- the same game in the settings players use ---

def contrast_pixels(px, rect, background):
    """How many pixels inside a field differ clearly from its background: its text's pixels."""
    return sum(1 for x, y in field_inside(rect)
               if max(abs(a - b) for a, b in zip(px(x, y), background)) > 96)


def status_readable(session, window, acc, state, background, what):
    px = screen_shows(session, window, state, {field_point(STATUS): background} if background
                      else {}, what)
    seen = px(*field_point(STATUS))
    count = contrast_pixels(px, STATUS, seen)
    check(count >= 30, "%s: the status text stands out from its background %r (%d pixels)"
          % (what, seen, count))


def case_dark_theme(session, acc, closer):
    """GTK_THEME=Adwaita:dark: the theme's light text stays where the game sets no colour, and
    turns black on the light colours the game sets."""
    window = start_window(session, acc)
    expect_status(acc, WELCOME, "at start")
    status_readable(session, window, acc, "dark-welcome", None, "the theme's own colours")
    session.click(window, NEW_GAME)
    expect_status(acc, CHOOSE, "a new game")
    status_readable(session, window, acc, "dark-game", WHITE, "white during a game")
    for letter in "BA":
        session.click(window, letter_rect(letter))
    expect_status(acc, WON + "ABBA", "a won game")
    status_readable(session, window, acc, "dark-won", GREEN, "green after a win")
    session.click(window, NEW_GAME)
    expect_mask(acc, "----")
    for letter in "CDEFGHI":
        session.click(window, letter_rect(letter))
    expect_status(acc, LOST + "ABBA", "a lost game")
    status_readable(session, window, acc, "dark-lost", RED, "red after a loss")
    close_and_expect_exit(session, window, closer)


def case_scale_2(session, acc, closer):
    """GDK_SCALE=2: every pixel of the layout becomes two by two, the pictures too, with no
    frame round the drawing area and no blur at its edges."""
    window = start_window(session, acc)
    g = session.geometry(window)
    check((g["WIDTH"], g["HEIGHT"]) == (2 * CLIENT[0], 2 * CLIENT[1]),
          "the window is %d by %d pixels (%r)" % (2 * CLIENT[0], 2 * CLIENT[1], g))
    session.click(window, tuple(2 * v for v in NEW_GAME))
    expect_mask(acc, "----")
    x0, y0, w, h = (2 * v for v in GALLOWS)
    edge = [(x, y0) for x in range(x0, x0 + w)] + [(x, y0 + h - 1) for x in range(x0, x0 + w)]
    edge += [(x0, y) for y in range(y0, y0 + h)] + [(x0 + w - 1, y) for y in range(y0, y0 + h)]
    outside = [(x0 - 1, y0 + h // 2), (x0 + w, y0 + h // 2), (x0 + w // 2, y0 + h)]
    session.click(window, tuple(2 * v for v in letter_rect("C")))
    px = screen_shows(session, window, "scale-2-stage-1", {(x0, y0): STAGES[1]["color"]},
                      "picture 1 shows")
    bad = [p for p in edge if px(*p) != STAGES[1]["color"]]
    check(not bad, "every pixel on the area's edge is the picture's (%r)" %
          [(p, px(*p)) for p in bad[:5]])
    check(all(px(*p) == WHITE for p in outside), "the window round the area is white")
    session.click(window, tuple(2 * v for v in letter_rect("D")))
    # Picture 2 is 100 by 50: 200 by 100 device pixels, cut sharply on picture 1.
    s2, s1 = STAGES[2]["color"], STAGES[1]["color"]
    screen_shows(session, window, "scale-2-stage-2",
                 {(x0, y0): s2, (x0 + 199, y0 + 99): s2, (x0 + 200, y0 + 99): s1,
                  (x0 + 199, y0 + 100): s1},
                 "picture 2 is drawn at twice its size, its pixels sharp")
    close_and_expect_exit(session, window, closer)


def case_large_text(session, acc, closer):
    """GDK_DPI_SCALE=1.5: the text grows, the controls keep their rectangles."""
    window = start_game(session, acc)
    c = acc.controls()
    for row in CONTROLS:
        check(acc.rect(c[row.key]) == row.rect,
              "%s stands at %r (%r)" % (row.key, row.rect, acc.rect(c[row.key])))
    session.click(window, letter_rect("C"))
    screen_shows(session, window, "large-text", {TOP_LEFT: STAGES[1]["color"],
                                                 inside(STATUS, 5, -2): WHITE},
                 "the status line's lower edge is not covered by the drawing area")
    close_and_expect_exit(session, window, closer)


def case_window_manager(session, acc, closer):
    """Under a real window manager (xfwm4, which honours the Motif hints): the frame offers what the Windows program's does,
    the size holds, and the frame is centred on the screen (at its edge, in a direction where the
    screen is smaller)."""
    window = start_window(session, acc)
    actions = wait_for(lambda: session.xprop("-id", window, "_NET_WM_ALLOWED_ACTIONS")
                       .split("=", 1)[-1] if "_NET_WM_ACTION" in session.xprop(
                           "-id", window, "_NET_WM_ALLOWED_ACTIONS") else None,
                       "the window manager lists the window's actions")
    check("_NET_WM_ACTION_CLOSE" in actions and "_NET_WM_ACTION_MOVE" in actions,
          "it can be moved and closed (%s)" % actions.strip())
    for action in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
        check("_NET_WM_ACTION_" + action not in actions, "no %s" % action.lower())
    extents = wait_for(lambda: session.xprop("-id", window, "_NET_FRAME_EXTENTS")
                       .split("=", 1)[-1] if "=" in session.xprop(
                           "-id", window, "_NET_FRAME_EXTENTS") else None,
                       "the frame's extents are known")
    left, right, top, bottom = (int(v) for v in extents.split(","))
    check(top > 0, "the window has a caption (frame %s)" % extents.strip())

    def outer():
        info = subprocess.run(["xwininfo", "-id", window], env=session.env, capture_output=True,
                              text=True, timeout=30).stdout
        v = {k.strip(): int(val) for k, val in (l.split(":", 1) for l in info.splitlines()
                                                if ":" in l and l.strip().split(":")[1].strip()
                                                .lstrip("-").isdigit())}
        return (v["Absolute upper-left X"] - left, v["Absolute upper-left Y"] - top,
                v["Width"] + left + right, v["Height"] + top + bottom, v["Width"], v["Height"])

    def placed():
        # Centred in each direction, or at the screen's top or left edge where it is larger.
        x, y, w, h, cw, ch = outer()
        return all(pos == 0 if size > screen else abs(2 * pos + size - screen) <= 1
                   for pos, size, screen in ((x, w, session.screen[0]), (y, h, session.screen[1]))
                   ) and outer()

    # The program moves the window once the window manager has told it the frame's size.
    x, y, w, h, cw, ch = wait_for(placed, "the frame is centred on the %d by %d screen, or at its "
                                  "edge where it is larger" % session.screen, timeout=10)
    check((cw, ch) == CLIENT, "the client area is %d by %d (%d by %d)" % (CLIENT + (cw, ch)))
    session.xdotool("windowsize", window, "600", "400")
    time.sleep(1)
    check(outer()[4:] == CLIENT, "the size holds after a resize request (%r)" % (outer(),))
    session.click(window, NEW_GAME)
    expect_mask(acc, "----")
    session.screenshot(window, session.case.replace("_", "-"), frame=True)
    close_and_expect_exit(session, window, closer)


def error_box_case(text, state):
    def run(session, acc, closer):
        box = wait_for(lambda: session.find_window(BOX_TITLE), "a window titled %s appears" % BOX_TITLE)
        frame = wait_for(lambda: acc.frame(BOX_TITLE), "AT-SPI sees the box %s" % BOX_TITLE)
        roles = acc.pyatspi
        labels = [a.name for a in descendants(frame) if a.getRole() == roles.ROLE_LABEL]
        check(text in labels, "the box says %r (%r)" % (text, labels))
        pictures = (roles.ROLE_ICON, roles.ROLE_IMAGE)
        check(not [a for a in descendants(frame) if a.getRole() in pictures],
              "the box shows no icon")
        buttons = [a for a in descendants(frame) if a.getRole() == roles.ROLE_PUSH_BUTTON]
        check([b.name for b in buttons] == ["OK"], "the box has one button, OK")
        check(session.find_window(CAPTION) is None, "no main window is open behind the box")
        session.screenshot(box, state)
        box_rect = acc.rect(buttons[0])
        session.click(box, box_rect)
        check(session.exit_code() == 0, "after OK the program ends with exit code 0")
        check(session.find_window(CAPTION) is None, "the main window never opened")
    return run


def case_installed(session, acc, closer):
    """Plays with the installed word list and pictures until a game is won: each guess is the
    best one the dictionary allows, so nearly every game is won; a lost one is played again."""
    words = dictionary.read_words(os.path.join(session.workdir, "dico.txt"))
    check(len(words) > 0, "the installed dico.txt holds %d words" % len(words))
    window = start_window(session, acc)
    for game in range(1, 4):
        session.click(window, NEW_GAME)
        expect_status(acc, CHOOSE, "game %d" % game)
        wait_for(lambda: acc.showing("mask"), "the masked word shows")
        tried = set()
        while acc.text("status") == CHOOSE:
            mask = acc.text("mask")
            letter = dictionary.next_letter(words, mask, tried)
            tried.add(letter)
            session.click(window, letter_rect(letter))
            wait_for(lambda: acc.text("status") != CHOOSE or not acc.controls()[letter]
                     .getState().contains(acc.pyatspi.STATE_SENSITIVE), "%s is played" % letter)
            found = [c for c in tried if c in acc.text("mask")]
            if acc.text("status") == CHOOSE and found and len(found) < len(tried):
                # A game in progress, letters found and wrong guesses drawn: the last one kept.
                session.screenshot(window, "installed-game")
        status = acc.text("status")
        print("game %d: %s after %d letters" % (game, status, len(tried)))
        if status.startswith(WON):
            check(status[len(WON):] in words, "the word won is one of the installed list")
            break
        check(status.startswith(LOST), "a game ends won or lost (%r)" % status)
    else:
        raise Failure("no game won in three")
    screen_shows(session, window, "installed-won", {field_point(STATUS): GREEN},
                 "a won game with the installed files shows a green status line")
    close_and_expect_exit(session, window, closer)


def case_long_word(session, acc, closer):
    """A word of 70,000 letters with a NUL among them: both fields show its first 4,000
    characters and an ellipsis (GTK's entry alone would keep 65,534 bytes), the NUL as U+FFFD."""
    window = start_game(session, acc, "-" * 4000 + "\u2026")
    for letter in "QWXYKJV":
        session.click(window, letter_rect(letter))
    expect_status(acc, LOST + "AB\ufffdCD" + "E" * 3995 + "\u2026", "a lost game")
    close_and_expect_exit(session, window, closer)


def desktop_entry(path):
    """The command (Exec=, without field codes) and working directory (Path=) of an entry."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                k, v = line.split("=", 1)
                keys[k.strip()] = v.strip()
    command = [a for a in shlex.split(keys["Exec"]) if not (len(a) == 2 and a[0] == "%")]
    return command, keys["Path"]


# Each case: the words, the files left out, the run, and the settings of its session.
CASES = {
    "layout": (["ABBA"], (), case_layout),
    "win": (["ABBA"], (), case_win),
    "lose": (["ABBA"], (), case_lose),
    "long_word": (["AB\0CD" + "E" * 69995], (), case_long_word),
    "keyboard": (["ABBA"], (), case_keyboard),
    "wide_word": ([WIDE_WORD], (), case_wide_word),
    "writes_nothing": (["ABBA"], (), case_writes_nothing, {"HOME": PRIVATE_HOME}),
    # Without the dictionary the pictures are not even looked for: none is there.
    "no_dictionary": ([], ["dico.txt"] + ["%02d.png" % k for k in range(1, 8)],
                      error_box_case(NO_DICTIONARY, "no-dictionary")),
    "no_picture": (["ABBA"], ["04.png"], error_box_case(NO_PICTURES, "no-picture")),
    "dark_theme": (["ABBA"], (), case_dark_theme, {"GTK_THEME": "Adwaita:dark"}),
    "scale_2": (["ABBA"], (), case_scale_2, {"GDK_SCALE": "2"}),
    "large_text": (["ABBA"], (), case_large_text, {"GDK_DPI_SCALE": "1.5"}),
    "window_manager": (["ABBA"], (), case_window_manager, {}, True),
    # Screens narrower or lower than the window with its frame.
    "narrow_screen": (["ABBA"], (), case_window_manager, {}, True, (300, 600)),
    "low_screen": (["ABBA"], (), case_window_manager, {}, True, (600, 200)),
    # The files of the working directory named by the desktop entry, as installed.
    "installed": (None, (), case_installed),
}


def main(cases=CASES, session_class=Session, access_class=Access, closer_needed=True):
    """Runs one case of `cases` with a session and an accessibility reader of the given kinds
    (the X11 ones here; the Wayland test brings its own)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", required=True, choices=sorted(cases))
    start = parser.add_mutually_exclusive_group(required=True)
    start.add_argument("--program", help="the program, started in a fixture folder")
    start.add_argument("--desktop-entry", help="an installed entry: its Exec= in its Path=")
    parser.add_argument("--closer", required=closer_needed)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    entry = cases[args.case]
    words, missing, run, env, window_manager, screen = entry + ({}, False, SCREEN)[len(entry) - 3:]
    if (words is None) != (args.desktop_entry is not None):
        parser.error("the case %s %s --desktop-entry" % (args.case, "needs" if words is None
                                                          else "does not take"))
    os.makedirs(args.shots, exist_ok=True)
    if args.desktop_entry:
        command, workdir = desktop_entry(args.desktop_entry)
        fixture = None
        print("starting %s in %s (from %s)" % (shlex.join(command), workdir, args.desktop_entry))
    else:
        command = [os.path.abspath(args.program)]
        workdir = fixture = tempfile.mkdtemp(prefix="gribanol-e2e-")
        make_fixture(workdir, words, missing)
    session = session_class(command, workdir, args.shots, args.case, env, window_manager, screen)
    try:
        session.start()
        session.access = access_class(session)
        run(session, session.access, args.closer and os.path.abspath(args.closer))
    except Failure as e:
        print("FAILED:", e)
        return 1
    finally:
        session.close()
        if fixture:
            shutil.rmtree(fixture, ignore_errors=True)
    print("passed:", args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
