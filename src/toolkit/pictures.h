// pictures.h: what a picture file may ask of us, and the pictures the platform decodes itself.
//
// Both sides of the toolkit contract need these: the core's loader checks a file against the
// limits before any decoder sees it, and each backend decodes the Windows bitmaps and icons
// within them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/toolkit.h"

// --- limits on what a picture may ask of us ---
inline constexpr long long MAX_PICTURE_FILE_BYTES = 64LL * 1024 * 1024;
inline constexpr uint32_t MAX_PICTURE_SIDE = 16384;
inline constexpr uint64_t MAX_PICTURE_PIXELS = 64ULL * 1000 * 1000;

// Whether a picture of this size may be decoded: neither side 0 or negative, none above
// MAX_PICTURE_SIDE, and no more than MAX_PICTURE_PIXELS in all.
constexpr bool PictureSizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= MAX_PICTURE_PIXELS;
}

// --- pictures the platform decodes itself ---
// Windows bitmaps and icons. The platform's decoders hold the whole picture while they decode
// it, so these may hold no more pixels than MAX_PLATFORM_PICTURE_PIXELS, checked against what
// the file's headers declare before a decoder runs: at most 1 MiB of pixels.
enum class TkImageKind { Bitmap, Icon };
inline constexpr uint64_t MAX_PLATFORM_PICTURE_PIXELS = 512 * 512;
constexpr bool PlatformPictureSizeAllowed(long long width, long long height) {
    return PictureSizeAllowed(width, height) &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= MAX_PLATFORM_PICTURE_PIXELS;
}
// Decodes a bitmap or icon file's bytes, whose kind the caller recognised by their first bytes
// and whose declared sizes it checked, and keeps only the top-left keepWidth by keepHeight
// pixels in `out`: the whole picture is never copied. Returns false when the platform has no
// decoder for them or they do not decode as that kind.
bool TkDecodePlatformImage(TkImageKind kind, const uint8_t* data, size_t size, int keepWidth,
                           int keepHeight, TkBitmap& out);
