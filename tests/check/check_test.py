#!/usr/bin/env python3
"""check_test.py: gribanol-dico on a table of small word lists.

Each row is a list's bytes, the verdicts expected on each of its lines and the exit code. The
program's report is read through a pipe, as a player's script would read it; every verdict it
gives must be expected and every expected one given. Run as
    check_test.py --program PATH [--emulator wine] [--case NAME]
    check_test.py --list          (the names of the cases, one a line)
"""
import argparse
import contextlib
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'support'))
import dictionary  # noqa: E402

# What each verdict says, as the report spells it.
KINDS = {
    'cp1252': re.compile(r'pas en UTF-8, lue en Windows-1252'),
    'empty': re.compile(r'ligne vide'),
    'unwinnable': re.compile(r'ne peut jamais être gagné'),
    'wide': re.compile(r'ne tient pas dans le champ du mot : (\d+ pixels pour \d+ .*)$'),
    'repeat': re.compile(r'est déjà ligne (\d+)$'),
}
PLATFORMS = {'sous Linux (GTK)': 'gtk', 'sous Windows': 'windows', 'sur la page': 'page'}
ROOM = re.compile(r'(\d+)(?: pixels)? pour (\d+) (sous Linux \(GTK\)|sous Windows|sur la page)')
VERDICT = re.compile(r'^ligne (\d+) : (.*)$')

LONG_LOWER = 'm' * 16  # as letters far too wide; as the dashes the field shows, it fits
LOWER_25 = ''.join(f'chat{chr(97 + i)}\n' for i in range(25)).encode()

# The field's font is Arial, or Liberation Sans with the same metrics, at 32 pixels. In whole
# pixels, as GTK and Windows place characters: A and W 21 and 30 (21.34 and 30.20 laid out
# finely), M 27 (26.66), O 25 (24.89), T 20 (19.55), I 9 (8.89) and "-" 11 (10.66). A position
# takes the wider of its letter and "-". The fields leave 221 pixels to the text on GTK, 204 on
# Windows and 220 on the page.
# WWWWAAAA: 4 x 30 + 4 x 21 = 204 on the desktops (206.2, so 207, on the page): it fits, to the
# pixel, and rounding its letters up would make it too wide. MMMMMTOO: 5 x 27 + 20 + 2 x 25 =
# 205, one pixel too wide for Windows only (202.6 on the page); rounding down would let it pass.
# AAAAAAAAAAI: 10 x 21 + 11 = 221 on the desktops, 224.1 on the page.

# One row per case: the list's bytes, the verdicts expected on each of its lines ('repeat:N' names
# the earlier line, 'wide:P+Q' the platforms whose field is too narrow) and the exit code; then,
# when given, texts that must appear in the report, the arguments (the list is mots.txt), the
# clean list expected in propre.txt, folders made beside the list, and a file standard output
# goes to instead of a pipe.
def row(name, data, verdicts, code, texts=(), args=None, clean=None, folders=(), stdout=None):
    return dict(name=name, data=data, verdicts=verdicts, code=code, texts=list(texts),
                args=args or ['mots.txt'], clean=clean, folders=folders, stdout=stdout)


CLEANED = ('côte\ncôté\nŒUVRE\nchat \nl\'été\nstraße\nÆTHER\nANTICONSTITUTIONNELLEMENT\n\n'
           'façade\nCHAT\n').encode() + b'\xe9t\xe9\nPORTE-CLE\n'
