#!/usr/bin/python3
# orca_e2e.py: plays the GTK program with the keyboard only while Orca reads it, and checks what
# Orca says, step by step.
#
# Every run has its own Xvfb, window manager, D-Bus session and accessibility bus (from
# gtk_e2e.py), a private HOME, the French locale compiled into a folder of its own, and its own
# speech-dispatcher, whose only output module writes each utterance to a transcript file
# instead of playing it (libao's null driver stands for the sound card). Orca allows one Orca
# per user: each runs in a PID namespace of its own, and CTest runs the cases one at a time.
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "gtk"))
sys.path.insert(0, os.path.dirname(HERE))
import gtk_e2e  # noqa: E402
from game_facts import (BOX_TITLE, CAPTION, CONTROL, LOST, NO_DICTIONARY,  # noqa: E402
                        NO_PICTURES, WELCOME, WON, Failure, stage_name, wait_for)

# How long after a key what it causes must be heard; what comes with no key (the window, a box
# at start-up) is timed from the game's start, which a sanitized build under load makes slow.
WITHIN = 1.0
START_WITHIN = 10.0

SPEECHD_CONF = """\
AudioOutputMethod "libao"
AddModule "transcript" "sd_generic" "transcript.conf"
DefaultModule transcript
LanguageDefaultModule "fr" "transcript"
DefaultLanguage "fr"
"""

# Each utterance becomes one line of the transcript, then espeak-ng speaks it into nothing.
MODULE_CONF = """\
GenericExecuteSynth "printf '%%s\\\\n' \\'$DATA\\' >> %s; printf %%s \\'$DATA\\' | espeak-ng -v $LANGUAGE --stdin -w /dev/null"
GenericCmdDependency "espeak-ng"
GenericLanguage "fr" "fr" "utf-8"
AddVoice "fr" "MALE1" "fr"
"""


class Part(str):
    """A text expected anywhere in one of Orca's lines."""


class Transcript:
    """The lines speech-dispatcher has spoken, read as they come."""

    def __init__(self, path):
        self.path = path
        self.read = 0  # lines already matched

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except FileNotFoundError:
            return []

    @staticmethod
    def says(line, text, whole):
        """Whether the line is `text` (`whole`; Orca 48 ends a message with a full stop), or
        else is Orca's presentation of something named `text`: the name first, then what Orca's
        release adds (role, state, a full stop)."""
        line = line.strip()
        if whole:
            return line in (text, text + ".")
        if isinstance(text, Part):
            return text in line
        return line == text or (line.startswith(text) and not line[len(text)].isalnum())

    def hear(self, text, since, what, within=WITHIN, whole=False, same_line=False):
        """Waits until a line after those already matched holds `text` (is `text`, if
        `whole`), at most `within` seconds after `since`; returns that line and how long after
        `since` it came."""
        # With `same_line`, the line matched last may hold this text too: some releases of Orca
        # say a box's title and text in one line.
        first = max(0, self.read - 1) if same_line else self.read
        while True:
            lines = self.lines()
            for i in range(first, len(lines)):
                if Transcript.says(lines[i], text, whole):
                    late = time.monotonic() - since
                    self.read = i + 1
                    if late > within:
                        raise Failure("%s: %r heard %.2f s after the key" % (what, text, late))
                    return lines[i], late
            if time.monotonic() - since > within:
                raise Failure("%s: %r not heard within %.1f s; heard since: %r"
                              % (what, text, within, lines[self.read:]))
            time.sleep(0.02)


