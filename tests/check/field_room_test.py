#!/usr/bin/env python3
"""field_room_test.py: the room gribanol-dico gives this platform's masked-word field is as
many pixels as the game's field really gives its text: a probe opens the game's own window on
the game's toolkit and prints the width of the field's text area (gtk_field_room.cpp, under an
Xvfb of its own; win32_field_room.cpp, under the Wine session of the Windows stage). The checker
names the room of every platform on every platform; each stage holds its own platform's.

    field_room_test.py --checker EXE --probe EXE --words DICO.TXT --platform gtk|windows
                       [--emulator wine] [--xvfb]
"""
import argparse
import os
import re
import subprocess
import sys


# How the checker's report names each platform's field.
WHERE = {'gtk': 'sous Linux (GTK)', 'windows': 'sous Windows'}


def probe_room(command, xvfb):
    env = dict(os.environ)
    # The toolkit's libraries keep their caches to the end of the process, as in the game's
    # end-to-end tests.
    env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS'), 'detect_leaks=0']))
    if not xvfb:
        return subprocess.run(command, stdout=subprocess.PIPE, env=env, timeout=120)
    # An Xvfb of its own, on the display number it picks itself.
    r, w = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', '1024x768x24',
                               '-nolisten', 'tcp'], pass_fds=(w,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(w)
    try:
        # Up to the end of the line: Xvfb writes the number and its newline apart, and ends
        # itself when the pipe is closed between the two.
        with os.fdopen(r) as f:
            display = f.readline().strip()
        env.update(GDK_BACKEND='x11', DISPLAY=':' + display)
        return subprocess.run(command, stdout=subprocess.PIPE, env=env, timeout=120)
    finally:
        server.terminate()
        server.wait()


def main():
    parser = argparse.ArgumentParser()
    for name in ('--checker', '--probe', '--words'):
        parser.add_argument(name, required=True)
    parser.add_argument('--platform', required=True, choices=sorted(WHERE))
    parser.add_argument('--emulator', default='')
    parser.add_argument('--xvfb', action='store_true')
    a = parser.parse_args()
    emulator = [a.emulator] if a.emulator else []
    report = subprocess.run(emulator + [a.checker, a.words], stdout=subprocess.PIPE,
                            timeout=120).stdout.decode()
    claimed = re.search(r'le champ du mot montre .*?(\d+)(?: pixels)? ' + re.escape(WHERE[a.platform]),
                        report)
    laid_out = probe_room(emulator + [a.probe], a.xvfb)
    if not claimed or laid_out.returncode != 0:
        print(f'checker said {report!r}; the probe ended with {laid_out.returncode}')
        return 1
    room = int(laid_out.stdout.decode().strip())
    print(f'gribanol-dico: {claimed.group(1)} px {WHERE[a.platform]}; the game\'s field lays out '
          f'{room} px of text')
    return 0 if int(claimed.group(1)) == room else 1


if __name__ == '__main__':
    sys.exit(main())