TABLE = [
    row('clean', b'CHAT\nCHIEN\nPORTE-CLE\n', {}, 0),
    row('one_word_no_terminator', b'ZEBRE', {}, 0),
    row('crlf_and_cr_ends', b'CHAT\r\nCHIEN\rLOUP\r\n', {}, 0),
    row('empty_line_between', b'CHAT\n\nCHIEN\n', {2: ['empty']}, 1, ['1 ligne vide']),
    row('two_empty_lines_no_repeat', b'\n\nCHAT\n', {1: ['empty'], 2: ['empty']}, 1,
        ['2 lignes vides']),
    row('byte_order_mark', b'\xef\xbb\xbfCHAT\nCHIEN\n', {1: ['unwinnable']}, 1, ['BOM']),
    row('lower_accent_space_digit', 'été\nCHAT \nR2D2\nÉTÉ\nŒIL\n'.encode(),
        {k: ['unwinnable'] for k in (1, 2, 3, 4, 5)}, 1,
        ['"é" ne se devine pas ; écrivez E', 'une espace', '"2" n\'est ni une lettre',
         '"É" ne se devine pas ; écrivez E', '"Œ" ne se devine pas ; écrivez OE',
         '3 mots avec accent ou ligature', '2 mots avec un autre caractère']),
    row('tab_shown_visible', b'A\tB\n', {1: ['unwinnable']}, 1, ['"A<U+0009>B"', 'invisible U+0009']),
    row('dashes_without_letter', b'---\n-A-\n', {1: ['unwinnable']}, 1, ['aucune lettre']),
    row('windows_1252', b'\xc9T\xc9\nCHAT\n', {1: ['cp1252', 'unwinnable']}, 1,
        ['"ÉTÉ"', '1 ligne lue en Windows-1252']),
    row('utf8_is_not_1252', 'ÉTÉ\n'.encode(), {1: ['unwinnable']}, 1),
    row('too_wide', b'CHAT\nANTICONSTITUTIONNELLEMENT\nIIIIIIIIII\n',
        {2: ['wide:gtk+page+windows']}, 1, ['1 mot trop large']),
    row('fits_to_the_pixel', b'WWWWAAAA\n', {}, 0),
    row('one_pixel_too_wide', b'MMMMMTOO\nWWWWAAAA\n', {1: ['wide:windows']}, 1,
        ['205 pixels pour 204 sous Windows']),
    row('wide_where_each_field_ends', b'AAAAAAAAAAI\nMMMMMTOO\n',
        {1: ['wide:page+windows'], 2: ['wide:windows']}, 1,
        ['221 pixels pour 204 sous Windows et 225 pour 220 sur la page',
         '2 mots trop larges (2 sous Windows, 1 sur la page)']),
    row('unrevealable_measured_as_dashes', (LONG_LOWER + '\n' + 'a' * 40 + '\n').encode(),
        {1: ['unwinnable'], 2: ['unwinnable', 'wide:gtk+page+windows']}, 1),
    row('repeats_name_first_line', b'CHAT\nCHIEN\nCHAT\nCHAT\nchat\n',
        {3: ['repeat:1'], 4: ['repeat:1'], 5: ['unwinnable']}, 1, ['2 doublons']),
    row('repeat_across_line_ends', b'LOUP\r\nLOUP\rLOUP', {2: ['repeat:1'], 3: ['repeat:1']}, 1),
    # A big list's report shows ten lines of each rule and counts the rest.
    row('short_report', LOWER_25, {k: ['unwinnable'] for k in range(1, 11)}, 1,
        ['25 mots en minuscules : écrivez la liste en capitales',
         '15 lignes du rapport ne sont pas montrées : --tout']),
    row('full_report', LOWER_25, {k: ['unwinnable'] for k in range(1, 26)}, 1,
        ['25 mots en minuscules'], args=['--tout', 'mots.txt']),
    row('accents_fold_to_repeats', 'côte\ncôté\nCOTE\ncoté\n'.encode(),
        {k: ['unwinnable'] for k in (1, 2, 4)}, 1,
        ['3 mots en répètent un autre ("côte" ligne 1 et "côté" ligne 2 font "COTE")']),
    # --propre: the words that pass, in capitals without accents, once each, in the list's order.
    row('clean_list_written', CLEANED,
        {2: ['repeat:1'], 5: ['unwinnable'], 8: ['wide:gtk+page+windows'], 9: ['empty'],
         11: ['repeat:4']}, 0,
        ['"propre.txt" : 8 mots gardés, 5 lignes écartées', '"côté" écarté : "COTE" est déjà ligne 1'],
        args=['--propre', 'propre.txt', 'mots.txt'],
        clean=b'COTE\nOEUVRE\nCHAT\nSTRASSE\nAETHER\nFACADE\nETE\nPORTE-CLE\n'),
    row('clean_list_drops_what_does_not_fit', b'MMMMMTOO\nWWWWAAAA\n', {1: ['wide:windows']}, 0,
        args=['--propre', 'propre.txt', 'mots.txt'], clean=b'WWWWAAAA\n'),
    row('clean_list_of_nothing', b'123\n', {1: ['unwinnable']}, 1, ['0 mot gardé'],
        args=['--propre', 'propre.txt', 'mots.txt'], clean=b''),
    # A report or a clean list that cannot be written ends with 3.
    row('report_unwritable', b'CHAT\n', None, 3, stdout='/dev/full'),
    row('clean_list_unwritable', b'CHAT\n', {}, 3, folders=['dossier'],
        args=['--propre', 'dossier', 'mots.txt']),
]


