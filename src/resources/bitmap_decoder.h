// bitmap_decoder.h: the game's own decoder of Windows bitmaps and of the bitmap images of icons,
// the same on every platform. It reads what the headers declare and nothing else, within
// MAX_PLATFORM_PICTURE_PIXELS, and keeps only the top-left part that can be shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/toolkit.h"

// A bitmap file ("BM"): headers 12, 40, 52, 56, 108 or 124 bytes long, 1, 4 or 8 bits a pixel
// with a palette, 16 or 32 bits plain or with bit fields, 24 bits; run-length coded at 4 and 8
// bits (bottom-up only). Keeps the top-left keepWidth by keepHeight pixels in `out`. hasAlpha is
// set when the header gives an alpha mask. False when the file is none of these, is cut short,
// or memory runs out.
bool DecodeBitmapFile(const uint8_t* data, size_t size, int keepWidth, int keepHeight, TkBitmap& out);

// The bitmap image of an icon (`size` bytes from its header on): plain pixels at any of the
// depths above, the transparency mask of one bit a pixel after them, the height counting both.
// A pixel under the mask keeps its stored colour with alpha 0; at 32 bits the alpha bytes are
// the alpha, unless they are all 0, when the mask is. hasAlpha is always set.
bool DecodeIconImage(const uint8_t* data, size_t size, int keepWidth, int keepHeight, TkBitmap& out);
