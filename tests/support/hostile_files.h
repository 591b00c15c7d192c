// hostile_files.h: files made to cost as much time or memory as they can while staying within
// the limits on pictures, for the tests of those limits and for measuring them. Each is made in
// well under a second, however much it makes the decoder do.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bitmap_craft.h"
#include "png_craft.h"

namespace hostile {

using craft::Bytes;

// `unit` repeated `count` times, made by doubling.
inline Bytes Repeat(const Bytes& unit, size_t count) {
    Bytes out(unit.size() * count);
    if (out.empty()) return out;
    std::memcpy(out.data(), unit.data(), unit.size());
    for (size_t done = unit.size(); done < out.size();) {
        size_t n = std::min(done, out.size() - done);
        std::memcpy(out.data() + done, out.data(), n);
        done += n;
    }
    return out;
}

// Raw deflate blocks that stand for `count` zero bytes and end on a byte boundary (a sync
// flush), so that copies of them can follow one another in one stream.
inline Bytes RawZeroBlocks(size_t count) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    Bytes zeros(count, 0), out(deflateBound(&z, static_cast<uLong>(count)) + 64);
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(count);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_SYNC_FLUSH) != Z_OK) throw std::runtime_error("deflate failed");
    // An erase, not a resize: GCC 12 at -O2 warns of a resize whose size it cannot bound.
    out.erase(out.end() - z.avail_out, out.end());
    deflateEnd(&z);
    return out;
}

// A whole zlib stream of `count` zero bytes, at about 1,000 to 1 (zlib's best for zeros),
// built from copies of one compressed mebibyte instead of compressing every byte.
inline constexpr size_t ZERO_BLOCK = 1 << 20;
inline Bytes ZlibZeros(uint64_t count) {
    const size_t block = ZERO_BLOCK;
    Bytes out = {0x78, 0xDA};
    Bytes full = Repeat(RawZeroBlocks(block), static_cast<size_t>(count / block));
    out.insert(out.end(), full.begin(), full.end());
    if (count % block) {
        Bytes rest = RawZeroBlocks(static_cast<size_t>(count % block));
        out.insert(out.end(), rest.begin(), rest.end());
    }
    out.push_back(0x03);  // a final, empty block with fixed codes
    out.push_back(0x00);
    craft::PutBe(out, static_cast<uint32_t>((count % 65521) << 16 | 1), 4);  // Adler-32 of zeros
    return out;
}

// A 20 by 20 black RGB picture whose image data goes on, after its last row, with as many
// zeros as fit in a file of `fileBytes`: about 1,000 times that many bytes to inflate (for
// 64 MiB, 63.5 GiB).
inline Bytes DrainPng(size_t fileBytes) {
    const uint64_t blocks = (fileBytes - 256) / RawZeroBlocks(ZERO_BLOCK).size();
    return craft::File(craft::IhdrData(20, 20, 8, 2, false),
                       {craft::Chunk("IDAT", ZlibZeros(blocks * ZERO_BLOCK))});
}

// A 20 by 20 black RGB picture with an ancillary chunk of `chunkBytes` before its image data.
inline Bytes GiantChunkPng(size_t chunkBytes) {
    return craft::File(craft::IhdrData(20, 20, 8, 2, false),
                       {craft::Chunk("grIb", Bytes(chunkBytes, 0x55)),
                        craft::Chunk("IDAT", craft::DeflateZeroRows(1 + 20 * 3, 20))});
}

