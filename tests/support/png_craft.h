// png_craft.h: builds PNG files chunk by chunk, for the fuzz seeds, the unit tests, the hostile
// files and the Windows end-to-end driver.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_order.h"

namespace craft {

using Bytes = std::vector<uint8_t>;

using byte_order::PutBe;

inline Bytes Signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// One chunk: length, type, data and the CRC of type and data.
inline Bytes Chunk(const char* type, const Bytes& data) {
    // Sized once and written in place: GCC 12 sees phantom overflows in a chain of inserts.
    Bytes out(12 + data.size());
    for (int k = 0; k < 4; ++k) {
        out[static_cast<size_t>(k)] = static_cast<uint8_t>(data.size() >> (24 - 8 * k));
        out[4 + static_cast<size_t>(k)] = static_cast<uint8_t>(type[k]);
    }
    if (!data.empty()) std::memcpy(out.data() + 8, data.data(), data.size());
    out.resize(8 + data.size());
    uLong crc = crc32(0L, out.data() + 4, static_cast<uInt>(4 + data.size()));
    PutBe(out, static_cast<uint32_t>(crc), 4);
    return out;
}

inline Bytes IhdrData(uint32_t width, uint32_t height, int bitDepth, int colorType, bool interlaced) {
    Bytes d;
    PutBe(d, width, 4);
    PutBe(d, height, 4);
    d.push_back(static_cast<uint8_t>(bitDepth));
    d.push_back(static_cast<uint8_t>(colorType));
    d.push_back(0);  // compression
    d.push_back(0);  // filter method
    d.push_back(interlaced ? 1 : 0);
    return d;
}

// Compresses `raw` (filter bytes and scanlines) as a zlib stream, at zlib's `level` 0 to 9.
inline Bytes Deflate(const Bytes& raw, int level = 9) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

// The zlib stream of `rows` all-zero scanlines of `rowBytes` bytes each (filter byte included),
// compressed row by row so that a huge picture never needs its raw bytes in memory.
inline Bytes DeflateZeroRows(size_t rowBytes, uint64_t rows) {
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("deflateInit failed");
    Bytes row(rowBytes, 0), out, block(1 << 16);
    for (uint64_t y = 0; y <= rows; ++y) {
        bool last = y == rows;
        z.next_in = row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(rowBytes);
        int ret;
        do {
            z.next_out = block.data();
            z.avail_out = static_cast<uInt>(block.size());
            ret = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.insert(out.end(), block.data(), block.data() + (block.size() - z.avail_out));
        } while (z.avail_out == 0 || (last && ret != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
}

// The raw sample of channel `channel` of pixel (x, y), at the file's bit depth; channels follow
// the colour type (palette index, grey, grey and alpha, RGB, RGBA).
using Sample = std::function<unsigned(int x, int y, int channel)>;

inline int Channels(int colorType) {
    switch (colorType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette
        case 4: return 2;  // grey + alpha
        default: return 4; // RGBA
    }
}

// Filter byte 0 and packed samples for each row of the sub-image x0 + dx*i, y0 + dy*j.
inline void AppendRows(Bytes& raw, int width, int height, int colorType, int depth, int x0, int y0,
                       int dx, int dy, const Sample& sample) {
    const int channels = Channels(colorType);
    for (int y = y0; y < height; y += dy) {
        if (x0 >= width) return;
        raw.push_back(0);
        unsigned acc = 0;
        int bits = 0;
        for (int x = x0; x < width; x += dx) {
            for (int ch = 0; ch < channels; ++ch) {
                const unsigned v = sample(x, y, ch);
                if (depth == 16) {
                    raw.push_back(static_cast<uint8_t>(v >> 8));
                    raw.push_back(static_cast<uint8_t>(v));
                } else if (depth == 8) {
                    raw.push_back(static_cast<uint8_t>(v));
                } else {
                    acc = (acc << depth) | v;
                    bits += depth;
                    if (bits == 8) {
                        raw.push_back(static_cast<uint8_t>(acc));
                        acc = 0;
                        bits = 0;
                    }
                }
            }
        }
        if (bits > 0) raw.push_back(static_cast<uint8_t>(acc << (8 - bits)));
    }
}

// The compressed image data of `sample`, in Adam7's seven passes when `interlaced`.
inline Bytes ImageData(int width, int height, int colorType, int depth, bool interlaced, const Sample& sample) {
    Bytes raw;
    if (!interlaced) {
        AppendRows(raw, width, height, colorType, depth, 0, 0, 1, 1, sample);
    } else {
        static const int ADAM7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : ADAM7) AppendRows(raw, width, height, colorType, depth, p[0], p[1], p[2], p[3], sample);
    }
    return Deflate(raw);
}

// A whole file: signature, IHDR, the given chunks in order, IEND.
inline Bytes File(const Bytes& ihdr, const std::vector<Bytes>& chunks) {
    Bytes out = Signature();
    Bytes c = Chunk("IHDR", ihdr);
    out.insert(out.end(), c.begin(), c.end());
    for (const Bytes& k : chunks) out.insert(out.end(), k.begin(), k.end());
    c = Chunk("IEND", {});
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A whole picture of `sample`: the chunks of `before` (PLTE, tRNS...) come before its image data.
inline Bytes Picture(int width, int height, int colorType, int depth, bool interlaced, const Sample& sample,
                     std::vector<Bytes> before = {}) {
    before.push_back(Chunk("IDAT", ImageData(width, height, colorType, depth, interlaced, sample)));
    return File(IhdrData(static_cast<uint32_t>(width), static_cast<uint32_t>(height), depth, colorType, interlaced),
                before);
}

// An opaque 8-bit RGB picture of one colour.
inline Bytes SolidPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    return Picture(width, height, 2, 8, false, [=](int, int, int ch) -> unsigned { return ch == 0 ? r : ch == 1 ? g : b; });
}

// A complete, valid, all-black picture of grey samples at 1 bit: the smallest file that
// declares a given size honestly.
inline Bytes BlackPicture(uint32_t width, uint32_t height) {
    return File(IhdrData(width, height, 1, 0, false),
                {Chunk("IDAT", DeflateZeroRows(1 + (static_cast<size_t>(width) + 7) / 8, height))});
}

}  // namespace craft
