#!/usr/bin/python3
# wayland_e2e.py: plays the real GTK program on Wayland, under weston's headless backend.
#
# The cases of the X11 test (tests/e2e/gtk/gtk_e2e.py) run here unchanged where they need
# nothing of X11: the session below starts weston instead of Xvfb, presses buttons through
# their AT-SPI actions (weston's headless backend has no seat, so no pointer or key can be
# sent), and reads the screen through weston's screenshooter. On Wayland GTK draws the title bar
# itself and the compositor places the window, so the window's own case checks those instead of
# the X11 frame and centring.
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "gtk"))
sys.path.insert(0, os.path.dirname(here))
import gtk_e2e  # noqa: E402  (which puts tests/support/ on the path)
import pictures  # noqa: E402
from gtk_e2e import (Access, Session, check_start_layout, close_and_expect_exit,  # noqa: E402
                     descendants, start_window)
from game_facts import (CAPTION, CLIENT, NO_DICTIONARY, NO_PICTURES, WELCOME,  # noqa: E402
                        Failure, check, letter_rect, wait_for)

OUTPUT = (800, 600)
# The headless backend has no seat, so the window never has the keyboard: GTK draws it as a
# window in the background, whose fields' base colour in Adwaita is #fcfcfc where the game sets
# none.
BACKDROP_FIELD = (252, 252, 252)
# The desktop's colour: no window pixel has it, and the window's shadow over it keeps its hue
# (as much red as blue, no green).
BACKGROUND = (255, 0, 255)
WESTON_INI = """[core]
idle-time=0
[shell]
background-image=
background-color=0xffff00ff
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
"""


def desktop_like(rgb):
    """The desktop, or the window's shadow or outline drawn over it."""
    r, g, b = rgb
    return g < 8 and abs(r - b) < 8 and r > 40


