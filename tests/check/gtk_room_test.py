#!/usr/bin/env python3
"""gtk_room_test.py: gribanol-dico measures words against as many pixels as the GTK game's
masked-word field really gives its text (gtk_field_room.cpp, the game's window under Xvfb).

    gtk_room_test.py CHECKER FIELD_ROOM WORD_LIST
"""
import os
import re
import subprocess
import sys


def main():
    checker, probe, words = sys.argv[1:4]
    report = subprocess.run([checker, words], stdout=subprocess.PIPE, timeout=120).stdout.decode()
    claimed = re.search(r'le champ du mot montre (\d+) pixels', report)
    # An Xvfb of its own, on the display number it picks itself.
    r, w = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', '1024x768x24',
                             '-nolisten', 'tcp'], pass_fds=(w,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(w)
    try:
        display = os.read(r, 64).decode().strip()
        os.close(r)
        # GTK keeps its caches to the end of the process, as in the game's end-to-end tests.
        env = dict(os.environ, GDK_BACKEND='x11', DISPLAY=':' + display)
        env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS'), 'detect_leaks=0']))
        laid_out = subprocess.run([probe], stdout=subprocess.PIPE, env=env, timeout=120)
    finally:
        xvfb.terminate()
        xvfb.wait()
    if not claimed or laid_out.returncode != 0:
        print(f'checker said {report!r}; the probe ended with {laid_out.returncode}')
        return 1
    room = int(laid_out.stdout.decode().strip())
    print(f'gribanol-dico: {claimed.group(1)} px; the GTK field lays out {room} px of text')
    return 0 if int(claimed.group(1)) == room else 1


if __name__ == '__main__':
    sys.exit(main())
