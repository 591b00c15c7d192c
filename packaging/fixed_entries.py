#!/usr/bin/env python3
"""Writes packages again so that the same files always give the same bytes.

Usage: fixed_entries.py PACKAGE.zip|PACKAGE.deb...

A ZIP is replaced by one holding the same entries with the same contents, in name order, each
dated SOURCE_DATE_EPOCH (as UTC; the ZIP format's earliest date, 1980-01-01, if that is
earlier), with mode 755 (directories and programs) or 644 and no extra fields (CPack's carry the
builder's user and group ids and the files' own dates).

A Debian package (an ar archive) keeps its bytes but for its members' modes, which CPack takes
from the builder's umask: each becomes 644, as dpkg-deb writes them.
"""
import os
import stat
import sys
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC


def entry_date():
    text = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not text.isdigit():
        sys.exit("fixed_entries.py: SOURCE_DATE_EPOCH is not set to a number of seconds")
    return time.gmtime(max(int(text), ZIP_EPOCH))[:6]


def fix_zip(path, date):
    with zipfile.ZipFile(path) as source:
        entries = [(info, source.read(info)) for info in source.infolist()]
    entries.sort(key=lambda entry: entry[0].filename)
    temporary = path + ".part"
    with zipfile.ZipFile(temporary, "w") as target:
        for old, data in entries:
            info = zipfile.ZipInfo(old.filename, date)
            info.create_system = 3  # Unix: the modes below are read
            if old.is_dir():
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
                info.compress_type = zipfile.ZIP_STORED
            else:
                executable = (old.external_attr >> 16) & 0o111
                info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, data, compresslevel=9)
    os.replace(temporary, path)


AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60  # name 16, date 12, uid 6, gid 6, mode 8, size 10, "`\n"


def fix_deb(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if not data.startswith(AR_MAGIC):
        sys.exit(f"fixed_entries.py: {path} is not an ar archive")
    at = len(AR_MAGIC)
    while at < len(data):
        header = data[at:at + AR_HEADER]
        if len(header) != AR_HEADER or header[58:60] != b"`\n":
            sys.exit(f"fixed_entries.py: {path}: broken member header at byte {at}")
        data[at + 40:at + 48] = b"100644  "
        size = int(header[48:58].decode("ascii"))
        at += AR_HEADER + size + (size & 1)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def main(paths):
    if not paths:
        sys.exit(__doc__)
    date = entry_date()
    for path in paths:
        if path.endswith(".deb"):
            fix_deb(path)
        else:
            fix_zip(path, date)


if __name__ == "__main__":
    main(sys.argv[1:])
