// dib_craft.h: builds Windows bitmap and icon files from their parts, for the tests of what a
// bitmap or icon may declare and hold, the hostile files and the measurements.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_order.h"

namespace dib {

using Bytes = std::vector<uint8_t>;

using byte_order::PutLe;

// What a device-independent bitmap's header declares. `header` is its size: 12 for the old
// core header (16-bit sides, no coding, 3-byte palette entries), 40 and up for the others.
struct Info {
    int32_t width = 1, height = 1;  // an icon's image declares twice its height
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;       // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t coloursUsed = 0;
    uint32_t header = 40;
};

// The bitmap: its header, `extra` bytes (colour masks, palette) and `pixelBytes` bytes of
// pixels, all of them 0x00 but the header.
inline Bytes Image(const Info& info, size_t extra, size_t pixelBytes) {
    Bytes b;
    PutLe(b, info.header, 4);
    if (info.header == 12) {
        PutLe(b, static_cast<uint32_t>(info.width), 2);
        PutLe(b, static_cast<uint32_t>(info.height), 2);
        PutLe(b, 1, 2);
        PutLe(b, info.bitsPerPixel, 2);
    } else {
        PutLe(b, static_cast<uint32_t>(info.width), 4);
        PutLe(b, static_cast<uint32_t>(info.height), 4);
        PutLe(b, 1, 2);
        PutLe(b, info.bitsPerPixel, 2);
        PutLe(b, info.compression, 4);
        PutLe(b, static_cast<uint32_t>(pixelBytes), 4);
        PutLe(b, 2835, 4);
        PutLe(b, 2835, 4);
        PutLe(b, info.coloursUsed, 4);
        PutLe(b, 0, 4);
        b.resize(info.header, 0);
    }
    b.resize(b.size() + extra + pixelBytes, 0);
    return b;
}

// A bitmap file ("BM"): the file header, then `image`, whose pixels start after its header and
// `extra` bytes.
inline Bytes BitmapFile(const Bytes& image, const Info& info, size_t extra) {
    Bytes b = {'B', 'M'};
    PutLe(b, static_cast<uint32_t>(14 + image.size()), 4);
    PutLe(b, 0, 4);
    PutLe(b, static_cast<uint32_t>(14 + info.header + extra), 4);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

// The side of an image as an icon's directory says it: 0 for 256 and more.
inline uint8_t DirectorySide(uint32_t side) { return side >= 256 ? 0 : static_cast<uint8_t>(side); }

// An icon file: its directory, then the images in order, each where its entry says. Each entry
// gives its image's sides as its bitmap header or PNG header declares them.
inline Bytes IconFile(const std::vector<Bytes>& images) {
    Bytes b = {0, 0, 1, 0};
    PutLe(b, static_cast<uint32_t>(images.size()), 2);
    size_t at = 6 + 16 * images.size();
    auto le = [](const Bytes& i, size_t k) { return uint32_t{i[k]} | uint32_t{i[k + 1]} << 8 | uint32_t{i[k + 2]} << 16 | uint32_t{i[k + 3]} << 24; };
    auto be = [](const Bytes& i, size_t k) { return uint32_t{i[k]} << 24 | uint32_t{i[k + 1]} << 16 | uint32_t{i[k + 2]} << 8 | i[k + 3]; };
    for (const Bytes& image : images) {
        const bool png = image.size() >= 24 && image[0] == 0x89 && image[1] == 'P';
        const bool dib = !png && image.size() >= 12 && le(image, 0) >= 40;
        b.push_back(png ? DirectorySide(be(image, 16)) : dib ? DirectorySide(le(image, 4)) : 0);
        b.push_back(png ? DirectorySide(be(image, 20)) : dib ? DirectorySide(le(image, 8) / 2) : 0);
        b.insert(b.end(), {0, 0});
        PutLe(b, 1, 2);
        PutLe(b, 32, 2);
        PutLe(b, static_cast<uint32_t>(image.size()), 4);
        PutLe(b, static_cast<uint32_t>(at), 4);
        at += image.size();
    }
    for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
    return b;
}

}  // namespace dib
