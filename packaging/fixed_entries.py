#!/usr/bin/env python3
"""Writes packages again so that the same files always give the same bytes.

Usage: fixed_entries.py PACKAGE.zip|PACKAGE.deb...

A ZIP is replaced by one holding the same entries with the same contents, in name order, each
dated SOURCE_DATE_EPOCH (as UTC; the ZIP format's earliest date, 1980-01-01, if that is
earlier), with mode 755 (directories and programs) or 644 and no extra fields (CPack's carry the
builder's user and group ids and the files' own dates).

A Debian package (an ar archive) keeps its bytes but for two things. Its members' modes, which
CPack takes from the builder's umask, each become 644, as dpkg-deb writes them. Its control
file's Installed-Size, which CPack counts from the sizes the build's file system gives its
folders (4 KiB each on ext4, 40 bytes and more on a tmpfs), is counted as dpkg-gencontrol
counts it from the files the package holds: each file's and each symbolic link's size rounded up
to whole KiB (a hard link's once), and 1 KiB for each folder or other entry.
"""
import gzip
import io
import lzma
import math
import os
import re
import stat
import sys
import tarfile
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


def ar_members(data, path):
    """The members of an ar archive: [(header, contents)]."""
    if not data.startswith(AR_MAGIC):
        sys.exit(f"fixed_entries.py: {path} is not an ar archive")
    members = []
    at = len(AR_MAGIC)
    while at < len(data):
        header = data[at:at + AR_HEADER]
        if len(header) != AR_HEADER or header[58:60] != b"`\n":
            sys.exit(f"fixed_entries.py: {path}: broken member header at byte {at}")
        size = int(header[48:58].decode("ascii"))
        members.append((header, data[at + AR_HEADER:at + AR_HEADER + size]))
        at += AR_HEADER + size + (size & 1)
    return members


def open_tar(name, blob):
    if name.endswith(b".gz"):
        blob = gzip.decompress(blob)
    elif name.endswith(b".xz"):
        blob = lzma.decompress(blob)
    elif not name.endswith(b".tar"):
        sys.exit(f"fixed_entries.py: cannot read a .deb member {name.decode()}")
    return tarfile.open(fileobj=io.BytesIO(blob), mode="r:")


def installed_size(data_tar):
    """The KiB dpkg-gencontrol gives the files of data_tar."""
    total = 0
    for entry in data_tar.getmembers():
        if entry.isfile():
            total += math.ceil(entry.size / 1024)
        elif entry.issym():
            total += math.ceil(len(entry.linkname.encode()) / 1024)
        elif not entry.islnk():  # a hard link's file is counted where it first comes
            total += 1
    return total


def with_installed_size(name, blob, size, date):
    """The control member `blob` again, its control file's Installed-Size set to size."""
    source = open_tar(name, blob)
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w:", format=source.format) as target:
        for entry in source.getmembers():
            contents = source.extractfile(entry).read() if entry.isfile() else None
            if entry.name in ("./control", "control"):
                text, count = re.subn(rb"(?m)^Installed-Size: *[0-9]+$",
                                      b"Installed-Size: %d" % size, contents)
                if count != 1:
                    sys.exit("fixed_entries.py: the control file has no Installed-Size line")
                contents = text
                entry.size = len(contents)
            target.addfile(entry, io.BytesIO(contents) if contents is not None else None)
    tar = out.getvalue()
    if name.endswith(b".gz"):
        gz = io.BytesIO()
        with gzip.GzipFile(filename="", mode="wb", fileobj=gz, compresslevel=9, mtime=date) as f:
            f.write(tar)
        return gz.getvalue()
    if name.endswith(b".xz"):
        return lzma.compress(tar)
    return tar


def fix_deb(path, date):
    with open(path, "rb") as f:
        members = ar_members(f.read(), path)
    names = [header[:16].rstrip(b" /") for header, _ in members]
    data = [blob for name, (_, blob) in zip(names, members) if name.startswith(b"data.tar")]
    if len(data) != 1 or not any(name.startswith(b"control.tar") for name in names):
        sys.exit(f"fixed_entries.py: {path} has not one control.tar and one data.tar")
    size = installed_size(open_tar(next(n for n in names if n.startswith(b"data.tar")), data[0]))
    out = bytearray(AR_MAGIC)
    for name, (header, blob) in zip(names, members):
        if name.startswith(b"control.tar"):
            blob = with_installed_size(name, blob, size, date)
        header = header[:40] + b"100644  " + b"%-10d" % len(blob) + b"`\n"
        out += header + blob + (b"\n" if len(blob) & 1 else b"")
    with open(path + ".part", "wb") as f:
        f.write(out)
    os.replace(path + ".part", path)


def main(paths):
    if not paths:
        sys.exit(__doc__)
    date = entry_date()
    for path in paths:
        if path.endswith(".deb"):
            fix_deb(path, int(os.environ["SOURCE_DATE_EPOCH"]))
        else:
            fix_zip(path, date)


if __name__ == "__main__":
    main(sys.argv[1:])