class WaylandSession(Session):
    """weston (headless), a D-Bus session, the accessibility bus and the program on Wayland."""

    def __init__(self, *args, **kw):
        super().__init__(*args, **kw)
        self.env.pop("DISPLAY", None)  # no way back to X11
        self.env["GDK_BACKEND"] = "wayland"

    def start_display(self):
        runtime = self.env["XDG_RUNTIME_DIR"]
        config = os.path.join(runtime, "weston.ini")
        with open(config, "w") as f:
            f.write(WESTON_INI)
        # The CPU renderer, whose screen the screenshooter can read (weston 12 and later name
        # it with --renderer, and the backend without its file name); --debug lets the
        # screenshooter in.
        usage = subprocess.run(["weston", "--help"], capture_output=True, text=True,
                               timeout=30).stdout
        if "--renderer" in usage:
            backend = ["--backend=headless", "--renderer=pixman"]
        else:
            backend = ["--backend=headless-backend.so", "--use-pixman"]
        self.spawn(["weston", *backend, "--socket=gribanol", "--width=%d" % OUTPUT[0],
                    "--height=%d" % OUTPUT[1], "--config=" + config, "--debug"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["WAYLAND_DISPLAY"] = "gribanol"
        wait_for(lambda: os.path.exists(os.path.join(runtime, "gribanol")), "weston runs")
        wait_for(lambda: self.shoot() is not None, "weston's screen can be read")

    # --- windows, by their title, through the accessibility interface ---

    def find_window(self, name):
        return name if self.access.frame(name) is not None else None

    def click(self, window, rect):
        """Presses the button of `window` that stands at `rect` (client pixels)."""
        frame = self.access.frame(window)
        for acc in descendants(self.access.client(frame)) if frame else ():
            if acc.getRole() == self.access.pyatspi.ROLE_PUSH_BUTTON and \
                    self.access.rect(acc) == rect:
                acc.queryAction().doAction(0)
                return
        raise Failure("no button of %r stands at %r" % (window, rect))

    def close_window(self, window, closer):
        """Presses the close box of the title bar GTK draws."""
        buttons = self.access.title_buttons(window)
        check("Close" in buttons, "the title bar has a close box (%r)" % sorted(buttons))
        buttons["Close"].queryAction().doAction(0)

    # --- the screen ---

    def shoot(self):
        """The whole output's RGB bytes, row by row from the top, or None if it cannot be read."""
        folder = tempfile.mkdtemp(prefix="gribanol-shot-", dir=self.env["XDG_RUNTIME_DIR"])
        try:
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            names = [n for n in os.listdir(folder) if n.endswith(".png")]
            if not names:
                return None
            path = os.path.join(folder, names[0])
            with open(path, "rb") as f:
                shot = pictures.read_png(f.read())
            self.last_shot = path + ".kept"
            shutil.copy(path, self.last_shot)
            return shot.rgb if (shot.width, shot.height) == OUTPUT else None
        finally:
            for n in os.listdir(folder):
                if not n.endswith(".kept"):
                    os.remove(os.path.join(folder, n))

    def window_box(self, raw):
        """The box of the output's pixels that are not the desktop or a shadow over it."""
        w, h = OUTPUT
        xs, ys = [], []
        for y in range(h):
            row = raw[y * w * 3:(y + 1) * w * 3]
            cols = [x for x in range(w) if not desktop_like(tuple(row[x * 3:x * 3 + 3]))]
            if cols:
                xs += (cols[0], cols[-1])
                ys.append(y)
        if not ys:
            return None
        return (min(xs), ys[0], max(xs) - min(xs) + 1, ys[-1] - ys[0] + 1)

    def screenshot(self, window, state, frame=False):
        """Saves the output and returns a reader of `window`'s client pixels: the window is
        found on the output as the box of what is not the desktop, and its client area within
        it from what the accessibility interface says of its parts."""
        raw = self.shoot()
        if raw is None:
            raise Failure("weston's screenshooter wrote no picture of the output")
        shutil.move(self.last_shot, os.path.join(self.shots, "wayland-%s.png" % state))
        box = self.window_box(raw)
        if box is None:
            raise Failure("no window shows on the output")
        parts = self.access.parts(window)
        left = min(p[0] for p in parts)
        top = min(p[1] for p in parts)
        client = self.access.extents(self.access.client(self.access.frame(window)))
        self.frame_box, self.frame_parts = box, parts
        dx, dy = box[0] - left + client[0], box[1] - top + client[1]
        width = OUTPUT[0]
        return lambda x, y: tuple(raw[((y + dy) * width + x + dx) * 3:
                                      ((y + dy) * width + x + dx) * 3 + 3])


class WaylandAccess(Access):
    """The program as a screen reader sees it on Wayland: each window holds the title bar GTK
    draws and, beside it, what the program draws; places are given from the latter's corner."""

    def extents(self, acc):
        box = acc.queryComponent().getExtents(self.pyatspi.WINDOW_COORDS)
        return (box.x, box.y, box.width, box.height)

    def children(self, acc):
        return [c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c]

    def title_bar(self, frame):
        for child in self.children(frame):
            if any(a.getRole() == self.pyatspi.ROLE_LABEL and a.name == frame.name
                   for a in descendants(child)):
                return child
        return None

    def client(self, frame):
        bar = self.title_bar(frame)
        rest = [c for c in self.children(frame) if bar is None or c != bar]
        return rest[0] if rest else frame

    def parts(self, window):
        """The title bar's and the client's boxes, in the window's surface."""
        frame = self.frame(window)
        return [self.extents(c) for c in self.children(frame)]

    def title_buttons(self, window):
        bar = self.title_bar(self.frame(window))
        return {a.name: a for a in descendants(bar) if a.getRole() == self.pyatspi.ROLE_PUSH_BUTTON
                } if bar else {}

    def rect(self, acc):
        frame = acc
        while frame is not None and frame.getRole() not in self.window_roles:
            frame = frame.parent
        x, y, w, h = self.extents(acc)
        cx, cy = self.extents(self.client(frame))[:2] if frame is not None else (0, 0)
        return (x - cx, y - cy, w, h)


def case_window(session, acc, closer):
    """The window as the compositor shows it: GTK's title bar with the caption and a close box
    and nothing else, the client area below it, the whole window on the output;
    the start-up layout of the X11 window."""
    window = start_window(session, acc)
    frame = acc.frame(CAPTION)
    bar = acc.title_bar(frame)
    check(bar is not None, "GTK draws a title bar that shows the caption")
    buttons = acc.title_buttons(CAPTION)
    check(sorted(buttons) == ["Close"], "its one button is the close box (%r)" % sorted(buttons))
    client = acc.extents(acc.client(frame))
    check(client[2:] == CLIENT, "the client area is %d by %d (%r)" % (CLIENT + (client,)))
    title = acc.extents(bar)
    check(title[2] == CLIENT[0] and title[1] + title[3] == client[1],
          "the title bar is as wide as the client area, just above it (%r)" % (title,))
    check_start_layout(session, window, acc, BACKDROP_FIELD)
    x, y, w, h = session.frame_box
    check((w, h) == (CLIENT[0], title[3] + CLIENT[1]),
          "on the output the window is %d by %d (%r)" % (CLIENT[0], title[3] + CLIENT[1],
                                                        session.frame_box))
    check(x >= 0 and y >= 0 and x + w <= OUTPUT[0] and y + h <= OUTPUT[1],
          "the compositor placed the whole window on the output (%r)" % (session.frame_box,))
    session.click(window, letter_rect("A"))
    time.sleep(0.5)
    check(acc.text("status") == WELCOME and not acc.showing("mask"),
          "a letter before any game changes nothing")
    close_and_expect_exit(session, window, closer)


CASES = {
    "window": (["ABBA"], (), case_window),
    "win": (["ABBA"], (), gtk_e2e.case_win),
    "lose": (["ABBA"], (), gtk_e2e.case_lose),
    "no_dictionary": ([], ["dico.txt"] + ["%02d.png" % k for k in range(1, 8)],
                      gtk_e2e.error_box_case(NO_DICTIONARY, "no-dictionary")),
    "no_picture": (["ABBA"], ["04.png"], gtk_e2e.error_box_case(NO_PICTURES, "no-picture")),
    "writes_nothing": (["ABBA"], (), gtk_e2e.case_writes_nothing, {"HOME": gtk_e2e.PRIVATE_HOME}),
}


if __name__ == "__main__":
    sys.exit(gtk_e2e.main(CASES, WaylandSession, WaylandAccess, closer_needed=False))
