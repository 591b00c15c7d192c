#!/usr/bin/env python3
"""packaging/fixed_entries.py, which CPack runs on each ZIP and .deb it makes, on small packages
made here: the same files in another order, with other dates, modes and owners, must come out
as the same bytes, with nothing of their contents lost."""
import gzip
import io
import os
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                      "fixed_entries.py")
EPOCH = 1797637983  # an odd second: a ZIP keeps two-second steps

# name, Unix mode, contents; "/" at the end makes a folder.
FILES = [("gribanol/", 0o40700, b""), ("gribanol/gribanol.exe", 0o100700, b"MZ" * 300),
         ("gribanol/dico.txt", 0o100600, b"ARBRE\r\nMAISON\r\n")]
UNIX_EXTRA = b"ux\x0b\x00\x01\x04\xe8\x03\x00\x00\x04\xe8\x03\x00\x00"  # uid and gid 1000


def run(path, epoch=EPOCH):
    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoch)
    return subprocess.run([sys.executable, SCRIPT, path], env=env, capture_output=True, text=True)


def write_zip(path, files, date):
    with zipfile.ZipFile(path, "w") as z:
        for name, mode, data in files:
            info = zipfile.ZipInfo(name, date)
            info.external_attr = mode << 16
            info.extra = UNIX_EXTRA
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=1)


def ar_member(name, mode, data):
    header = b"%-16s%-12d%-6d%-6d%-8o%-10d`\n" % (name, 1797000000, 1000, 1000, mode, len(data))
    return header + data + (b"\n" if len(data) % 2 else b"")


def read_ar(data):
    """[(name, mode, contents)] of an ar archive."""
    members, at = [], 8
    while at < len(data):
        header = data[at:at + 60]
        size = int(header[48:58])
        members.append((header[:16].rstrip(b" /"), header[40:48].strip(),
                        data[at + 60:at + 60 + size]))
        at += 60 + size + (size & 1)
    return members


def tar_gz(entries):
    """A .tar.gz of entries (name, type, contents, link target), as CPack writes a .deb's."""
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w:", format=tarfile.GNU_FORMAT) as t:
        for name, kind, data, target in entries:
            info = tarfile.TarInfo(name)
            info.type, info.size, info.linkname, info.mtime = kind, len(data), target, EPOCH
            info.mode = 0o755 if kind == tarfile.DIRTYPE else 0o644
            t.addfile(info, io.BytesIO(data) if kind == tarfile.REGTYPE else None)
    return gzip.compress(out.getvalue(), mtime=0)


