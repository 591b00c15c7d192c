// pictures.h: what a picture file may ask of us.
//
// The core's loader checks a file against these limits before any decoder sees it.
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

// --- Windows bitmaps and icons ---
// The game decodes them itself (resources/bitmap_decoder.h), on every platform alike. They may
// hold no more pixels than MAX_PLATFORM_PICTURE_PIXELS, checked against what the file's headers
// declare before the decoder runs: at most 262,144 pixels (512 × 512), 1 MiB at 4 bytes each.
enum class TkImageKind { Bitmap, Icon };
inline constexpr uint64_t MAX_PLATFORM_PICTURE_PIXELS = 512 * 512;
constexpr bool PlatformPictureSizeAllowed(long long width, long long height) {
    return PictureSizeAllowed(width, height) &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= MAX_PLATFORM_PICTURE_PIXELS;
}
