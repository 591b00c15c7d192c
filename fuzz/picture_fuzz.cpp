// picture_fuzz.cpp: any bytes as a stage picture: no crash, and a picture that loads has the
// size its header declares, cut to the drawing area, in one buffer of exactly that size. A
// custom mutator keeps chunk lengths and CRCs right and re-compresses mutated rows, so that
// most inputs get past libpng's checks into its decoder.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <random>
#include <vector>

#include "support/byte_order.h"
#include "support/png_craft.h"
#include "resources/stage_images.h"
#include "game/controls.h"
#include "toolkit/pictures.h"

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

using byte_order::Be32;
using byte_order::Le16;
using byte_order::Le32;

bool WellFormed(const TkBitmap& b, uint32_t width, uint32_t height, int keepWidth, int keepHeight) {
    return b.width == static_cast<int>(std::min<uint32_t>(width, static_cast<uint32_t>(keepWidth))) &&
           b.height == static_cast<int>(std::min<uint32_t>(height, static_cast<uint32_t>(keepHeight))) &&
           b.pixels.size() == static_cast<size_t>(b.width) * b.height * 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TkBitmap shown;
    bool loaded = DecodePicture(data, size, shown);
    // The same bytes cut to a small corner: libpng must decide the same way.
    const int cornerWidth = 7, cornerHeight = 5;
    TkBitmap corner;
    bool cornerLoaded = DecodePng(data, size, corner, cornerWidth, cornerHeight);
    // Decoding stops once the kept rows are in, so a picture damaged further down may load when
    // cut small and not whole; the other way round is a fault.
    if (!loaded) return 0;
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A bitmap, or an icon whose first image is one, went through the game's own decoder: it has
    // the size its header declares (an icon's image counts its mask), within what one may hold.
    auto dibLoaded = [&](const uint8_t* dib, size_t left, bool icon) {
        if (left < 12) Broken("a bitmap loaded without its header");
        const bool core = Le32(dib) == 12;
        const int64_t w = core ? int64_t{Le16(dib + 4)} : int64_t{static_cast<int32_t>(Le32(dib + 4))};
        int64_t h = core ? int64_t{Le16(dib + 6)} : int64_t{static_cast<int32_t>(Le32(dib + 8))};
        if (h < 0) h = -h;
        if (icon) h /= 2;
        if (!PlatformPictureSizeAllowed(w, h)) Broken("a bitmap over the limits loaded");
        if (!WellFormed(shown, static_cast<uint32_t>(w), static_cast<uint32_t>(h), GALLOWS_WIDTH, GALLOWS_HEIGHT))
            Broken("wrong size or buffer of a bitmap");
        return 0;
    };
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') return dibLoaded(data + 14, size - 14, false);
    // Of an icon, a PNG first image is decoded as a PNG file is.
    static const uint8_t ICON_SIGNATURE[4] = {0, 0, 1, 0};
    if (size >= 22 && std::memcmp(data, ICON_SIGNATURE, 4) == 0) {
        const uint32_t length = Le32(data + 14), offset = Le32(data + 18);
        if (offset >= size || length > size - offset) Broken("an icon's image loaded from outside the file");
        if (length < 8 || std::memcmp(data + offset, PNG_SIGNATURE, 8) != 0)
            return dibLoaded(data + offset, length, true);
        cornerLoaded = DecodePng(data + offset, length, corner, cornerWidth, cornerHeight);
        data += offset;
        size = length;
    }
    if (size < 8 || std::memcmp(data, PNG_SIGNATURE, 8) != 0) Broken("something other than a PNG loaded");
    // libpng lets ancillary chunks it skips come before IHDR: walk the chunks to find it.
    size_t at = 8;
    while (at + 16 <= size && std::memcmp(data + at + 4, "IHDR", 4) != 0) {
        uint64_t next = at + 12 + uint64_t(Be32(data + at));
        if (next > size) Broken("a picture loaded without its header");
        at = static_cast<size_t>(next);
    }
    if (at + 16 > size) Broken("a picture loaded without its header");
    uint32_t width = Be32(data + at + 8), height = Be32(data + at + 12);
    if (width == 0 || height == 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE ||
        uint64_t(width) * height > MAX_PICTURE_PIXELS)
        Broken("a picture over the limits loaded");
    if (!WellFormed(shown, width, height, GALLOWS_WIDTH, GALLOWS_HEIGHT)) Broken("wrong size or buffer");
    if (!cornerLoaded) Broken("a picture fails only when cut small");
    if (!WellFormed(corner, width, height, cornerWidth, cornerHeight)) Broken("wrong corner size");
    if (corner.hasAlpha != shown.hasAlpha) Broken("alpha depends on the cut");
    for (int y = 0; y < corner.height; ++y)
        if (std::memcmp(&corner.pixels[size_t(y) * corner.width * 4], &shown.pixels[size_t(y) * shown.width * 4],
                        size_t(corner.width) * 4) != 0)
            Broken("the corner differs from the picture");
    if (!shown.hasAlpha)
        for (size_t i = 3; i < shown.pixels.size(); i += 4)
            if (shown.pixels[i] != 255) Broken("an opaque picture with transparent pixels");
    return 0;
}

