# dictionary.py: a dictionary's words as the game reads them, for the tests that play the game from
# outside it, and the letter such a test plays next.
import re

# The bytes Windows-1252 leaves undefined: read as the C1 control characters of the same value.
UNDEFINED_1252 = (0x81, 0x8D, 0x8F, 0x90, 0x9D)


def decode_line(line):
    """One line's bytes as the game decodes them: UTF-8 when they are valid UTF-8, else
    Windows-1252, one character a byte."""
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError:
        return "".join(chr(b) if b in UNDEFINED_1252 else bytes([b]).decode("cp1252") for b in line)


def split_words(data):
    """The entries of a dictionary's bytes, in order: a line ends at CR LF, LF or CR, and the
    last one needs no end."""
    lines = re.split(rb"\r\n|\r|\n", data)
    if lines[-1] == b"":
        lines.pop()
    return [decode_line(line) for line in lines]


def read_words(path):
    with open(path, "rb") as f:
        return split_words(f.read())


def next_letter(words, mask, tried):
    """The untried letter that most of the words still possible hold: a word is possible when
    it has the mask's length, every letter the mask shows in its place, and under each "-" a
    character not tried (a hyphen, or a letter not played yet). Ties go to the first letter."""
    fits = [w for w in words if len(w) == len(mask) and
            all(ch == m if m != "-" else ch not in tried for m, ch in zip(mask, w))]
    untried = [chr(k) for k in range(65, 91) if chr(k) not in tried]
    return max(untried, key=lambda c: sum(c in w for w in fits))