def run(program, emulator, args, cwd, stdout=None):
    command = ([emulator] if emulator else []) + [program] + args
    with open(stdout, 'wb') if stdout else contextlib.nullcontext(subprocess.PIPE) as to:
        done = subprocess.run(command, cwd=cwd, stdout=to, stderr=subprocess.PIPE, timeout=600)
    out = (done.stdout or b'').decode('utf-8').replace('\r\n', '\n')
    err = done.stderr.decode('utf-8', 'replace').replace('\r\n', '\n')
    return done.returncode, out, err


def verdicts(out):
    """{line: sorted kinds} of the report; an unknown verdict is a kind of its own."""
    found = {}
    for text in out.splitlines():
        m = VERDICT.match(text)
        if not m:
            continue
        kinds = []
        for kind, pattern in KINDS.items():
            hit = pattern.search(m.group(2))
            if not hit:
                continue
            if kind == 'repeat':
                kinds.append('repeat:' + hit.group(1))
            elif kind == 'wide':
                rooms = ROOM.findall(hit.group(1))
                too_wide = all(int(width) > int(room) for width, room, _ in rooms)
                kinds.append('wide:' + '+'.join(sorted(PLATFORMS[p] for _, _, p in rooms))
                             if too_wide else 'wide that fits: ' + hit.group(1))
            else:
                kinds.append(kind)
        found.setdefault(int(m.group(1)), []).extend(kinds or ['unknown: ' + m.group(2)])
    return {k: sorted(v) for k, v in found.items()}


def check_list(program, emulator, data, name='dico.txt', args=None):
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, name), 'wb') as f:
            f.write(data)
        return run(program, emulator, [name] if args is None else args, tmp)


def table_case(program, emulator, r):
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, 'mots.txt'), 'wb') as f:
            f.write(r['data'])
        for folder in r['folders']:
            os.mkdir(os.path.join(tmp, folder))
        got_code, out, err = run(program, emulator, r['args'], tmp, r['stdout'])
        clean = os.path.join(tmp, 'propre.txt')
        if r['clean'] is not None:
            written = open(clean, 'rb').read() if os.path.exists(clean) else None
            if written != r['clean']:
                faults.append(f'propre.txt holds {written!r}, expected {r["clean"]!r}')
    if got_code != r['code']:
        faults.append(f'exit code {got_code}, expected {r["code"]}')
    if r['verdicts'] is not None:
        want = {k: sorted(v) for k, v in r['verdicts'].items()}
        got = verdicts(out)
        if got != want:
            faults.append(f'verdicts {got}, expected {want}')
        lines = out.splitlines()
        summary = lines[-1] if lines else ''
        ready = re.fullmatch(r'\d+ mots?, aucun problème : la liste est prête\.', summary)
        if r['clean'] is None and bool(ready) != (r['code'] == 0):
            faults.append(f'summary {summary!r} for exit code {r["code"]}')
    for text in r['texts']:
        if text not in out:
            faults.append(f'no {text!r} in the report')
    if bool(err) != (r['code'] == 3):
        faults.append(f'standard error: {err!r}')
    return faults, out


