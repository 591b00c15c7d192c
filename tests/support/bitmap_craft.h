// bitmap_craft.h: small Windows bitmaps and icons of one colour and what the decoder must say of
// their alpha channel (TkBitmap::hasAlpha), and bitmaps and icons in each layout the format
// allows with the pixels they hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "byte_order.h"

namespace bitmap_craft {

using Bytes = std::vector<uint8_t>;

using byte_order::PutLe;

// A BITMAPINFOHEADER (40 bytes) without compression, or with `alphaMask` a BITMAPV5HEADER
// (124 bytes) whose bit fields give the fourth byte of each pixel as alpha.
inline void PutInfoHeader(Bytes& v, int width, int rows, int bits, uint32_t imageSize, bool alphaMask) {
    PutLe(v, alphaMask ? 124 : 40, 4);
    PutLe(v, static_cast<uint32_t>(width), 4);
    PutLe(v, static_cast<uint32_t>(rows), 4);
    PutLe(v, 1, 2);
    PutLe(v, static_cast<uint32_t>(bits), 2);
    PutLe(v, alphaMask ? 3 : 0, 4);  // BI_BITFIELDS or BI_RGB
    PutLe(v, imageSize, 4);
    for (int i = 0; i < 4; ++i) PutLe(v, 0, 4);
    if (!alphaMask) return;
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) PutLe(v, mask, 4);
    PutLe(v, 0x73524742, 4);  // 'sRGB'
    v.resize(v.size() + 36 + 12, 0);  // end points and gamma, unused for sRGB
    PutLe(v, 4, 4);                     // LCS_GM_IMAGES
    v.resize(v.size() + 12, 0);       // no profile; reserved
}

// A bitmap of one colour, rows bottom up, at 24 or 32 bits per pixel (the fourth byte 255);
// `alphaMask` (32 bits only) declares that byte as alpha.
inline Bytes SolidBitmap(int width, int height, uint8_t r, uint8_t g, uint8_t b, int bits = 24,
                         bool alphaMask = false) {
    const int bytes = bits / 8;
    const int stride = (width * bytes + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(stride * height);
    const uint32_t headers = 14 + (alphaMask ? 124 : 40);
    Bytes v = {'B', 'M'};
    PutLe(v, headers + imageSize, 4);
    PutLe(v, 0, 4);
    PutLe(v, headers, 4);
    PutInfoHeader(v, width, height, bits, imageSize, alphaMask);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            v.insert(v.end(), {b, g, r});
            if (bytes == 4) v.push_back(255);
        }
        v.resize(v.size() + (stride - width * bytes), 0);
    }
    return v;
}

// An icon file with one 32-bit image of one colour, every pixel opaque.
inline Bytes SolidIcon(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    const int maskStride = ((width + 31) / 32) * 4;
    const uint32_t imageSize = static_cast<uint32_t>(width * height * 4 + maskStride * height);
    Bytes v;
    PutLe(v, 0, 2);
    PutLe(v, 1, 2);  // an icon
    PutLe(v, 1, 2);  // one image
    v.insert(v.end(), {uint8_t(width), uint8_t(height), 0, 0});
    PutLe(v, 1, 2);
    PutLe(v, 32, 2);
    PutLe(v, 40 + imageSize, 4);
    PutLe(v, 6 + 16, 4);
    PutInfoHeader(v, width, height * 2, 32, imageSize, false);  // colour rows, then the mask rows
    for (int i = 0; i < width * height; ++i) v.insert(v.end(), {b, g, r, 255});
    v.resize(v.size() + maskStride * height, 0);  // all opaque
    return v;
}

// hasAlpha says whether the file gives the picture an alpha channel, not whether some pixel is
// see-through: every one of these is opaque everywhere.
struct AlphaCase {
    const char* name;
    bool icon;  // an icon file, else a bitmap file
    Bytes bytes;
    bool hasAlpha;
};
inline void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<AlphaCase> AlphaCases() {
    return {
        {"bitmap_24_bits", false, SolidBitmap(7, 5, 10, 200, 30), false},
        // The fourth byte of a plain 32-bit bitmap is padding, not alpha.
        {"bitmap_32_bits", false, SolidBitmap(7, 5, 10, 200, 30, 32), false},
        {"bitmap_with_alpha_mask", false, SolidBitmap(7, 5, 10, 200, 30, 32, true), true},
        {"icon_32_bits", true, SolidIcon(7, 5, 10, 200, 30), true},
    };
}

