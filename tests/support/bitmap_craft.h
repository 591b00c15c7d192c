// bitmap_craft.h: small Windows bitmaps and icons of one colour, and what every platform's
// decoder must say of their alpha channel (TkBitmap::hasAlpha), one table for all of them.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace bitmap_craft {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A BITMAPINFOHEADER (40 bytes) without compression, or with `alphaMask` a BITMAPV5HEADER
// (124 bytes) whose bit fields give the fourth byte of each pixel as alpha.
inline void PutInfoHeader(Bytes& v, int width, int rows, int bits, uint32_t imageSize, bool alphaMask) {
    Put(v, alphaMask ? 124 : 40, 4);
    Put(v, static_cast<uint32_t>(width), 4);
    Put(v, static_cast<uint32_t>(rows), 4);
    Put(v, 1, 2);
    Put(v, static_cast<uint32_t>(bits), 2);
    Put(v, alphaMask ? 3 : 0, 4);  // BI_BITFIELDS or BI_RGB
    Put(v, imageSize, 4);
    for (int i = 0; i < 4; ++i) Put(v, 0, 4);
    if (!alphaMask) return;
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put(v, mask, 4);
    Put(v, 0x73524742, 4);  // 'sRGB'
    v.resize(v.size() + 36 + 12, 0);  // end points and gamma, unused for sRGB
    Put(v, 4, 4);                     // LCS_GM_IMAGES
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
    Put(v, headers + imageSize, 4);
    Put(v, 0, 4);
    Put(v, headers, 4);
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
    Put(v, 0, 2);
    Put(v, 1, 2);  // an icon
    Put(v, 1, 2);  // one image
    v.insert(v.end(), {uint8_t(width), uint8_t(height), 0, 0});
    Put(v, 1, 2);
    Put(v, 32, 2);
    Put(v, 40 + imageSize, 4);
    Put(v, 6 + 16, 4);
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

}  // namespace bitmap_craft
