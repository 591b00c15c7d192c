#!/usr/bin/env python3
"""Writes ZIP archives again so that the same files always give the same bytes.

Usage: zip_entries.py ARCHIVE.zip...

Each archive is replaced by one holding the same entries with the same contents, in name
order, each dated SOURCE_DATE_EPOCH (as UTC; the ZIP format's earliest date, 1980-01-01, if
that is earlier), with mode 755 (directories and programs) or 644 and no extra fields (CPack's
carry the builder's user and group ids and the files' own dates).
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
        sys.exit("zip_entries.py: SOURCE_DATE_EPOCH is not set to a number of seconds")
    return time.gmtime(max(int(text), ZIP_EPOCH))[:6]


def rewrite(path, date):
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


def main(paths):
    if not paths:
        sys.exit(__doc__)
    date = entry_date()
    for path in paths:
        rewrite(path, date)


if __name__ == "__main__":
    main(sys.argv[1:])