// --- bitmaps and icons in each layout the format allows, and the pixels they hold ---

// A picture and what it shows: `bgra` is its top-left part of at most the drawing area's size,
// row by row from the top, as blue, green, red, alpha.
struct PixelCase {
    const char* name;
    bool icon;
    Bytes bytes;
    int width, height;
    Bytes bgra;
    bool hasAlpha;
    // ImageMagick takes a 32-bit icon's alpha bytes as they are, also when all of them are 0;
    // Windows then takes the mask, and so does the game.
    bool alphaAsImageMagick = true;
    // How far ImageMagick's channels may be from these: it widens a bit field to 16 bits before
    // it narrows it to 8, which rounds a field of other than 8 bits differently, by at most 1.
    int imageMagickTolerance = 0;
};
inline void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

// How a layout stores pixel (x, y), y from the top: the value in the file (a palette index or
// the packed pixel), and the pixel shown.
struct Layout {
    int width = 5, height = 3;
    int bits = 24;
    uint32_t header = 40, compression = 0;
    bool topDown = false;
    std::vector<uint32_t> masks;  // red, green, blue[, alpha]: in the header from 52 bytes on
    Bytes palette;                // blue, green, red and one more byte (three in a core header)
    uint32_t coloursUsed = 0;
    uint32_t (*value)(int x, int y) = nullptr;
};

inline size_t RowBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

// The info header, its masks and palette: what comes before the pixels.
inline Bytes Headers(const Layout& l, int declaredHeight) {
    Bytes v;
    PutLe(v, l.header, 4);
    if (l.header == 12) {
        PutLe(v, static_cast<uint32_t>(l.width), 2);
        PutLe(v, static_cast<uint32_t>(declaredHeight), 2);
        PutLe(v, 1, 2);
        PutLe(v, static_cast<uint32_t>(l.bits), 2);
    } else {
        PutLe(v, static_cast<uint32_t>(l.width), 4);
        PutLe(v, static_cast<uint32_t>(l.topDown ? -declaredHeight : declaredHeight), 4);
        PutLe(v, 1, 2);
        PutLe(v, static_cast<uint32_t>(l.bits), 2);
        PutLe(v, l.compression, 4);
        PutLe(v, 0, 4);  // the size of the pixels may be left out
        PutLe(v, 2835, 4);
        PutLe(v, 2835, 4);
        PutLe(v, l.coloursUsed, 4);
        PutLe(v, 0, 4);
        for (uint32_t m : l.masks) PutLe(v, m, 4);  // after the header at 40 bytes, else inside it
        if (l.header > 40) v.resize(l.header, 0);
        if (l.header >= 108) {
            v[56] = 'B', v[57] = 'G', v[58] = 'R', v[59] = 's';  // 'sRGB', little-endian
        }
    }
    v.insert(v.end(), l.palette.begin(), l.palette.end());
    return v;
}

