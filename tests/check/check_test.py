#!/usr/bin/env python3
"""check_test.py: gribanol-dico on a table of small word lists.

Each row is a list's bytes, the verdicts expected on each of its lines and the exit code. The
program's report is read through a pipe, as a player's script would read it; every verdict it
gives must be expected and every expected one given. Run as
    check_test.py --program PATH [--emulator wine] [--case NAME]
    check_test.py --list          (the names of the cases, one a line)
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

# What each verdict says, as the report spells it.
KINDS = {
    'cp1252': re.compile(r'pas en UTF-8, lue en Windows-1252'),
    'empty': re.compile(r'ligne vide'),
    'unwinnable': re.compile(r'ne peut jamais être gagné'),
    'wide': re.compile(r'ne tient pas dans le champ du mot : \d+ pixels pour \d+$'),
    'repeat': re.compile(r'est déjà ligne (\d+)$'),
}
VERDICT = re.compile(r'^ligne (\d+) : (.*)$')

LONG_LOWER = 'm' * 16  # as letters far too wide; as the dashes the field shows, it fits

# name, bytes of the list, {line: [verdicts]} ('repeat:N' names the earlier line), exit code,
# words that must appear in the report (the reason given, or the word as shown)
TABLE = [
    ('clean', b'CHAT\nCHIEN\nPORTE-CLE\n', {}, 0, []),
    ('one_word_no_terminator', b'ZEBRE', {}, 0, []),
    ('crlf_and_cr_ends', b'CHAT\r\nCHIEN\rLOUP\r\n', {}, 0, []),
    ('empty_line_between', b'CHAT\n\nCHIEN\n', {2: ['empty']}, 1, ['1 ligne vide']),
    ('two_empty_lines_no_repeat', b'\n\nCHAT\n', {1: ['empty'], 2: ['empty']}, 1, ['2 lignes vides']),
    ('byte_order_mark', b'\xef\xbb\xbfCHAT\nCHIEN\n', {1: ['unwinnable']}, 1, ['BOM']),
    ('lower_accent_space_digit',
     'été\nCHAT \nR2D2\nÉTÉ\n'.encode(), {k: ['unwinnable'] for k in (1, 2, 3, 4)}, 1,
     ['"é" n\'est ni une lettre', 'une espace', '"2" n\'est ni une lettre', '"É" n\'est ni']),
    ('tab_shown_visible', b'A\tB\n', {1: ['unwinnable']}, 1, ['"A<U+0009>B"', 'invisible U+0009']),
    ('dashes_without_letter', b'---\n-A-\n', {1: ['unwinnable']}, 1,
     ['aucune lettre']),
    ('windows_1252', b'\xc9T\xc9\nCHAT\n', {1: ['cp1252', 'unwinnable']}, 1,
     ['"ÉTÉ"', '1 ligne lue en Windows-1252']),
    ('utf8_is_not_1252', 'ÉTÉ\n'.encode(), {1: ['unwinnable']}, 1, []),
    ('too_wide', b'CHAT\nANTICONSTITUTIONNELLEMENT\nIIIIIIIIII\n', {2: ['wide']}, 1,
     ['1 mot trop large']),
    ('unrevealable_measured_as_dashes',
     (LONG_LOWER + '\n' + 'a' * 40 + '\n').encode(), {1: ['unwinnable'], 2: ['unwinnable', 'wide']}, 1,
     []),
    ('repeats_name_first_line', b'CHAT\nCHIEN\nCHAT\nCHAT\nchat\n',
     {3: ['repeat:1'], 4: ['repeat:1'], 5: ['unwinnable']}, 1, ['2 doublons']),
    ('repeat_across_line_ends', b'LOUP\r\nLOUP\rLOUP', {2: ['repeat:1'], 3: ['repeat:1']}, 1, []),
]


def run(program, emulator, args, cwd):
    command = ([emulator] if emulator else []) + [program] + args
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=600)
    out = done.stdout.decode('utf-8').replace('\r\n', '\n')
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
            if hit:
                kinds.append('repeat:' + hit.group(1) if kind == 'repeat' else kind)
        found.setdefault(int(m.group(1)), []).extend(kinds or ['unknown: ' + m.group(2)])
    return {k: sorted(v) for k, v in found.items()}


def check_list(program, emulator, data, name='dico.txt', args=None):
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, name), 'wb') as f:
            f.write(data)
        return run(program, emulator, [name] if args is None else args, tmp)


def table_case(program, emulator, row):
    name, data, expected, code, texts = row
    got_code, out, err = check_list(program, emulator, data, 'mots.txt')
    faults = []
    want = {k: sorted(v) for k, v in expected.items()}
    got = verdicts(out)
    if got != want:
        faults.append(f'verdicts {got}, expected {want}')
    if got_code != code:
        faults.append(f'exit code {got_code}, expected {code}')
    lines = out.splitlines()
    summary = lines[-1] if lines else ''
    clean = re.fullmatch(r'\d+ mots?, aucun problème : la liste est prête\.', summary)
    if bool(clean) != (code == 0):
        faults.append(f'summary {summary!r} for exit code {code}')
    for text in texts:
        if text not in out:
            faults.append(f'no {text!r} in the report')
    if err:
        faults.append(f'standard error: {err!r}')
    return faults, out


def other_cases(program, emulator):
    """(name, function returning a list of faults) for what a table row cannot say."""

    def missing_file():
        with tempfile.TemporaryDirectory() as tmp:
            code, out, err = run(program, emulator, ['absent.txt'], tmp)
        return ([] if code == 2 else [f'exit code {code}']) + \
            ([] if 'impossible de lire "absent.txt"' in err else [f'stderr {err!r}'])

    def directory_is_unreadable():
        with tempfile.TemporaryDirectory() as tmp:
            os.mkdir(os.path.join(tmp, 'dossier'))
            code, _, err = run(program, emulator, ['dossier'], tmp)
        return [] if code == 2 and 'impossible de lire' in err else [f'exit code {code}, {err!r}']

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program')
    parser.add_argument('--list', action='store_true')
    parser.add_argument('--emulator', default='')
    parser.add_argument('--case', default='')
    a = parser.parse_args()
    if a.list:
        for name in [row[0] for row in TABLE] + [name for name, _ in other_cases('', '')]:
            print(name)
        return 0
    if not a.program:
        parser.error('--program is required')
    program = os.path.abspath(a.program)
    failed = 0
    ran = 0
    for row in TABLE:
        if a.case and row[0] != a.case:
            continue
        ran += 1
        faults, out = table_case(program, a.emulator, row)
        if faults:
            failed += 1
            print(f'FAIL {row[0]}: ' + '; '.join(faults) + '\n' + out)
    for name, case in other_cases(program, a.emulator):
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