// --- the custom mutator ---
// libFuzzer's own mutations break a chunk's CRC or the zlib stream almost every time, so libpng
// refuses the file before its decoder runs. This one takes the file apart into chunks, changes
// one piece (a chunk's data, the order of chunks, or the rows behind the image data, which it
// inflates, mutates and deflates again), and writes the file back with every length and CRC
// right. Now and then it leaves a plain mutation as it is, so that broken files are tried too.

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

struct PngChunk {
    std::array<uint8_t, 4> type;
    craft::Bytes data;
};

// Splits a PNG into its chunks; false when it is not one (no signature, a chunk cut short).
bool SplitChunks(const uint8_t* data, size_t size, std::vector<PngChunk>& chunks) {
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, SIGNATURE, 8) != 0) return false;
    for (size_t at = 8; at < size;) {
        if (size - at < 12) return false;
        uint64_t length = Be32(data + at);
        if (length > size - at - 12) return false;
        PngChunk c;
        std::memcpy(c.type.data(), data + at + 4, 4);
        c.data.assign(data + at + 8, data + at + 8 + length);
        chunks.push_back(std::move(c));
        at += 12 + static_cast<size_t>(length);
    }
    return true;
}

craft::Bytes JoinChunks(const std::vector<PngChunk>& chunks) {
    craft::Bytes out = craft::Signature();
    for (const PngChunk& c : chunks) {
        char type[5] = {static_cast<char>(c.type[0]), static_cast<char>(c.type[1]),
                        static_cast<char>(c.type[2]), static_cast<char>(c.type[3]), 0};
        craft::Bytes k = craft::Chunk(type, c.data);
        out.insert(out.end(), k.begin(), k.end());
    }
    return out;
}

bool IsIdat(const PngChunk& c) { return std::memcmp(c.type.data(), "IDAT", 4) == 0; }

// Inflates at most `limit` bytes of a zlib stream; what is there up to an error counts.
craft::Bytes InflateSome(const craft::Bytes& z, size_t limit) {
    craft::Bytes out(limit);
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return {};
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = static_cast<uInt>(z.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    inflate(&s, Z_FINISH);
    out.resize(out.size() - s.avail_out);
    inflateEnd(&s);
    return out;
}

// Mutates `bytes` in place with libFuzzer's own mutator, within `maxSize`.
void MutateBytes(craft::Bytes& bytes, size_t maxSize) {
    size_t size = bytes.size();
    bytes.resize(std::max<size_t>(maxSize, 1));
    if (size == 0) bytes[size++] = 0;
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand rng(seed);
    std::vector<PngChunk> chunks;
    if (rng() % 16 == 0 || !SplitChunks(data, size, chunks) || chunks.empty())
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t room = maxSize > size ? maxSize - size : 0;
    std::vector<size_t> idat;
    for (size_t i = 0; i < chunks.size(); ++i)
        if (IsIdat(chunks[i])) idat.push_back(i);
    switch (rng() % 4) {
        case 0:
        case 1: {  // the rows: inflate all image data, mutate it, deflate it into one or two chunks
            if (idat.empty()) break;
            craft::Bytes z;
            for (size_t i : idat) z.insert(z.end(), chunks[i].data.begin(), chunks[i].data.end());
            craft::Bytes raw = InflateSome(z, 1 << 20);
            MutateBytes(raw, raw.size() + 64 + room);
            craft::Bytes fresh = craft::Deflate(raw, static_cast<int>(rng() % 10));
            for (size_t k = idat.size(); k-- > 1;) chunks.erase(chunks.begin() + static_cast<ptrdiff_t>(idat[k]));
            if (fresh.size() > 2 && rng() % 2) {
                size_t cut = rng() % fresh.size();
                PngChunk second{chunks[idat[0]].type, craft::Bytes(fresh.begin() + static_cast<ptrdiff_t>(cut), fresh.end())};
                fresh.resize(cut);
                chunks.insert(chunks.begin() + static_cast<ptrdiff_t>(idat[0]) + 1, std::move(second));
            }
            chunks[idat[0]].data = std::move(fresh);
            break;
        }
        case 2: {  // one chunk's data, or its type now and then
            PngChunk& c = chunks[rng() % chunks.size()];
            if (rng() % 8 == 0) {
                c.type[rng() % 4] ^= static_cast<uint8_t>(1u << (rng() % 8));
            } else {
                MutateBytes(c.data, c.data.size() + room);
            }
            break;
        }
        default: {  // the chunks' order: drop one, repeat one, or swap two
            size_t a = rng() % chunks.size(), b = rng() % chunks.size();
            switch (rng() % 3) {
                case 0: if (chunks.size() > 1) chunks.erase(chunks.begin() + static_cast<ptrdiff_t>(a)); break;
                case 1: chunks.insert(chunks.begin() + static_cast<ptrdiff_t>(b), chunks[a]); break;
                default: std::swap(chunks[a], chunks[b]); break;
            }
            break;
        }
    }
    craft::Bytes out = JoinChunks(chunks);
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
