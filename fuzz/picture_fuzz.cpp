// picture_fuzz.cpp: any bytes as a stage picture: no crash, and a picture that loads has the
// size its header declares, cut to the drawing area, in one buffer of exactly that size.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/stage_images.h"

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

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
    if (!loaded) {
        if (cornerLoaded) Broken("a picture decodes only when cut small");
        return 0;
    }
    // The headless toolkit decodes nothing itself: only a PNG can have loaded.
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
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
