// bitmap_decoder.cpp: Windows bitmaps and the bitmap images of icons, decoded by the game.
#include "resources/bitmap_decoder.h"

#include <algorithm>
#include <bit>

#include "toolkit/pictures.h"

namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

constexpr size_t FILE_HEADER = 14;
constexpr uint32_t PLAIN = 0, RLE8 = 1, RLE4 = 2, BIT_FIELDS = 3, ALPHA_BIT_FIELDS = 6;

// One colour channel of a pixel of 16 or 32 bits: where its bits are, scaled to 8 bits (the
// largest value to 255, rounded down, as ImageMagick does).
struct Field {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t most = 0;  // the channel's largest value
    explicit Field(uint32_t m = 0) : mask(m), shift(m ? std::countr_zero(m) : 0), most(m >> shift) {}
    uint8_t Of(uint32_t pixel) const {
        if (most == 0) return 0;
        const uint64_t v = (pixel & mask) >> shift;
        return static_cast<uint8_t>(v * 255 / most);
    }
};

// What a device-independent bitmap's header declares.
struct Dib {
    uint32_t width = 0, rows = 0;  // rows of colour pixels (an icon's mask has as many more)
    bool topDown = false;
    uint32_t bits = 0, compression = PLAIN;
    const uint8_t* palette = nullptr;
    size_t entries = 0, entryBytes = 4;
    Field red, green, blue, alpha;
    size_t headers = 0;  // the header and its colour masks; the palette follows
};

// Reads the header at `p` (`left` bytes from there on); false for anything a well-formed file
// does not hold, and for more than MAX_PLATFORM_PICTURE_PIXELS.
bool ReadDib(const uint8_t* p, size_t left, bool icon, Dib& d) {
    if (left < 12) return false;
    const uint32_t header = Le32(p);
    uint32_t colours = 0;
    int64_t height = 0;
    if (header == 12) {
        d.width = Le16(p + 4);
        height = Le16(p + 6);
        d.bits = Le16(p + 10);
        d.entryBytes = 3;
    } else if (header == 40 || header == 52 || header == 56 || header == 108 || header == 124) {
        if (left < header) return false;
        const int32_t w = static_cast<int32_t>(Le32(p + 4));
        height = static_cast<int32_t>(Le32(p + 8));
        if (w <= 0 || height == 0 || height == INT32_MIN) return false;
        d.width = static_cast<uint32_t>(w);
        d.topDown = height < 0;
        if (d.topDown) height = -height;
        d.bits = Le16(p + 14);
        d.compression = Le32(p + 16);
        colours = Le32(p + 32);
    } else {
        return false;
    }
    d.headers = header;
    const uint32_t c = d.compression;
    const bool fields = c == BIT_FIELDS || c == ALPHA_BIT_FIELDS;
    if (fields && header == 40) {
        d.headers += c == BIT_FIELDS ? 12 : 16;  // the masks follow the header
        if (left < d.headers) return false;
    }
    const bool depthFits = c == PLAIN   ? (d.bits == 1 || d.bits == 4 || d.bits == 8 || d.bits == 16 ||
                                           d.bits == 24 || d.bits == 32)
                           : c == RLE8  ? d.bits == 8
                           : c == RLE4  ? d.bits == 4
                           : fields     ? (d.bits == 16 || d.bits == 32)
                                        : false;
    if (!depthFits || ((c == RLE8 || c == RLE4) && d.topDown) || (icon && c != PLAIN)) return false;
    d.rows = static_cast<uint32_t>(icon ? height / 2 : height);
    if (!PlatformPictureSizeAllowed(d.width, d.rows)) return false;
    if (fields) {
        d.red = Field(Le32(p + 40));
        d.green = Field(Le32(p + 44));
        d.blue = Field(Le32(p + 48));
        if (c == ALPHA_BIT_FIELDS || header >= 56) d.alpha = Field(Le32(p + 52));
    } else if (d.bits == 16) {
        d.red = Field(0x7C00), d.green = Field(0x03E0), d.blue = Field(0x001F);
    } else if (d.bits == 32) {
        d.red = Field(0xFF0000), d.green = Field(0xFF00), d.blue = Field(0xFF);
    }
    if (d.bits <= 8) {
        const size_t full = size_t{1} << d.bits;
        d.entries = colours == 0 ? full : std::min<size_t>(colours, full);
        if ((left - d.headers) / d.entryBytes < d.entries) return false;  // the palette is cut short
        d.palette = p + d.headers;
    }
    return true;
}