class FixedEntries(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def fixed_zip(self, name, files, date, epoch=EPOCH):
        path = os.path.join(self.dir, name)
        write_zip(path, files, date)
        result = run(path, epoch)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(path, "rb") as f:
            return f.read()

    def test_zip_entries_sorted_dated_with_fixed_modes_and_no_owner(self):
        cases = [  # SOURCE_DATE_EPOCH, the date every entry must carry
            (EPOCH, time.gmtime(EPOCH - 1)[:6]),
            (0, (1980, 1, 1, 0, 0, 0)),  # before the ZIP format's first date
        ]
        for epoch, date in cases:
            with self.subTest(epoch=epoch):
                self.fixed_zip("a.zip", FILES, (2031, 5, 6, 7, 8, 10), epoch)
                with zipfile.ZipFile(os.path.join(self.dir, "a.zip")) as z:
                    infos = z.infolist()
                    self.assertEqual([i.filename for i in infos],
                                     ["gribanol/", "gribanol/dico.txt", "gribanol/gribanol.exe"])
                    self.assertEqual([i.external_attr >> 16 for i in infos],
                                     [0o40755, 0o100644, 0o100755])
                    self.assertEqual({i.date_time for i in infos}, {date})
                    self.assertEqual({i.extra for i in infos}, {b""})
                    for name, _, data in FILES:
                        self.assertEqual(z.read(name), data)

    def test_zip_bytes_do_not_depend_on_order_dates_or_modes(self):
        first = self.fixed_zip("first.zip", FILES, (2031, 5, 6, 7, 8, 10))
        other = [(n, m | 0o44, d) for n, m, d in reversed(FILES)]  # umask 022, not 077
        second = self.fixed_zip("second.zip", other, (1999, 1, 2, 3, 4, 6))
        self.assertEqual(first, second)
        self.assertEqual(self.fixed_zip("first.zip", FILES, (2031, 5, 6, 7, 8, 10)), first)

    def test_deb_members_get_mode_644_and_dpkgs_installed_size(self):
        # The data: two folders, files of 0, 1 and 1,025 bytes, a symbolic link and a hard link.
        # dpkg-gencontrol counts 1 + 1 (folders) + 0 + 1 + 2 (files) + 1 (link) + 0 = 6 KiB.
        data = [("./usr", tarfile.DIRTYPE, b"", ""), ("./usr/games", tarfile.DIRTYPE, b"", ""),
                ("./usr/games/empty", tarfile.REGTYPE, b"", ""),
                ("./usr/games/one", tarfile.REGTYPE, b"x", ""),
                ("./usr/games/big", tarfile.REGTYPE, b"y" * 1025, ""),
                ("./usr/games/link", tarfile.SYMTYPE, b"", "big"),
                ("./usr/games/same", tarfile.LNKTYPE, b"", "./usr/games/big")]
        data_tar = tar_gz(data)
        packages = []
        for name, cpack_size in (("ext4.deb", 395), ("tmpfs.deb", 258)):  # folders counted apart
            control = b"Package: gribanol\nVersion: 1.1.0\nInstalled-Size: %d\n" % cpack_size
            members = [(b"debian-binary", b"2.0\n"),
                       (b"control.tar.gz", tar_gz([("./control", tarfile.REGTYPE, control, "")])),
                       (b"data.tar.gz", data_tar)]
            path = os.path.join(self.dir, name)
            with open(path, "wb") as f:
                f.write(b"!<arch>\n" + b"".join(ar_member(n, 0o100600, d) for n, d in members))
            result = run(path)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(path, "rb") as f:
                packages.append(f.read())
        self.assertEqual(packages[0], packages[1])
        members = read_ar(packages[0])
        self.assertEqual([(n, m) for n, m, _ in members],
                         [(b"debian-binary", b"100644"), (b"control.tar.gz", b"100644"),
                          (b"data.tar.gz", b"100644")])
        self.assertEqual(members[2][2], data_tar)
        with tarfile.open(fileobj=io.BytesIO(members[1][2])) as t:
            self.assertEqual(t.extractfile("./control").read(),
                             b"Package: gribanol\nVersion: 1.1.0\nInstalled-Size: 6\n")

    def test_refusals_leave_the_package_as_it_was(self):
        truncated = b"!<arch>\n" + ar_member(b"debian-binary", 0o100600, b"2.0\n")[:50]
        cases = [  # file name, bytes, SOURCE_DATE_EPOCH, what the error says
            ("cut.deb", truncated, EPOCH, "broken member header"),
            ("not.deb", b"PK\x03\x04", EPOCH, "not an ar archive"),
            ("bare.deb", b"!<arch>\n" + ar_member(b"debian-binary", 0o100600, b"2.0\n"), EPOCH,
             "not one control.tar and one data.tar"),
            ("g.zip", None, None, "SOURCE_DATE_EPOCH"),
        ]
        for name, data, epoch, message in cases:
            with self.subTest(name=name):
                path = os.path.join(self.dir, name)
                if data is None:
                    write_zip(path, FILES, (2031, 5, 6, 7, 8, 10))
                else:
                    with open(path, "wb") as f:
                        f.write(data)
                with open(path, "rb") as f:
                    before = f.read()
                result = run(path, epoch)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), before)


if __name__ == "__main__":
    unittest.main()
