// pixels.h: the clipping of the two drawing operations, shared by the backends that keep a
// drawing area's picture as pixels of their own (win32, gtk, web, headless), and the one
// conversion of a decoded pixel into a bitmap's order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "toolkit/toolkit.h"

// Calls set(x, y) for each pixel of `r` that lies inside an area of areaWidth by areaHeight
// pixels, row by row.
template <typename Set>
void FillClipped(TkRect r, int areaWidth, int areaHeight, Set set) {
    // In 64 bits, so that a rectangle reaching past INT_MAX is cut rather than wrapped.
    const int x0 = static_cast<int>(std::max<int64_t>(r.x, 0));
    const int y0 = static_cast<int>(std::max<int64_t>(r.y, 0));
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{r.x} + r.width, areaWidth));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{r.y} + r.height, areaHeight));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) set(x, y);
}

// Calls copy(x, y, pixel) for each pixel of `bitmap`, placed with its top-left corner at
// (left, top), that lies inside an area of areaWidth by areaHeight pixels; `pixel` points at the
// bitmap's blue, green, red and alpha bytes. A bitmap whose pixels do not match its size copies
// nothing.
template <typename Copy>
void BlitClipped(const TkBitmap& bitmap, int left, int top, int areaWidth, int areaHeight,
                 Copy copy) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height * 4)
        return;
    FillClipped(TkRect{left, top, bitmap.width, bitmap.height}, areaWidth, areaHeight,
                [&](int x, int y) {
                    copy(x, y, &bitmap.pixels[(static_cast<size_t>(y - top) * bitmap.width +
                                               static_cast<size_t>(x - left)) * 4]);
                });
}

// Puts one pixel given as red, green, blue (and alpha, when `alpha` is set) into a bitmap's order
// at `to`: blue, green, red, alpha; without an alpha channel the pixel is opaque.
inline void PutBgra(uint8_t* to, const uint8_t* rgb, bool alpha) {
    to[0] = rgb[2];
    to[1] = rgb[1];
    to[2] = rgb[0];
    to[3] = alpha ? rgb[3] : 0xFF;
}