// The plain pixel rows of the layout, bottom row first unless it is top-down.
inline Bytes PlainRows(const Layout& l) {
    const size_t stride = RowBytes(l.width, l.bits);
    Bytes v(stride * l.height, 0);
    for (int r = 0; r < l.height; ++r) {
        const int y = l.topDown ? r : l.height - 1 - r;
        uint8_t* row = v.data() + stride * r;
        for (int x = 0; x < l.width; ++x) {
            const uint32_t p = l.value(x, y);
            switch (l.bits) {
            case 1: row[x / 8] |= static_cast<uint8_t>((p & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] |= static_cast<uint8_t>((p & 15) << (x % 2 ? 0 : 4)); break;
            default:
                for (int k = 0; k < l.bits / 8; ++k) row[x * (l.bits / 8) + k] = static_cast<uint8_t>(p >> (8 * k));
            }
        }
    }
    return v;
}

// Run-length coded rows, bottom row first: each row a literal run when it holds more than two
// pixels, then a run of its last pixel repeated, an end of line, and an end of bitmap.
inline Bytes RleRows(const Layout& l) {
    Bytes v;
    const bool four = l.compression == 2;
    for (int y = l.height - 1; y >= 0; --y) {
        const int literal = l.width - 2;
        v.insert(v.end(), {0, static_cast<uint8_t>(literal)});
        Bytes bytes;
        for (int x = 0; x < literal; ++x) {
            if (!four)
                bytes.push_back(static_cast<uint8_t>(l.value(x, y)));
            else if (x % 2 == 0)
                bytes.push_back(static_cast<uint8_t>(l.value(x, y) << 4));
            else
                bytes.back() |= static_cast<uint8_t>(l.value(x, y));
        }
        if (bytes.size() % 2) bytes.push_back(0);
        v.insert(v.end(), bytes.begin(), bytes.end());
        const uint32_t a = l.value(l.width - 2, y), b = l.value(l.width - 1, y);
        v.insert(v.end(), {2, static_cast<uint8_t>(four ? (a << 4 | b) : a)});
        if (!four && a != b) v[v.size() - 2] = 1, v.insert(v.end(), {1, static_cast<uint8_t>(b)});
        v.insert(v.end(), {0, 0});
    }
    v.insert(v.end(), {0, 1});
    return v;
}

inline Bytes BitmapFileOf(const Layout& l, size_t gap = 0, const Bytes& after = {}) {
    const Bytes headers = Headers(l, l.height);
    const Bytes rows = l.compression == 1 || l.compression == 2 ? RleRows(l) : PlainRows(l);
    Bytes v = {'B', 'M'};
    PutLe(v, static_cast<uint32_t>(14 + headers.size() + gap + rows.size() + after.size()), 4);
    PutLe(v, 0, 4);
    PutLe(v, static_cast<uint32_t>(14 + headers.size() + gap), 4);
    v.insert(v.end(), headers.begin(), headers.end());
    v.resize(v.size() + gap, 0xA5);
    v.insert(v.end(), rows.begin(), rows.end());
    v.insert(v.end(), after.begin(), after.end());
    return v;
}

// An icon of one bitmap image of the layout, whose mask hides the pixels `hidden` says.
inline Bytes IconFileOf(const Layout& l, bool (*hidden)(int x, int y)) {
    Bytes image = Headers(l, 2 * l.height);
    const Bytes rows = PlainRows(l);
    image.insert(image.end(), rows.begin(), rows.end());
    const size_t stride = RowBytes(l.width, 1);
    Bytes mask(stride * l.height, 0);
    for (int r = 0; r < l.height; ++r)
        for (int x = 0; x < l.width; ++x)
            if (hidden(x, l.height - 1 - r)) mask[stride * r + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    image.insert(image.end(), mask.begin(), mask.end());
    Bytes v;
    PutLe(v, 0, 2);
    PutLe(v, 1, 2);
    PutLe(v, 1, 2);
    v.insert(v.end(), {static_cast<uint8_t>(l.width), static_cast<uint8_t>(l.height), 0, 0});
    PutLe(v, 1, 2);
    PutLe(v, static_cast<uint32_t>(l.bits), 2);
    PutLe(v, static_cast<uint32_t>(image.size()), 4);
    PutLe(v, 6 + 16, 4);
    v.insert(v.end(), image.begin(), image.end());
    return v;
}

// A palette of `n` distinct colours, entries of `entry` bytes.
inline Bytes Palette(int n, int entry = 4) {
    Bytes v;
    for (int i = 0; i < n; ++i) {
        v.insert(v.end(), {static_cast<uint8_t>(17 * i + 5), static_cast<uint8_t>(250 - 13 * i),
                           static_cast<uint8_t>(90 + 31 * i)});
        if (entry == 4) v.push_back(0);
    }
    return v;
}

// The shown pixels of a layout, `alpha(x, y)` their alpha.
inline Bytes Shown(const Layout& l, uint8_t (*colour)(uint32_t value, int channel, const Layout& l),
                   uint8_t (*alpha)(int x, int y), int keepWidth, int keepHeight) {
    Bytes v;
    for (int y = 0; y < std::min(l.height, keepHeight); ++y)
        for (int x = 0; x < std::min(l.width, keepWidth); ++x) {
            const uint32_t p = l.value(x, y);
            for (int c = 0; c < 3; ++c) v.push_back(colour(p, c, l));
            v.push_back(alpha(x, y));
        }
    return v;
}

inline uint8_t FromPalette(uint32_t index, int channel, const Layout& l) {
    const size_t entry = l.header == 12 ? 3 : 4;
    return l.palette[index * entry + static_cast<size_t>(channel)];
}
// Blue, green, red bytes, low byte first: 24-bit pixels and plain 32-bit ones.
inline uint8_t FromBytes(uint32_t p, int channel, const Layout&) { return static_cast<uint8_t>(p >> (8 * channel)); }
// Through the layout's masks (or 5-5-5 for plain 16 bits), scaled to 8 bits, rounded down.
inline uint8_t FromMasks(uint32_t p, int channel, const Layout& l) {
    const uint32_t defaults[3] = {0x001F, 0x03E0, 0x7C00};
    const uint32_t mask = l.masks.empty() ? defaults[channel] : l.masks[2 - channel];  // blue first
    uint32_t shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint64_t most = mask >> shift, v = (p & mask) >> shift;
    return static_cast<uint8_t>(v * 255 / most);
}
inline uint8_t Opaque(int, int) { return 255; }
// Alpha from the fourth byte of a pixel value as `value` makes it.
inline uint8_t Checker(int x, int y) { return (x + y) % 2 ? 0 : 255; }

inline uint32_t Index2(int x, int y) { return static_cast<uint32_t>(x + y) % 2; }
inline uint32_t Index16(int x, int y) { return static_cast<uint32_t>(x + 5 * y) % 16; }
inline uint32_t Index12(int x, int y) { return static_cast<uint32_t>(x + 3 * y) % 12; }
inline uint32_t Bgr(int x, int y) {
    return static_cast<uint32_t>(40 * x + 7) | static_cast<uint32_t>(70 * y + 11) << 8 | static_cast<uint32_t>(25 * (x + y) + 3) << 16;
}
inline uint32_t BgrJunk(int x, int y) { return Bgr(x, y) | 0x77000000u; }
inline uint32_t BgrAlpha(int x, int y) { return Bgr(x, y) | static_cast<uint32_t>(50 * x + 30 * y) << 24; }
inline uint8_t AlphaOf(int x, int y) { return static_cast<uint8_t>(50 * x + 30 * y); }
inline uint32_t Packed16(int x, int y) { return static_cast<uint32_t>(0x1357 * (x + 1) + 0x0BAD * y) & 0xFFFF; }
inline uint32_t Packed32(int x, int y) { return 0x9E3779B9u * static_cast<uint32_t>(x + 7 * y + 1); }
inline uint32_t Large(int x, int y) { return static_cast<uint32_t>(x % 256) | static_cast<uint32_t>(y % 256) << 8 | 0x40u << 16; }
inline bool HideDiagonal(int x, int y) { return x == y || x == 4; }
inline uint8_t ShownUnlessDiagonal(int x, int y) { return HideDiagonal(x, y) ? 0 : 255; }

// The cases for a drawing area of `areaWidth` by `areaHeight` pixels, to which a picture is cut.
inline std::vector<PixelCase> PixelCases(int areaWidth, int areaHeight) {
    std::vector<PixelCase> cases;
    auto shown = [&](const Layout& l, auto colour, auto alpha) {
        return Shown(l, colour, alpha, areaWidth, areaHeight);
    };
    auto bmp = [&](const char* name, const Layout& l, auto colour, auto alpha, bool hasAlpha, size_t gap = 0,
                   const Bytes& after = {}) {
        cases.push_back({name, false, BitmapFileOf(l, gap, after), std::min(l.width, areaWidth), std::min(l.height, areaHeight),
                         shown(l, colour, alpha), hasAlpha});
    };
    auto ico = [&](const char* name, const Layout& l, auto colour, auto alpha, bool (*hidden)(int, int)) {
        cases.push_back({name, true, IconFileOf(l, hidden), l.width, l.height, shown(l, colour, alpha), true});
    };
    Layout l;
    l = {};
    l.bits = 1, l.palette = Palette(2), l.value = Index2;
    bmp("bitmap_1_bit", l, FromPalette, Opaque, false);
    l = {};
    l.bits = 4, l.palette = Palette(16), l.value = Index16;
    bmp("bitmap_4_bits", l, FromPalette, Opaque, false);
    l = {};
    l.bits = 8, l.palette = Palette(12), l.coloursUsed = 12, l.value = Index12;
    bmp("bitmap_8_bits_12_colours", l, FromPalette, Opaque, false);
    l = {};
    l.bits = 8, l.header = 12, l.palette = Palette(256, 3), l.value = Index12;
    bmp("bitmap_core_header_8_bits", l, FromPalette, Opaque, false);
    l = {};
    l.bits = 16, l.value = Packed16;
    bmp("bitmap_16_bits_5_5_5", l, FromMasks, Opaque, false);
    cases.back().imageMagickTolerance = 1;
    l = {};
    l.bits = 16, l.compression = 3, l.masks = {0xF800, 0x07E0, 0x001F}, l.value = Packed16;
    bmp("bitmap_16_bits_5_6_5", l, FromMasks, Opaque, false);
    cases.back().imageMagickTolerance = 1;
    l = {};
    l.value = Bgr;
    bmp("bitmap_24_bits", l, FromBytes, Opaque, false);
    l.topDown = true;
    bmp("bitmap_24_bits_top_down", l, FromBytes, Opaque, false);
    l = {};
    l.bits = 32, l.value = BgrJunk;
    bmp("bitmap_32_bits_padding_byte", l, FromBytes, Opaque, false);
    l = {};
    l.bits = 32, l.compression = 3, l.header = 52, l.masks = {0x0000FF00, 0xFF000000, 0x00FF0000}, l.value = Packed32;
    bmp("bitmap_32_bits_fields_52_byte_header", l, FromMasks, Opaque, false);
    l = {};
    l.bits = 32, l.compression = 3, l.header = 56, l.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    l.value = BgrAlpha;
    bmp("bitmap_32_bits_fields_56_byte_header_alpha", l, FromBytes, AlphaOf, true);
    l = {};
    l.bits = 32, l.compression = 3, l.header = 108, l.masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, l.value = Packed32;
    bmp("bitmap_32_bits_10_10_10", l, FromMasks, Opaque, false);
    cases.back().imageMagickTolerance = 1;
    l = {};
    l.bits = 8, l.compression = 1, l.palette = Palette(12), l.coloursUsed = 12, l.value = Index12;
    bmp("bitmap_rle8", l, FromPalette, Opaque, false);
    l = {};
    l.bits = 4, l.compression = 2, l.palette = Palette(16), l.value = Index16;
    bmp("bitmap_rle4", l, FromPalette, Opaque, false);
    // The gap, the profile after the pixels and the padding are no part of the picture.
    l = {};
    l.header = 124, l.value = Bgr;
    {
        Bytes b = BitmapFileOf(l, 10, Bytes(64 + 2, 0x3C));
        const uint32_t profileAt = static_cast<uint32_t>(b.size() - 66 - 14);
        for (int i = 0; i < 4; ++i) {
            b[14 + 56 + i] = static_cast<uint8_t>("DEBM"[i]);  // 'MBED', little-endian
            b[14 + 112 + i] = static_cast<uint8_t>(profileAt >> (8 * i));
            b[14 + 116 + i] = static_cast<uint8_t>(64 >> (8 * i));
        }
        cases.push_back({"bitmap_v5_gap_profile_and_padding", false, b, 5, 3, shown(l, FromBytes, Opaque), false});
    }
    // Larger than the drawing area: its top-left corner.
    l = {};
    l.width = 170, l.height = 130, l.value = Large;
    bmp("bitmap_larger_than_the_area", l, FromBytes, Opaque, false);
    // Icons: a masked pixel keeps the colour stored in it.
    l = {};
    l.bits = 1, l.palette = Palette(2), l.value = Index2;
    ico("icon_1_bit", l, FromPalette, ShownUnlessDiagonal, HideDiagonal);
    l = {};
    l.bits = 4, l.palette = Palette(16), l.value = Index16;
    ico("icon_4_bits", l, FromPalette, ShownUnlessDiagonal, HideDiagonal);
    l = {};
    l.bits = 8, l.palette = Palette(256), l.value = Index12;
    ico("icon_8_bits", l, FromPalette, ShownUnlessDiagonal, HideDiagonal);
    l = {};
    l.value = Bgr;
    ico("icon_24_bits", l, FromBytes, ShownUnlessDiagonal, HideDiagonal);
    l = {};
    l.bits = 32, l.value = BgrAlpha;
    ico("icon_32_bits_alpha", l, FromBytes, AlphaOf, HideDiagonal);
    l = {};
    l.bits = 32, l.value = Bgr;  // no pixel has any alpha: the mask says
    ico("icon_32_bits_without_alpha", l, FromBytes, ShownUnlessDiagonal, HideDiagonal);
    cases.back().alphaAsImageMagick = false;
    return cases;
}

}  // namespace bitmap_craft
