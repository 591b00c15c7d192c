# pictures.py: the picture files the Python tests build and read: Windows bitmaps and icons and
# PNGs of one colour (the PNGs through the game's own PNG writer, tools/make_stages.py), the
# folder of game files a suite plays with, and the PNG reader of every suite's screenshots.
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tools"))
from make_stages import encode_png  # noqa: E402  the game's own PNG writer

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def bmp_bytes(width, height, color):
    """A 24-bit bitmap of one colour."""
    row = bytes((color[2], color[1], color[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def ico_bytes(width, height, color):
    # One 32-bit image: a bottom-up bitmap of twice the height (colour, then the AND mask).
    pixels = bytes((color[2], color[1], color[0], 255)) * (width * height)
    mask = b"\0" * (((width + 31) // 32 * 4) * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, len(pixels) + len(mask),
                       0, 0, 0, 0)
    image = info + pixels + mask
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def png_bytes(width, height, color, alpha=None, palette=False):
    """A PNG of one solid colour: RGB, RGBA with the given alpha, or a one-entry palette made
    fully transparent by a transparency chunk."""
    if palette:
        return encode_png(width, height, 3, [b"\0" * width] * height, [(b"PLTE", bytes(color)), (b"tRNS", b"\0")])
    px = bytes(color) + (bytes([alpha]) if alpha is not None else b"")
    return encode_png(width, height, 6 if alpha is not None else 2, [px * width] * height)


def picture_bytes(stage):
    """The file of a stage picture of a fixture: `stage` gives its colour and size, and how it
    is stored: a Windows bitmap (`bmp`) or icon (`ico`), else a PNG (with `alpha` or `palette`,
    as png_bytes takes them)."""
    size, color = stage["size"], stage["color"]
    if stage.get("bmp"):
        return bmp_bytes(*size, color)
    if stage.get("ico"):
        return ico_bytes(*size, color)
    return png_bytes(*size, color, stage.get("alpha"), stage.get("palette", False))


# The stage pictures of the suites' fixtures: distinct solid colours, so that a pixel tells which
# one shows. Picture 2 is smaller than the area (the rest of picture 1 stays), picture 3 is fully
# transparent (its stored colour shows, not white), picture 7 is larger than the area (it is cut
# at the area's edges). Each suite stores some of them in other ways (fixture_stages).
FIXTURE_STAGES = {
    1: dict(color=(10, 20, 200), size=(159, 128)),
    2: dict(color=(200, 120, 10), size=(100, 50)),
    3: dict(color=(30, 160, 90), size=(159, 128), alpha=0),
    4: dict(color=(120, 40, 160), size=(159, 128)),
    5: dict(color=(250, 200, 0), size=(159, 128)),
    6: dict(color=(0, 200, 200), size=(159, 128)),
    7: dict(color=(90, 90, 90), size=(200, 150)),
}


def fixture_stages(stored):
    """FIXTURE_STAGES, each picture k of `stored` ({k: {key: value}}) with those keys as well
    (picture_bytes' `bmp`, `ico`, `alpha`, `palette`)."""
    return {k: dict(stage, **stored.get(k, {})) for k, stage in FIXTURE_STAGES.items()}


def write_game_files(folder, words, stages, missing=()):
    """The game's files in `folder`: dico.txt with `words`, one a line, and the stage pictures
    {k: stage} as 01.png to 07.png (picture_bytes), but for the files named in `missing`."""
    if "dico.txt" not in missing:
        with open(os.path.join(folder, "dico.txt"), "w", encoding="utf-8") as f:
            f.write("".join(w + "\n" for w in words))
    for k, stage in stages.items():
        name = "%02d.png" % k
        if name not in missing:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(picture_bytes(stage))


class Pixels:
    """A decoded picture: `rgb` holds three bytes a pixel, row by row from the top; called with
    (x, y), it gives that pixel's (r, g, b)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def __call__(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


def _unfilter(raw, height, stride, bpp):
    """The scanlines of the image data without their filters."""
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif f != 0:
            raise ValueError("unknown PNG filter %d" % f)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def read_png(data):
    """Decodes a PNG that is not interlaced (what the screenshot tools and Chromium write) into
    Pixels: grey, RGB, palette, grey and alpha or RGBA, at 8 or 16 bits (grey and palette also
    at 1, 2 and 4); alpha is left out, 16-bit samples are scaled to 8 bits, rounded down."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG file")
    pos, idat, palette, header = 8, [], b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("a PNG without its header")
    width, height, depth, colour, _, _, interlaced = header
    if interlaced or colour not in (0, 2, 3, 4, 6):
        raise ValueError("a PNG of colour type %d, interlace %d" % (colour, interlaced))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = (width * channels * depth + 7) // 8
    rows = _unfilter(zlib.decompress(b"".join(idat)), height, stride, max(1, channels * depth // 8))
    if depth < 8:  # grey or palette: one value for each pixel, then as at 8 bits
        mask, per_byte = (1 << depth) - 1, 8 // depth
        rows = bytearray((rows[y * stride + x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
                         for y in range(height) for x in range(width))
        if colour == 0:
            rows = bytearray(v * 255 // mask for v in rows)
    elif depth == 16:  # to 8 bits, rounded down
        rows = bytearray((rows[i] << 8 | rows[i + 1]) * 255 // 65535 for i in range(0, len(rows), 2))
    rgb = bytearray(width * height * 3)
    if colour == 3:
        for i, v in enumerate(rows):
            rgb[3 * i:3 * i + 3] = palette[3 * v:3 * v + 3]
    elif colour in (0, 4):
        for c in range(3):
            rgb[c::3] = rows[0::channels]
    else:
        for c in range(3):
            rgb[c::3] = rows[c::channels]
    return Pixels(width, height, bytes(rgb))