def other_cases(program, emulator):
    """(name, function returning a list of faults) for what a table row cannot say."""

    def missing_file():
        with tempfile.TemporaryDirectory() as tmp:
            code, out, err = run(program, emulator, ['absent.txt'], tmp)
        return ([] if code == 2 else [f'exit code {code}']) + \
            ([] if 'impossible de lire "absent.txt" : le fichier n\'existe pas' in err
             else [f'stderr {err!r}'])

    def directory_is_unreadable():
        with tempfile.TemporaryDirectory() as tmp:
            os.mkdir(os.path.join(tmp, 'dossier'))
            code, _, err = run(program, emulator, ['dossier'], tmp)
        return [] if code == 2 and 'impossible de lire "dossier" : ce n\'est pas un fichier' in err \
            else [f'exit code {code}, {err!r}']

    def default_is_dico_txt():
        code, out, _ = check_list(program, emulator, b'CHAT\nchat\n', 'dico.txt', args=[])
        return [] if code == 1 and verdicts(out) == {2: ['unwinnable']} else [f'{code}: {out!r}']

    def empty_file():
        code, out, _ = check_list(program, emulator, b'')
        return [] if code == 1 and 'Le fichier est vide' in out else [f'{code}: {out!r}']

    def wrong_arguments():
        with tempfile.TemporaryDirectory() as tmp:
            two, _, err = run(program, emulator, ['a.txt', 'b.txt'], tmp)
            option, _, _ = run(program, emulator, ['--verbose'], tmp)
            helped, out, _ = run(program, emulator, ['--help'], tmp)
        faults = []
        if two != 2 or 'usage' not in err:
            faults.append(f'two files: {two}, {err!r}')
        if option != 2:
            faults.append(f'unknown option: {option}')
        if helped != 0 or 'usage' not in out:
            faults.append(f'--help: {helped}, {out!r}')
        return faults

    def large_list():
        # 26^4 distinct words, then the first one again: one repeat, named with both lines.
        letters = [chr(c) for c in range(65, 91)]
        words = [a + b + c + d for a in letters for b in letters for c in letters for d in letters]
        data = ('\n'.join(words + [words[0]]) + '\n').encode()
        code, out, _ = check_list(program, emulator, data)
        want = {len(words) + 1: ['repeat:1']}
        return [] if code == 1 and verdicts(out) == want else [f'{code}: {verdicts(out)}']

    return [('missing_file', missing_file), ('directory_is_unreadable', directory_is_unreadable),
            ('default_is_dico_txt', default_is_dico_txt), ('empty_file', empty_file),
            ('wrong_arguments', wrong_arguments), ('large_list', large_list)]


def fold(word):
    """A word in capitals without accents, written apart from the checker's own tables."""
    word = word.strip(' \t\u00a0\ufeff')
    for a, b in (('œ', 'oe'), ('Œ', 'OE'), ('æ', 'ae'), ('Æ', 'AE'), ('ß', 'SS')):
        word = word.replace(a, b)
    return ''.join(c for c in unicodedata.normalize('NFD', word)
                   if not unicodedata.combining(c)).upper()


PLAYABLE = re.compile(r'[A-Z-]*[A-Z][A-Z-]*')


