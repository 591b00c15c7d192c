#!/usr/bin/env python3
"""read_lnk.py: prints what a Windows shortcut (.lnk, the Shell Link Binary File Format) starts.

Usage: read_lnk.py FILE.lnk
Prints one "name<TAB>value" line each for target, working_dir, arguments and icon (empty when the
shortcut holds none). The target comes from the link's LinkInfo (local base path and common path
suffix), the other fields from its StringData. Exits with 1 on a file that is not a shortcut.
"""
import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


class Bad(Exception):
    pass


def c_string(data, at, wide):
    if at <= 0 or at >= len(data):
        raise Bad("string offset out of range")
    if wide:
        end = at
        while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    end = data.index(b"\0", at)
    return data[at:end].decode("cp1252")


def link_info_target(info):
    size, header, flags, _volume, local, _net, suffix = struct.unpack_from("<7I", info)
    if size > len(info) or not flags & 1:
        raise Bad("LinkInfo without a local path")
    if header >= 0x24:
        local_w, suffix_w = struct.unpack_from("<2I", info, 28)
        return c_string(info, local_w, True) + (c_string(info, suffix_w, True) if suffix_w else "")
    return c_string(info, local, False) + c_string(info, suffix, False)


def read(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE \
            or data[4:20] != LINK_CLSID:
        raise Bad("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size = struct.unpack_from("<I", data, at)[0]
        target = link_info_target(data[at:at + size])
        at += size
    fields = {}
    wide = bool(flags & IS_UNICODE)
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            size = count * (2 if wide else 1)
            raw = data[at + 2:at + 2 + size]
            if len(raw) != size:
                raise Bad("StringData runs past the end")
            # Wine counts a terminating NUL that the format does not have: drop it.
            fields[name] = raw.decode("utf-16-le" if wide else "cp1252").removesuffix("\0")
            at += 2 + size
    return {"target": target, "working_dir": fields.get("working_dir", ""),
            "arguments": fields.get("arguments", ""), "icon": fields.get("icon", "")}


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], "rb") as f:
            link = read(f.read())
    except (Bad, struct.error, ValueError, UnicodeDecodeError) as e:
        print(f"read_lnk: {sys.argv[1]}: {e}", file=sys.stderr)
        return 1
    for name, value in link.items():
        print(f"{name}\t{value}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