// Samples per pixel of each PNG colour type (0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA).
inline constexpr int CHANNELS[7] = {1, 0, 3, 1, 2, 0, 4};
// The seven Adam7 passes: first column, first row, column step, row step.
inline constexpr int PASS[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// A black picture of `width` by `height` in any colour type, depth and interlace, every byte of
// its image data zero (filter "none", sample 0).
inline Bytes ZeroPng(uint32_t width, uint32_t height, int bitDepth, int colorType, bool interlaced) {
    const uint64_t bitsPerPixel = static_cast<uint64_t>(CHANNELS[colorType]) * bitDepth;
    auto rowBytes = [&](uint64_t w) { return w == 0 ? 0 : 1 + (w * bitsPerPixel + 7) / 8; };
    uint64_t raw = 0;
    if (!interlaced) {
        raw = height * rowBytes(width);
    } else {
        for (const auto& p : PASS) {
            uint64_t w = width > static_cast<uint32_t>(p[0]) ? (width - p[0] + p[2] - 1) / p[2] : 0;
            uint64_t h = height > static_cast<uint32_t>(p[1]) ? (height - p[1] + p[3] - 1) / p[3] : 0;
            raw += h * rowBytes(w);
        }
    }
    std::vector<Bytes> chunks;
    if (colorType == 3) chunks.push_back(craft::Chunk("PLTE", Bytes(3, 0)));
    chunks.push_back(craft::Chunk("IDAT", ZlibZeros(raw)));
    return craft::File(craft::IhdrData(width, height, bitDepth, colorType, interlaced), chunks);
}

// A 20 by 20 black RGB picture whose image data starts with `count` IDAT chunks of one empty
// stored block each (5 bytes): one call into zlib for each before any row comes out.
inline Bytes TinyIdatsPng(size_t count) {
    const size_t rows = 20 * (1 + 20 * 3);
    Bytes run = Repeat(craft::Chunk("IDAT", {0x00, 0x00, 0x00, 0xFF, 0xFF}), count);
    Bytes rest = RawZeroBlocks(rows);
    rest.push_back(0x03);
    rest.push_back(0x00);
    craft::PutBe(rest, static_cast<uint32_t>((rows % 65521) << 16 | 1), 4);
    return craft::File(craft::IhdrData(20, 20, 8, 2, false),
                       {craft::Chunk("IDAT", {0x78, 0xDA}), run, craft::Chunk("IDAT", rest)});
}

// A picture whose every stored row uses the costliest filter (Paeth) on samples that repeat
// every 997 bytes, so that inflating stays cheap but every byte is unfiltered; rows of the last
// interlace pass stop after the 128th image row, which is all a decoder that keeps 128 rows
// needs (the file is then cut short after them).
inline Bytes PaethPng(uint32_t width, uint32_t height, int bitDepth, int colorType, bool interlaced) {
    const uint64_t bitsPerPixel = static_cast<uint64_t>(CHANNELS[colorType]) * bitDepth;
    static const int WHOLE[1][4] = {{0, 0, 1, 1}};
    Bytes pattern(997 + 8 * width + 16);
    uint32_t x = 12345;
    for (size_t i = 0; i < 997; ++i) pattern[i] = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
    for (size_t i = 997; i < pattern.size(); ++i) pattern[i] = pattern[i - 997];
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) throw std::runtime_error("deflateInit failed");
    Bytes out, block(1 << 20);
    auto put = [&](const uint8_t* p, size_t n, int flush) {
        z.next_in = const_cast<Bytef*>(p);
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = block.data();
            z.avail_out = static_cast<uInt>(block.size());
            deflate(&z, flush);
            out.insert(out.end(), block.data(), block.data() + (block.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    const int passes = interlaced ? 7 : 1;
    uint64_t done = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int* p = interlaced ? PASS[pass] : WHOLE[0];
        uint64_t w = width > static_cast<uint32_t>(p[0]) ? (width - p[0] + p[2] - 1) / p[2] : 0;
        if (w == 0) continue;
        const size_t rowBytes = static_cast<size_t>((w * bitsPerPixel + 7) / 8);
        for (uint32_t y = static_cast<uint32_t>(p[1]); y < height; y += static_cast<uint32_t>(p[3])) {
            if (pass == passes - 1 && y >= 128) break;
            const uint8_t filter = 4;
            put(&filter, 1, Z_NO_FLUSH);
            put(pattern.data() + (done++ % 997), rowBytes, Z_NO_FLUSH);
        }
    }
    put(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    std::vector<Bytes> chunks;
    if (colorType == 3) chunks.push_back(craft::Chunk("PLTE", Bytes(3 * 256, 0x80)));
    chunks.push_back(craft::Chunk("IDAT", out));
    return craft::File(craft::IhdrData(width, height, bitDepth, colorType, interlaced), chunks);
}

// A Windows bitmap of 1,080 bytes that declares `width` by `height` pixels in 8-bit run-length
// coding, 256 colours, and whose runs end at once: decoders that take memory for the declared
// size before they read the runs pay for the whole picture.
inline Bytes Rle8Bitmap(int32_t width, int32_t height) {
    Bytes file = bitmap_craft::BitmapFile(bitmap_craft::Info{width, height, 8, 1, 256}, 1024, 2);
    file.back() = 1;  // 00 01: the end of the bitmap
    return file;
}

// A bitmap of `fileBytes` that declares 512 by 512 pixels in 8-bit run-length coding, its runs
// of 255 pixels each going on far past the picture (GTK's decoder paints every one of them: 18 s
// for 64 MiB).
inline Bytes LongRle8Bitmap(size_t fileBytes) {
    Bytes file = bitmap_craft::BitmapFile(bitmap_craft::Info{512, 512, 8, 1, 256}, 1024, 0);
    const Bytes runs = Repeat({0xFF, 0x07}, (fileBytes - file.size()) / 2);
    file.insert(file.end(), runs.begin(), runs.end());
    bitmap_craft::SetLe(file, 2, static_cast<uint32_t>(file.size()), 4);
    return file;
}

// An icon file with one image whose bitmap header declares `width` by `height` pixels at 32 bits
// (the directory itself can only say 256 at most), followed by `pixelBytes` bytes of pixels.
inline Bytes BigIcon(int32_t width, int32_t height, size_t pixelBytes) {
    return bitmap_craft::IconFile({bitmap_craft::Image(bitmap_craft::Info{width, height * 2, 32}, 0, pixelBytes)});
}

// Writes deflate's bit stream, least significant bit first.
struct BitWriter {
    Bytes out;
    uint64_t acc = 0;
    int bits = 0;
    void Put(uint32_t value, int count) {  // `count` bits of `value`, low bit first
        acc |= static_cast<uint64_t>(value) << bits;
        bits += count;
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    void Align() {
        if (bits > 0) Put(0, 8 - bits);
    }
};

// Appends an empty block with its own Huffman codes (only the end-of-block code has a length),
// the smallest dynamic block there is, about 11 bytes: a decoder builds three code tables for
// each one and gets no byte out of it.
inline void PutEmptyDynamicBlock(BitWriter& w) {
    w.Put(0, 1);   // not the last block
    w.Put(2, 2);   // dynamic codes
    w.Put(0, 5);   // 257 literal and length codes
    w.Put(0, 5);   // 1 distance code
    w.Put(14, 4);  // 18 code length codes, in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    for (int i = 0; i < 18; ++i) w.Put(i == 2 || i == 17 ? 1 : 0, 3);  // symbols 18 and 1: 1 bit
    // Symbol 1 is "0", symbol 18 is "1": 138 + 118 zero lengths, then length 1 for the end of
    // block and for the one distance code.
    w.Put(1, 1);
    w.Put(127, 7);
    w.Put(1, 1);
    w.Put(107, 7);
    w.Put(0, 1);
    w.Put(0, 1);
    w.Put(0, 1);  // the end of block: the only literal/length code, "0"
}

// A 20 by 20 black RGB picture whose image data starts with as many empty dynamic blocks as fit
// in a file of `fileBytes`, then the rows.
inline Bytes EmptyBlocksPng(size_t fileBytes) {
    BitWriter eight;  // 8 blocks of 87 bits end on a byte boundary
    for (int i = 0; i < 8; ++i) PutEmptyDynamicBlock(eight);
    BitWriter w;
    w.out = Repeat(eight.out, (fileBytes - 4096) / eight.out.size());
    w.out.insert(w.out.begin(), {0x78, 0xDA});
    w.Put(0, 1);  // then the rows, in a stored block, and the end
    w.Put(0, 2);
    w.Align();
    const size_t rows = 20 * (1 + 20 * 3);
    w.Put(rows, 16);
    w.Put(static_cast<uint32_t>(~rows) & 0xFFFF, 16);
    for (size_t i = 0; i < rows; ++i) w.Put(0, 8);
    w.Put(0x03, 8);
    w.Put(0x00, 8);
    craft::PutBe(w.out, static_cast<uint32_t>((rows % 65521) << 16 | 1), 4);
    return craft::File(craft::IhdrData(20, 20, 8, 2, false), {craft::Chunk("IDAT", w.out)});
}

// A 20 by 20 black RGB picture with `count` empty chunks of `type`: IDAT ones between the first
// and the last byte of its image data, others before it. libpng walks through every one.
inline Bytes ManyChunksPng(size_t count, const char* type) {
    Bytes z = craft::DeflateZeroRows(1 + 20 * 3, 20);
    Bytes run = Repeat(craft::Chunk(type, {}), count);
    if (std::memcmp(type, "IDAT", 4) != 0)
        return craft::File(craft::IhdrData(20, 20, 8, 2, false), {run, craft::Chunk("IDAT", z)});
    Bytes first(z.begin(), z.begin() + 2), last(z.begin() + 2, z.end());
    return craft::File(craft::IhdrData(20, 20, 8, 2, false),
                       {craft::Chunk("IDAT", first), run, craft::Chunk("IDAT", last)});
}

}  // namespace hostile