size_t Stride(uint32_t width, uint32_t bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

// A palette entry as blue, green, red, opaque; black past the entries the palette holds.
void PutEntry(const Dib& d, uint32_t index, uint8_t* to) {
    if (index < d.entries) {
        const uint8_t* e = d.palette + index * d.entryBytes;
        to[0] = e[0], to[1] = e[1], to[2] = e[2];
    } else {
        to[0] = to[1] = to[2] = 0;
    }
    to[3] = 0xFF;
}

// Pixel x of a row of plain pixels, as blue, green, red, alpha.
void PutPixel(const Dib& d, const uint8_t* row, uint32_t x, uint8_t* to) {
    switch (d.bits) {
    case 1: PutEntry(d, (row[x / 8] >> (7 - x % 8)) & 1u, to); return;
    case 4: PutEntry(d, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xFu, to); return;
    case 8: PutEntry(d, row[x], to); return;
    case 24:
        to[0] = row[3 * x], to[1] = row[3 * x + 1], to[2] = row[3 * x + 2], to[3] = 0xFF;
        return;
    default: {
        const uint32_t v = d.bits == 16 ? Le16(row + 2 * size_t{x}) : Le32(row + 4 * size_t{x});
        to[0] = d.blue.Of(v), to[1] = d.green.Of(v), to[2] = d.red.Of(v);
        to[3] = d.alpha.mask ? d.alpha.Of(v) : 0xFF;
    }
    }
}

bool Begin(const Dib& d, int keepWidth, int keepHeight, TkBitmap& out) {
    if (keepWidth <= 0 || keepHeight <= 0) return false;
    out.width = static_cast<int>(std::min<uint32_t>(d.width, static_cast<uint32_t>(keepWidth)));
    out.height = static_cast<int>(std::min<uint32_t>(d.rows, static_cast<uint32_t>(keepHeight)));
    return out.pixels.Allocate(static_cast<size_t>(out.width) * out.height * 4);
}

uint8_t* At(TkBitmap& out, uint32_t x, uint32_t y) {
    return &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
}

// The row of plain pixels shown at y (0 at the top).
const uint8_t* Row(const Dib& d, const uint8_t* pixels, size_t stride, uint32_t y) {
    return pixels + stride * (d.topDown ? y : d.rows - 1 - y);
}

bool DecodePlain(const Dib& d, const uint8_t* pixels, size_t bytes, int keepWidth, int keepHeight,
                 TkBitmap& out) {
    const size_t stride = Stride(d.width, d.bits);
    if (bytes / stride < d.rows || !Begin(d, keepWidth, keepHeight, out)) return false;
    for (uint32_t y = 0; y < static_cast<uint32_t>(out.height); ++y)
        for (uint32_t x = 0; x < static_cast<uint32_t>(out.width); ++x)
            PutPixel(d, Row(d, pixels, stride, y), x, At(out, x, y));
    return true;
}

// Run-length coded pixels, bottom row first. Only pixels of the kept part are written, each
// at most once a run, so the work is bounded by the file's bytes and the kept part. Pixels no
// run reaches are black, as in the rows a decoder leaves unpainted.
bool DecodeRle(const Dib& d, const uint8_t* p, size_t size, int keepWidth, int keepHeight,
               TkBitmap& out) {
    if (!Begin(d, keepWidth, keepHeight, out)) return false;
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 0;
        out.pixels[i + 3] = 0xFF;
    }
    const bool four = d.compression == RLE4;
    uint64_t x = 0, row = 0;  // row counts from the bottom
    // Puts `count` pixels from x on, the k-th of them palette entry index(k).
    auto put = [&](uint32_t count, auto index) {
        if (row < d.rows && d.rows - 1 - row < static_cast<uint64_t>(out.height)) {
            const uint32_t y = static_cast<uint32_t>(d.rows - 1 - row);
            for (uint32_t k = 0; k < count && x + k < static_cast<uint64_t>(out.width); ++k)
                PutEntry(d, index(k), At(out, static_cast<uint32_t>(x + k), y));
        }
        x += count;
    };
    size_t i = 0;
    while (i + 2 <= size && row < d.rows) {
        const uint32_t a = p[i], b = p[i + 1];
        i += 2;
        if (a > 0) {  // a run of `a` pixels
            put(a, [&](uint32_t k) { return four ? (k % 2 ? b & 0xFu : b >> 4) : b; });
        } else if (b == 0) {  // end of line
            x = 0;
            ++row;
        } else if (b == 1) {  // end of bitmap
            break;
        } else if (b == 2) {  // a move right and up
            if (i + 2 > size) break;
            x += p[i];
            row += p[i + 1];
            i += 2;
        } else {  // `b` pixels as they are, padded to a whole number of 16-bit words
            const size_t bytes = four ? (b + 1) / 2 : b;
            if (size - i < bytes) break;
            const uint8_t* literal = p + i;
            put(b, [&](uint32_t k) { return four ? (literal[k / 2] >> (k % 2 ? 0 : 4)) & 0xFu : literal[k]; });
            i += (bytes + 1) & ~size_t{1};
        }
    }
    return true;
}

}  // namespace

