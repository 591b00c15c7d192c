#!/usr/bin/env python3
"""field_room_test.py: the room gribanol-dico gives this platform's masked-word field is as
many pixels as the game's field really gives its text: a probe opens the game's own window on
the game's toolkit and prints the width of the field's text area (gtk_field_room.cpp, under an
Xvfb of its own; win32_field_room.cpp, under the Wine session of the Windows stage). The checker
names the room of every platform on every platform; each stage holds its own platform's. Then
the probe lays out words in the field, revealed and all hidden (the list that ships and words at
the edge of the room): a word the checker passes for this platform must fit the field, and one
the field cannot show whole must be one the checker says is too wide there.

    field_room_test.py --checker EXE --probe EXE --words DICO.TXT --platform gtk|windows
                       [--emulator wine] [--xvfb]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'support'))
import dictionary  # noqa: E402
import xvfb  # noqa: E402


# How the checker's report names each platform's field.
WHERE = {'gtk': 'sous Linux (GTK)', 'windows': 'sous Windows'}


# Words at the edge of the room, in the field's font: 204 pixels on the desktops, one more, and
# one that is too wide on Windows alone, one pixel too wide for GTK.
EDGE = ['WWWWAAAA', 'MMMMMTOO', 'AAAAAAAAAAI', 'MMMMMMTTT', 'IIIIIIIIIIIIIIIIIIII']


def probe_room(command, own_display, cwd):
    env = dict(os.environ)
    # The toolkit's libraries keep their caches to the end of the process, as in the game's
    # end-to-end tests.
    env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS'), 'detect_leaks=0']))
    if not own_display:
        return subprocess.run(command, stdout=subprocess.PIPE, env=env, timeout=120, cwd=cwd)
    server, display = xvfb.start()
    try:
        env.update(GDK_BACKEND='x11', DISPLAY=display)
        return subprocess.run(command, stdout=subprocess.PIPE, env=env, timeout=120, cwd=cwd)
    finally:
        xvfb.stop(server)


def main():
    parser = argparse.ArgumentParser()
    for name in ('--checker', '--probe', '--words'):
        parser.add_argument(name, required=True)
    parser.add_argument('--platform', required=True, choices=sorted(WHERE))
    parser.add_argument('--emulator', default='')
    parser.add_argument('--xvfb', action='store_true')
    a = parser.parse_args()
    emulator = [a.emulator] if a.emulator else []
    with tempfile.TemporaryDirectory() as tmp:
        words = EDGE + [w for w in dictionary.read_words(a.words) if w]
        with open(os.path.join(tmp, 'mots.txt'), 'w') as f:
            f.write('\n'.join(words) + '\n')
        report = subprocess.run(emulator + [a.checker, '--tout', 'mots.txt'], stdout=subprocess.PIPE,
                                timeout=120, cwd=tmp).stdout.decode().replace('\r\n', '\n')
        laid_out = probe_room(emulator + [a.probe, 'mots.txt'], a.xvfb, tmp)
    where = WHERE[a.platform]
    claimed = re.search(r'le champ du mot montre .*?(\d+)(?: pixels)? ' + re.escape(where), report)
    if not claimed or laid_out.returncode != 0:
        print(f'checker said {report[:500]!r}; the probe ended with {laid_out.returncode}')
        return 1
    lines = laid_out.stdout.decode().replace('\r\n', '\n').split('\n')
    room = int(lines[0])
    print(f'gribanol-dico: {claimed.group(1)} px {where}; the game\'s field lays out {room} px of text')
    faults = 0 if int(claimed.group(1)) == room else 1
    too_wide = {}
    for m in re.finditer(r'^ligne \d+ : "([A-Z-]+)" ne tient pas dans le champ du mot : (.*)$',
                         report, re.M):
        for width, _, platform in re.findall(r'(\d+)(?: pixels)? pour (\d+) ([^,]*?)(?:,| et |$)',
                                             m.group(2)):
            if platform == where:
                too_wide[m.group(1)] = int(width)
    shown = 0
    laid = {}
    for line in lines[1:]:
        if not line.strip():
            continue
        word, revealed, hidden = line.split()
        widest = max(int(revealed), int(hidden))
        laid[word] = widest
        shown += 1
        if word in too_wide and too_wide[word] < widest:
            print(f'{word}: {widest} px in the field, the checker says {too_wide[word]}')
            faults += 1
        elif word not in too_wide and widest > room:
            print(f'{word}: {widest} px in the field of {room}, and the checker passes it')
            faults += 1
    if shown != len(words):
        print(f'the probe laid out {shown} of {len(words)} words')
        faults += 1
    for word in EDGE:
        print(f'{word}: {laid.get(word)} px in the field; for the checker it '
              f'{"is too wide" if word in too_wide else "fits"} {where}')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
