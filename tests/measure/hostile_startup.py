#!/usr/bin/env python3
"""hostile_startup.py: starts the game once in each folder that make_hostile_folders wrote, the
way a player would, and tells for each how long start-up took until the window or the "Erreur"
box showed, how far the process's peak memory rose above that of the folder "good_files"
(the toolkit's own share), and its exit code. A folder passes when the outcome is one its
"expect" file allows, the box or window came within 5 s, the rise stayed within the folder's
bytes and 64 MB, and the exit code is 0.

  hostile_startup.py --program PROGRAM --closer CLOSE_WINDOW [--wine] FOLDERS

Needs an X display (DISPLAY; Xvfb does) and, with --wine, a Wine prefix. The window or box is
closed the way a window manager's close box does (tests/e2e/gtk/close_window.cpp). Not a test
of the suite: run it by hand, on a Release build, for the figures.
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
from game_facts import BOX_TITLE, CAPTION  # noqa: E402
SECONDS = 5.0
MEMORY = 64_000_000


def visible(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                          "^%s$" % title.replace("!", "\\!")],
                         capture_output=True, text=True, timeout=30).stdout.split()
    return out[0] if out else None


def wait4(pid, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        got, status, usage = os.wait4(pid, os.WNOHANG)
        if got == pid:
            return os.waitstatus_to_exitcode(status), usage.ru_maxrss * 1024
        time.sleep(0.02)
    return None, None


def run(program, closer, wine, folder):
    command = (["wine", program] if wine else [program])
    start = time.monotonic()
    game = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    shown, window = "nothing", None
    while time.monotonic() - start < 30 and game.poll() is None:
        for title, what in ((CAPTION, "plays"), (BOX_TITLE, "box")):
            window = visible(title)
            if window:
                shown = what
                break
        if window:
            break
        time.sleep(0.02)
    seconds = time.monotonic() - start
    if window:
        time.sleep(0.2)  # let it settle before it is asked to close
        subprocess.run([closer, window], timeout=30)
    code, peak = wait4(game.pid, 30)
    if code is None:
        os.killpg(game.pid, 9)
        code, peak = wait4(game.pid, 10)
        shown += ", did not end"
    return shown, seconds, code, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--closer", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("folders")
    args = parser.parse_args()
    failed = 0
    program = os.path.abspath(args.program)
    baseline = run(program, args.closer, args.wine, os.path.join(args.folders, "good_files"))[3] or 0
    print("peak memory with good files: %.1f MB" % (baseline / 1e6))
    print("| folder | allowed | shown | start-up | memory rise | folder | exit | verdict |")
    print("|---|---|---|---|---|---|---|---|")
    for name in sorted(os.listdir(args.folders)):
        folder = os.path.join(args.folders, name)
        with open(os.path.join(folder, "expect")) as f:
            expect = f.read().strip()
        size = sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
        shown, seconds, code, peak = run(program, args.closer, args.wine, folder)
        allowed = ("plays" in expect and shown == "plays") or ("box" in expect and shown == "box")
        rise = (peak or 0) - baseline
        ok = allowed and seconds < SECONDS and code == 0 and peak is not None and rise <= size + MEMORY
        failed += not ok
        print("| %s | %s | %s | %.2f s | %.1f MB | %.1f MB | %s | %s |" % (
            name, expect, shown, seconds, rise / 1e6, size / 1e6, code, "ok" if ok else "FAILED"))
        sys.stdout.flush()
    print("%d folders, %d failed" % (len(os.listdir(args.folders)), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