def real_list(program, emulator, path):
    """A real list (Debian's French words) cleaned: what is kept is playable, once each, in the
    list's order; what is left out is not, or does not fit; and the clean list checks ready."""
    source = open(path, 'rb').read()
    lines = dictionary.split_words(source)
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, 'mots.txt'), 'wb') as f:
            f.write(source)
        code, out, _ = run(program, emulator, ['--tout', '--propre', 'propre.txt', 'mots.txt'], tmp)
        kept = open(os.path.join(tmp, 'propre.txt'), 'rb').read().decode('ascii').split('\n')
        again, again_out, _ = run(program, emulator, ['propre.txt'], tmp)
    faults = [] if code == 0 else [f'exit code {code}']
    if kept.pop() != '':
        faults.append('the clean list does not end with a line end')
    if len(set(kept)) != len(kept) or not all(PLAYABLE.fullmatch(w) for w in kept):
        faults.append('the clean list has a repeat or a word that cannot be played')
    first = {}
    for i, w in enumerate(map(fold, lines)):
        first.setdefault(w, i)
    order = [first.get(w, -1) for w in kept]
    if order != sorted(order) or -1 in order:
        faults.append('the clean list is not in the order of the list, or holds other words')
    wide = set(re.findall(r'^ligne \d+ : ".*" écarté : "([A-Z-]+)" ne tient pas', out, re.M))
    playable = {w for w in first if PLAYABLE.fullmatch(w)}
    if playable - set(kept) != wide:
        faults.append(f'{len(playable - set(kept) - wide)} playable words left out, '
                      f'{len(wide - playable)} said too wide that are not in the list')
    said = re.search(r'(\d+) mots gardés, (\d+) lignes écartées', out)
    if not said or (int(said.group(1)), int(said.group(2))) != (len(kept), len(lines) - len(kept)):
        faults.append(f'counts said {said and said.group(0)!r} for {len(kept)} of {len(lines)}')
    if again != 0:
        faults.append(f'the clean list checked: exit code {again}, {again_out[-300:]!r}')
    print(f'{path}: {len(lines)} lines, {len(kept)} words kept')
    return faults


def shipped_list(program, emulator, path):
    """The list that ships is already clean: cleaning it writes it again, byte for byte, with
    line ends LF only, and it holds enough words for many games."""
    source = open(path, 'rb').read()
    with tempfile.TemporaryDirectory() as tmp:
        code, out, _ = run(program, emulator, ['--propre', 'propre.txt', os.path.abspath(path)], tmp)
        clean = open(os.path.join(tmp, 'propre.txt'), 'rb').read()
    faults = [] if code == 0 else [f'exit code {code}']
    if clean != source:
        faults.append('cleaning the shipped list changes it:\n' + out)
    words = source.count(b'\n')
    if words < 1000:
        faults.append(f'only {words} words')
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program')
    parser.add_argument('--list', action='store_true')
    parser.add_argument('--emulator', default='')
    parser.add_argument('--case', default='')
    parser.add_argument('--real-list', help='a real word list to clean (case real_list)')
    parser.add_argument('--shipped', help='the list that ships (case shipped_list)')
    a = parser.parse_args()
    if a.list:
        for name in [r['name'] for r in TABLE] + [name for name, _ in other_cases('', '')]:
            print(name)
        return 0
    if not a.program:
        parser.error('--program is required')
    program = os.path.abspath(a.program)
    failed = 0
    ran = 0
    for r in TABLE:
        if a.case and r['name'] != a.case:
            continue
        ran += 1
        faults, out = table_case(program, a.emulator, r)
        if faults:
            failed += 1
            print(f'FAIL {r["name"]}: ' + '; '.join(faults) + '\n' + out)
    cases = other_cases(program, a.emulator)
    if a.real_list:
        cases.append(('real_list', lambda: real_list(program, a.emulator, a.real_list)))
    if a.shipped:
        cases.append(('shipped_list', lambda: shipped_list(program, a.emulator, a.shipped)))
    for name, case in cases:
        if a.case and name != a.case:
            continue
        ran += 1
        faults = case()
        if faults:
            failed += 1
            print(f'FAIL {name}: ' + '; '.join(faults))
    if ran == 0:
        print(f'no case named {a.case!r}')
        return 1
    print(f'{ran - failed} of {ran} cases passed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
