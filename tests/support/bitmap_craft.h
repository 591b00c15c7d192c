// bitmap_craft.h: builds Windows bitmap and icon files, from the fields their headers declare or
// from a layout and the pixels it stores, for the decoder's tests, the hostile files, the fuzz
// seeds, the measurements and the Windows end-to-end driver; and the tables of bitmaps and icons
// with what the decoder must make of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "byte_order.h"

namespace bitmap_craft {

using Bytes = std::vector<uint8_t>;

using byte_order::Be32;
using byte_order::Le16;
using byte_order::Le32;
using byte_order::PutLe;
using byte_order::SetLe;

// --- files from the fields of their headers ---

// What a device-independent bitmap's header declares. `header` is its size: 12 for the old
// core header (16-bit sides, no coding, 3-byte palette entries), 40, 52, 56, 108 or 124 for the
// others (from 108 on, in the sRGB colour space).
struct Info {
    int32_t width = 1, height = 1;  // a negative height: rows top down; an icon's image declares
                                    // twice its height (its mask's rows follow the colour rows)
    uint16_t bits = 24;
    uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t coloursUsed = 0;
    uint32_t header = 40;
    // Red, green, blue[, alpha]: after a 40-byte header, else inside the header from byte 40.
    std::vector<uint32_t> masks = {};
    uint32_t imageSize = 0;  // the pixels' size, which a plain bitmap may leave out (0)
};

// The header, and its masks after a 40-byte one: what comes before the palette.
inline Bytes InfoHeader(const Info& i) {
    Bytes v;
    PutLe(v, i.header, 4);
    if (i.header == 12) {
        PutLe(v, static_cast<uint32_t>(i.width), 2);
        PutLe(v, static_cast<uint32_t>(i.height), 2);
        PutLe(v, 1, 2);
        PutLe(v, i.bits, 2);
        return v;
    }
    PutLe(v, static_cast<uint32_t>(i.width), 4);
    PutLe(v, static_cast<uint32_t>(i.height), 4);
    PutLe(v, 1, 2);
    PutLe(v, i.bits, 2);
    PutLe(v, i.compression, 4);
    PutLe(v, i.imageSize, 4);
    PutLe(v, 2835, 4);  // 72 dots per inch, across and down
    PutLe(v, 2835, 4);
    PutLe(v, i.coloursUsed, 4);
    PutLe(v, 0, 4);
    for (uint32_t m : i.masks) PutLe(v, m, 4);
    if (v.size() < i.header) v.resize(i.header, 0);
    if (i.header >= 108) SetLe(v, 56, 0x73524742, 4);  // 'sRGB'; end points and gamma unused
    if (i.header == 124) SetLe(v, 108, 4, 4);          // LCS_GM_IMAGES; no profile
    return v;
}

// A bitmap: its header, `extra` bytes (palette, masks the header does not hold) and `pixelBytes`
// bytes of pixels, all of them 0x00; the header declares `pixelBytes` as the pixels' size.
inline Bytes Image(Info info, size_t extra, size_t pixelBytes) {
    info.imageSize = static_cast<uint32_t>(pixelBytes);
    Bytes b = InfoHeader(info);
    b.resize(b.size() + extra + pixelBytes, 0);
    return b;
}

// A bitmap file ("BM"): the file header, then `image`, whose pixels start `pixelsAt` bytes in.
inline Bytes BitmapFile(const Bytes& image, size_t pixelsAt) {
    Bytes b = {'B', 'M'};
    PutLe(b, static_cast<uint32_t>(14 + image.size()), 4);
    PutLe(b, 0, 4);
    PutLe(b, static_cast<uint32_t>(14 + pixelsAt), 4);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}
// The bitmap file of Image(info, extra, pixelBytes).
inline Bytes BitmapFile(const Info& info, size_t extra, size_t pixelBytes) {
    return BitmapFile(Image(info, extra, pixelBytes), InfoHeader(info).size() + extra);
}

// The V5 bitmap file `b` with an embedded colour profile of `length` bytes that starts where
// `b` ends, of which the file holds `held`, and `padding` bytes after those.
inline Bytes WithProfile(Bytes b, uint32_t length, size_t held, size_t padding = 0) {
    const uint32_t at = static_cast<uint32_t>(b.size() - 14);  // from the start of the header
    b.resize(b.size() + held + padding, 0x11);
    SetLe(b, 14 + 56, 0x4D424544, 4);  // 'MBED'
    SetLe(b, 14 + 112, at, 4);
    SetLe(b, 14 + 116, length, 4);
    SetLe(b, 2, static_cast<uint32_t>(b.size()), 4);
    return b;
}

inline size_t RowBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

// The side of an image as an icon's directory says it: 0 for 256 and more.
inline uint8_t DirectorySide(uint32_t side) { return side >= 256 ? 0 : static_cast<uint8_t>(side); }

// An icon file: its directory, then the images in order, each where its entry says. Each entry
// gives its image's sides and depth as its bitmap header or PNG header declares them.
inline Bytes IconFile(const std::vector<Bytes>& images) {
    Bytes b = {0, 0, 1, 0};
    PutLe(b, static_cast<uint32_t>(images.size()), 2);
    size_t at = 6 + 16 * images.size();
    for (const Bytes& image : images) {
        const bool png = image.size() >= 24 && image[0] == 0x89 && image[1] == 'P';
        const bool dib = !png && image.size() >= 16 && Le32(image.data()) >= 40;
        b.push_back(png ? DirectorySide(Be32(&image[16])) : dib ? DirectorySide(Le32(&image[4])) : 0);
        b.push_back(png ? DirectorySide(Be32(&image[20])) : dib ? DirectorySide(Le32(&image[8]) / 2) : 0);
        b.insert(b.end(), {0, 0});
        PutLe(b, 1, 2);
        PutLe(b, dib ? Le16(&image[14]) : 32, 2);
        PutLe(b, static_cast<uint32_t>(image.size()), 4);
        PutLe(b, static_cast<uint32_t>(at), 4);
        at += image.size();
    }
    for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
    return b;
}

// An icon's image of `width` by `height` at 32 bits: its header, every pixel `bgra` (blue,
// green, red, alpha), the mask of one bit a pixel all clear (its rows padded to 4 bytes), then
// `more` bytes of zeros.
inline Bytes IconImage(int32_t width, int32_t height, std::array<uint8_t, 4> bgra = {}, size_t more = 0) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    Bytes b = Image(Info{width, 2 * height, 32}, 0, pixels * 4 + RowBytes(width, 1) * static_cast<size_t>(height) + more);
    for (size_t i = 0; i < pixels; ++i) std::copy(bgra.begin(), bgra.end(), b.begin() + static_cast<ptrdiff_t>(40 + 4 * i));
    return b;
}