bool DecodeBitmapFile(const uint8_t* data, size_t size, int keepWidth, int keepHeight, TkBitmap& out) {
    Dib d;
    if (size < FILE_HEADER || data[0] != 'B' || data[1] != 'M' ||
        !ReadDib(data + FILE_HEADER, size - FILE_HEADER, false, d))
        return false;
    const size_t at = Le32(data + 10);
    if (at < FILE_HEADER + d.headers || at > size) return false;
    out.hasAlpha = d.alpha.mask != 0;
    if (d.compression == RLE8 || d.compression == RLE4)
        return DecodeRle(d, data + at, size - at, keepWidth, keepHeight, out);
    return DecodePlain(d, data + at, size - at, keepWidth, keepHeight, out);
}

bool DecodeIconImage(const uint8_t* data, size_t size, int keepWidth, int keepHeight, TkBitmap& out) {
    Dib d;
    if (!ReadDib(data, size, true, d)) return false;
    const size_t at = d.headers + d.entries * d.entryBytes;
    const size_t stride = Stride(d.width, d.bits), maskStride = Stride(d.width, 1);
    if (size < at || (size - at) / (stride + maskStride) < d.rows) return false;
    if (!DecodePlain(d, data + at, stride * d.rows, keepWidth, keepHeight, out)) return false;
    out.hasAlpha = true;
    // At 32 bits the fourth byte is the alpha, unless no pixel of the image has any.
    bool alphaBytes = false;
    for (uint32_t y = 0; d.bits == 32 && !alphaBytes && y < d.rows; ++y) {
        const uint8_t* row = data + at + stride * y;
        for (uint32_t x = 0; x < d.width && !alphaBytes; ++x) alphaBytes = row[4 * size_t{x} + 3] != 0;
    }
    const uint8_t* mask = data + at + stride * d.rows;
    for (uint32_t y = 0; y < static_cast<uint32_t>(out.height); ++y) {
        const uint8_t* bits = Row(d, mask, maskStride, y);
        for (uint32_t x = 0; x < static_cast<uint32_t>(out.width); ++x) {
            uint8_t* to = At(out, x, y);
            if (alphaBytes)
                to[3] = Row(d, data + at, stride, y)[4 * size_t{x} + 3];
            else
                to[3] = (bits[x / 8] >> (7 - x % 8)) & 1u ? 0 : 0xFF;
        }
    }
    return true;
}