class OrcaSession(gtk_e2e.Session):
    """gtk_e2e's session, with speech-dispatcher and Orca started before the game."""

    def __init__(self, command, workdir, case, root):
        self.root = root
        home = os.path.join(root, "home")
        os.makedirs(home)
        env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
               "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
               "XDG_CACHE_HOME": os.path.join(home, ".cache"),
               "LANG": "fr_FR.UTF-8", "LANGUAGE": "fr", "LC_ALL": "fr_FR.UTF-8",
               "LOCPATH": os.path.join(root, "locale"),
               "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(root, "speechd.sock")}
        super().__init__(command, workdir, root, case, env, window_manager=True)
        self.transcript = Transcript(os.path.join(root, "transcript.txt"))

    def prepare(self):
        os.makedirs(self.env["LOCPATH"])
        subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8",
                        os.path.join(self.env["LOCPATH"], "fr_FR.UTF-8")], check=True,
                       timeout=120, stdout=subprocess.DEVNULL)
        with open(os.path.join(self.env["HOME"], ".libao"), "w") as f:
            f.write("default_driver=null\n")
        conf = os.path.join(self.root, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        with open(os.path.join(conf, "modules", "transcript.conf"), "w") as f:
            f.write(MODULE_CONF % self.transcript.path)

    def before_game(self):
        self.start_reader()

    def start_reader(self):
        logs = os.path.join(self.root, "logs")
        os.makedirs(logs)
        super().spawn(["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket",
                       "-S", os.path.join(self.root, "speechd.sock"),
                       "-C", os.path.join(self.root, "speechd"), "-L", logs],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Orca refuses to start while another Orca of this user runs anywhere on the machine
        # (it looks for one in /proc): in a PID namespace of its own, with its own /proc, it
        # sees only itself. Root makes one as it is (a user namespace cannot be made inside a
        # chroot, where the Debian 13 stage runs); another user needs a user namespace for it.
        user = [] if os.geteuid() == 0 else ["--user", "--map-current-user"]
        super().spawn(["unshare", *user, "--pid", "--fork", "--mount-proc", "--kill-child",
                       "orca", "--debug-file", os.path.join(logs, "orca.log")],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Orca speaks as it starts, before it listens to every event: the game starts once the
        # accessibility registry has Orca's listener of window activations, without which a box
        # at start-up goes unsaid.
        self.transcript.hear(Part(""), time.monotonic(), "Orca starts", within=60)
        wait_for(self.orca_listens, "Orca listens to window activations", timeout=30)
        self.started = time.monotonic()

    def registry_call(self, path, interface, method):
        from gi.repository import Gio
        return self.a11y.call_sync("org.a11y.atspi.Registry", path, interface, method, None,
                                   None, Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]

    def applications(self):
        """The bus names of the applications the accessibility registry knows."""
        return [name for name, _ in self.registry_call("/org/a11y/atspi/accessible/root",
                                                       "org.a11y.atspi.Accessible",
                                                       "GetChildren")]

    def orca_listens(self):
        from gi.repository import Gio
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                 Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        if not hasattr(self, "a11y"):
            session = Gio.DBusConnection.new_for_address_sync(
                self.env["DBUS_SESSION_BUS_ADDRESS"], flags, None, None)
            address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                        "GetAddress", None, None, Gio.DBusCallFlags.NONE, 5000,
                                        None).unpack()[0]
            self.a11y = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        events = self.registry_call("/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                                    "GetRegisteredEvents")
        return any(event.lower().startswith("window:activate") for _, event in events)


class Player:
    """Keys for the game, and what Orca must say after each."""

    def __init__(self, session):
        self.session = session
        self.heard = []  # (what, line, seconds after the key)

    def press(self, key, *expected, what):
        """Presses `key` and checks that each expected text follows, in this order, within
        WITHIN seconds of the key. A text in a list is a whole utterance, the game's own; a plain
        one is the name that begins one of Orca's (the role words after it are Orca's own and
        change between its releases)."""
        since, within = time.monotonic(), WITHIN
        if key:
            self.session.xdotool("key", "--clearmodifiers", key)
        else:
            since, within = self.session.started, START_WITHIN
        for n, text in enumerate(expected):
            whole = isinstance(text, list)
            line, late = self.session.transcript.hear(text[0] if whole else text, since, what,
                                                      within, whole,
                                                      n > 0 and isinstance(text, Part))
            self.heard.append((what, line, late))

    def report(self):
        for what, line, late in self.heard:
            print("heard %.2f s after the key (%s): %s" % (late, what, line))


# What Orca says of the controls the player goes to: a button's label, a field's name.
NEW_GAME_LABEL, STOP_LABEL = CONTROL["new_game"].text, CONTROL["stop"].text
STATUS_NAME = CONTROL["status"].name


def start_game(player):
    # No key: the window's caption and its first control, once the game is up.
    player.press(None, CAPTION, NEW_GAME_LABEL, what="the start")


def case_win(player):
    """A game won with one wrong guess, then the close box (Alt+F4)."""
    start_game(player)
    player.press("space", STATUS_NAME, ["----"], what="the first game")
    player.press("Tab", "A", what="Tab to the letters")
    player.press("space", ["-A--"], what="a right guess (A)")
    player.press("space", ["-A--, " + stage_name(1)], what="a wrong guess (B)")
    player.press("space", ["CA--"], what="a right guess (C)")
    player.press("space", ["CAD-"], what="a right guess (D)")
    player.press("space", [WON + "CADE"], what="the win (E)")
    # The window manager closes the window and the game ends at once, leaving Orca nothing of
    # its own to say: whether Orca still echoes F4 depends on whether the window is gone first.
    since = time.monotonic()
    player.session.xdotool("key", "--clearmodifiers", "alt+F4")
    code = player.session.exit_code(timeout=10)
    ended = time.monotonic() - since
    if code != 0 or ended > WITHIN:
        raise Failure("the close box: the game ended with %s, %.2f s after the key" % (code, ended))
    player.heard.append(("the close box", "(the game ended with 0)", ended))
    time.sleep(0.5)
    after = player.session.transcript.lines()[player.session.transcript.read:]
    game_words = [WON, LOST] + [stage_name(k) for k in range(1, 8)]
    said = [line for line in after if "-" in line or any(w in line for w in game_words)]
    if said:
        raise Failure("the close box: the game's words heard after it: %r" % said)


def case_loss(player):
    """A game lost by seven wrong guesses, then a new game stopped."""
    start_game(player)
    player.press("space", ["---"], what="the first game")
    player.press("Tab", "A", what="Tab to the letters")
    for k, letter in enumerate("ABCDEF", 1):
        player.press("space", ["---, " + stage_name(k)], what="wrong guess %d (%s)" % (k, letter))
    player.press("space", [LOST + "ZOU"], what="the loss (G)")
    # From H back to Nouvelle partie: G to A, the status line, then Nouvelle partie (the
    # disabled Stop is passed over).
    for name in "GFEDCBA":
        player.press("shift+Tab", name, what="Shift+Tab")
    player.press("shift+Tab", STATUS_NAME, what="Shift+Tab")
    player.press("shift+Tab", NEW_GAME_LABEL, what="Shift+Tab")
    player.press("space", ["---"], what="a second game")
    player.press("shift+Tab", STOP_LABEL, what="Shift+Tab to Stop")
    player.press("space", [WELCOME], what="Stop")


def error_box_case(text):
    def run(player):
        # No key: the box comes up by itself; Return closes it and the game ends.
        # Orca names the box's role before its title ("alerte Erreur").
        player.press(None, Part(BOX_TITLE), Part(text), what="the box at start-up")
        player.press("Return", what="Return on the box")
        if player.session.exit_code(timeout=10) != 0:
            raise Failure("the game did not end with 0 after its box")
    return run


CASES = {
    "win": (["CADE"], (), case_win),
    "loss": (["ZOU"], (), case_loss),
    "no_dictionary": ([], ["dico.txt"], error_box_case(NO_DICTIONARY)),
    "no_picture": (["ZOU"], ["04.png"], error_box_case(NO_PICTURES)),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    words, missing, run = CASES[args.case]
    root = tempfile.mkdtemp(prefix="gribanol-orca-")
    workdir = os.path.join(root, "game")
    os.makedirs(workdir)
    gtk_e2e.make_fixture(workdir, words, missing)
    session = OrcaSession([os.path.abspath(args.program)], workdir, args.case, root)
    player = Player(session)
    failed = False
    try:
        session.prepare()
        session.start()
        run(player)
    except Failure as e:
        print("FAILED:", e)
        game = getattr(session, "game", None)
        print("the game %s; its window %s" % (
            "not started" if game is None else
            "runs" if game.poll() is None else "ended with %s" % game.poll(),
            "shows" if session.find_window(CAPTION) else "does not show"))
        try:
            print("applications on the accessibility bus:", session.applications())
        except Exception as why:  # noqa: BLE001 - only a diagnostic
            print("applications on the accessibility bus: unknown (%s)" % why)
        failed = True
        return 1
    finally:
        session.close()
        player.report()
        print("transcript:\n" + "\n".join(session.transcript.lines()))
        if failed:
            # Orca's debug log and speech-dispatcher's, for finding out why.
            print("logs kept in", os.path.join(root, "logs"))
        else:
            shutil.rmtree(root, ignore_errors=True)
    print("passed:", args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