// --- files from a layout and the pixels it stores ---

// How a layout stores pixel (x, y), y from the top: the value in the file (a palette index or
// the packed pixel), and the fields of its header.
struct Layout {
    int width = 5, height = 3;
    int bits = 24;
    uint32_t header = 40, compression = 0;
    bool topDown = false;
    std::vector<uint32_t> masks;  // red, green, blue[, alpha], as in Info
    Bytes palette;                // blue, green, red and one more byte (three in a core header)
    uint32_t coloursUsed = 0;
    std::function<uint32_t(int x, int y)> value;
};

// The info header of the layout at `declaredHeight` rows, its masks and palette: what comes
// before the pixels.
inline Bytes Headers(const Layout& l, int declaredHeight, size_t pixelBytes) {
    Bytes v = InfoHeader(Info{l.width, l.topDown ? -declaredHeight : declaredHeight, static_cast<uint16_t>(l.bits),
                              l.compression, l.coloursUsed, l.header, l.masks, static_cast<uint32_t>(pixelBytes)});
    v.insert(v.end(), l.palette.begin(), l.palette.end());
    return v;
}

// The plain pixel rows of the layout, bottom row first unless it is top-down.
inline Bytes PlainRows(const Layout& l) {
    const size_t stride = RowBytes(l.width, l.bits);
    Bytes v(stride * static_cast<size_t>(l.height), 0);
    for (int r = 0; r < l.height; ++r) {
        const int y = l.topDown ? r : l.height - 1 - r;
        uint8_t* row = v.data() + stride * static_cast<size_t>(r);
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

// The bitmap file of the layout, with a gap of `gap` bytes between its palette and its pixels.
inline Bytes BitmapFileOf(const Layout& l, size_t gap = 0) {
    const Bytes rows = l.compression == 1 || l.compression == 2 ? RleRows(l) : PlainRows(l);
    Bytes image = Headers(l, l.height, rows.size());
    const size_t pixelsAt = image.size() + gap;
    image.resize(pixelsAt, 0xA5);
    image.insert(image.end(), rows.begin(), rows.end());
    return BitmapFile(image, pixelsAt);
}

// An icon of one bitmap image of the layout, whose mask hides the pixels `hidden` says.
inline Bytes IconFileOf(const Layout& l, bool (*hidden)(int x, int y)) {
    const Bytes rows = PlainRows(l);
    const size_t stride = RowBytes(l.width, 1);
    Bytes mask(stride * static_cast<size_t>(l.height), 0);
    for (int r = 0; r < l.height; ++r)
        for (int x = 0; x < l.width; ++x)
            if (hidden(x, l.height - 1 - r)) mask[stride * static_cast<size_t>(r) + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    Bytes image = Headers(l, 2 * l.height, rows.size() + mask.size());
    image.insert(image.end(), rows.begin(), rows.end());
    image.insert(image.end(), mask.begin(), mask.end());
    return IconFile({image});
}

// --- pictures of one colour ---

// A bitmap of one colour, rows bottom up, at 24 or 32 bits per pixel (the fourth byte 255);
// `alphaMask` (32 bits only) makes it a BITMAPV5HEADER whose bit fields declare that byte as
// alpha.
inline Bytes SolidBitmap(int width, int height, uint8_t r, uint8_t g, uint8_t b, int bits = 24,
                         bool alphaMask = false) {
    Layout l;
    l.width = width, l.height = height, l.bits = bits;
    if (alphaMask) l.header = 124, l.compression = 3, l.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    l.value = [=](int, int) { return uint32_t{b} | uint32_t{g} << 8 | uint32_t{r} << 16 | 0xFF000000u; };
    return BitmapFileOf(l);
}

// An icon file with one 32-bit image of one colour, every pixel opaque.
inline Bytes SolidIcon(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    return IconFile({IconImage(width, height, {b, g, r, 255})});
}

// --- what the decoder must make of them ---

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

inline uint32_t Index2(int x, int y) { return static_cast<uint32_t>(x + y) % 2; }
inline uint32_t Index16(int x, int y) { return static_cast<uint32_t>(x + 5 * y) % 16; }
inline uint32_t Index12(int x, int y) { return static_cast<uint32_t>(x + 3 * y) % 12; }
inline uint32_t Bgr(int x, int y) {
    return static_cast<uint32_t>(40 * x + 7) | static_cast<uint32_t>(70 * y + 11) << 8 | static_cast<uint32_t>(25 * (x + y) + 3) << 16;
}
inline uint32_t BgrJunk(int x, int y) { return Bgr(x, y) | 0x77000000u; }
// Alpha in the fourth byte of the pixel value.
inline uint32_t BgrAlpha(int x, int y) { return Bgr(x, y) | static_cast<uint32_t>(50 * x + 30 * y) << 24; }
inline uint8_t AlphaOf(int x, int y) { return static_cast<uint8_t>(50 * x + 30 * y); }
inline uint32_t Packed16(int x, int y) { return static_cast<uint32_t>(0x1357 * (x + 1) + 0x0BAD * y) & 0xFFFF; }
inline uint32_t Packed32(int x, int y) { return 0x9E3779B9u * static_cast<uint32_t>(x + 7 * y + 1); }
inline uint32_t Large(int x, int y) { return static_cast<uint32_t>(x % 256) | static_cast<uint32_t>(y % 256) << 8 | 0x40u << 16; }
inline bool HideDiagonal(int x, int y) { return x == y || x == 4; }
inline uint8_t ShownUnlessDiagonal(int x, int y) { return HideDiagonal(x, y) ? 0 : 255; }

// A layout of `bits` a pixel: indices into a palette of `colours` entries (`entry` bytes each),
// or with no colours the packed pixels themselves.
inline Layout LayoutOf(int bits, uint32_t (*value)(int, int), int colours = 0, int entry = 4) {
    Layout l;
    l.bits = bits, l.value = value;
    if (colours) l.palette = Palette(colours, entry);
    return l;
}
// The layout with its header's fields as `change` sets them.
template <class Change>
Layout With(Layout l, Change change) {
    change(l);
    return l;
}

// Each layout the decoder reads, as a bitmap and, where an icon may hold it, as an icon (its
// mask hiding a diagonal and a column, and a masked pixel keeping the colour stored in it), for
// a drawing area of `areaWidth` by `areaHeight` pixels, to which a picture is cut.
inline std::vector<PixelCase> PixelCases(int areaWidth, int areaHeight) {
    std::vector<PixelCase> cases;
    auto shown = [&](const Layout& l, auto colour, auto alpha) { return Shown(l, colour, alpha, areaWidth, areaHeight); };
    auto bmp = [&](const char* name, const Layout& l, auto colour, auto alpha, bool hasAlpha) {
        cases.push_back({name, false, BitmapFileOf(l), std::min(l.width, areaWidth), std::min(l.height, areaHeight),
                         shown(l, colour, alpha), hasAlpha});
    };
    auto ico = [&](const char* name, const Layout& l, auto colour, auto alpha) {
        cases.push_back({name, true, IconFileOf(l, HideDiagonal), l.width, l.height, shown(l, colour, alpha), true});
    };
    const Layout oneBit = LayoutOf(1, Index2, 2), fourBits = LayoutOf(4, Index16, 16), rgb = LayoutOf(24, Bgr);
    bmp("bitmap_1_bit", oneBit, FromPalette, Opaque, false);
    ico("icon_1_bit", oneBit, FromPalette, ShownUnlessDiagonal);
    bmp("bitmap_4_bits", fourBits, FromPalette, Opaque, false);
    ico("icon_4_bits", fourBits, FromPalette, ShownUnlessDiagonal);
    bmp("bitmap_8_bits_12_colours", With(LayoutOf(8, Index12, 12), [](Layout& l) { l.coloursUsed = 12; }), FromPalette,
        Opaque, false);
    ico("icon_8_bits", LayoutOf(8, Index12, 256), FromPalette, ShownUnlessDiagonal);
    bmp("bitmap_core_header_8_bits", With(LayoutOf(8, Index12, 256, 3), [](Layout& l) { l.header = 12; }), FromPalette,
        Opaque, false);
    bmp("bitmap_16_bits_5_5_5", LayoutOf(16, Packed16), FromMasks, Opaque, false);
    cases.back().imageMagickTolerance = 1;
    bmp("bitmap_16_bits_5_6_5",
        With(LayoutOf(16, Packed16), [](Layout& l) { l.compression = 3, l.masks = {0xF800, 0x07E0, 0x001F}; }),
        FromMasks, Opaque, false);
    cases.back().imageMagickTolerance = 1;
    bmp("bitmap_24_bits", rgb, FromBytes, Opaque, false);
    ico("icon_24_bits", rgb, FromBytes, ShownUnlessDiagonal);
    bmp("bitmap_24_bits_top_down", With(rgb, [](Layout& l) { l.topDown = true; }), FromBytes, Opaque, false);
    bmp("bitmap_32_bits_padding_byte", LayoutOf(32, BgrJunk), FromBytes, Opaque, false);
    ico("icon_32_bits_alpha", LayoutOf(32, BgrAlpha), FromBytes, AlphaOf);
    ico("icon_32_bits_without_alpha", LayoutOf(32, Bgr), FromBytes, ShownUnlessDiagonal);  // the mask says
    cases.back().alphaAsImageMagick = false;
    bmp("bitmap_32_bits_fields_52_byte_header", With(LayoutOf(32, Packed32), [](Layout& l) {
            l.compression = 3, l.header = 52, l.masks = {0x0000FF00, 0xFF000000, 0x00FF0000};
        }), FromMasks, Opaque, false);
    bmp("bitmap_32_bits_fields_56_byte_header_alpha", With(LayoutOf(32, BgrAlpha), [](Layout& l) {
            l.compression = 3, l.header = 56, l.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        }), FromBytes, AlphaOf, true);
    bmp("bitmap_32_bits_10_10_10", With(LayoutOf(32, Packed32), [](Layout& l) {
            l.compression = 3, l.header = 108, l.masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0};
        }), FromMasks, Opaque, false);
    cases.back().imageMagickTolerance = 1;
    bmp("bitmap_rle8", With(LayoutOf(8, Index12, 12), [](Layout& l) { l.compression = 1, l.coloursUsed = 12; }),
        FromPalette, Opaque, false);
    bmp("bitmap_rle4", With(fourBits, [](Layout& l) { l.compression = 2; }), FromPalette, Opaque, false);
    // The gap, the profile after the pixels and the padding are no part of the picture.
    const Layout v5 = With(rgb, [](Layout& l) { l.header = 124; });
    cases.push_back({"bitmap_v5_gap_profile_and_padding", false, WithProfile(BitmapFileOf(v5, 10), 64, 64, 2), 5, 3,
                     shown(v5, FromBytes, Opaque), false});
    // Larger than the drawing area: its top-left corner.
    bmp("bitmap_larger_than_the_area", With(LayoutOf(24, Large), [](Layout& l) { l.width = 170, l.height = 130; }),
        FromBytes, Opaque, false);
    return cases;
}

}  // namespace bitmap_craft
