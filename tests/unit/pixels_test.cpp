// pixels_test.cpp: the clipping that the drawing areas of every backend share.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <utility>

#include "toolkit/pixels.h"

namespace {

// The sides differ, so a clip that mixed up width and height would fail the cases that reach the
// right or bottom edge.
constexpr int AREA_WIDTH = 4;
constexpr int AREA_HEIGHT = 3;

struct FillCase {
    const char* name;
    TkRect rect;
    // Cases where nothing shows use 0, 0, 0, 0, so the loops over this range run no step and
    // expect no pixel.
    int x0, y0, x1, y1;  // the pixels that must be set: x0 <= x < x1, y0 <= y < y1
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillClippedTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillClippedTest, SetsEachVisiblePixelOnce) {
    const FillCase& c = GetParam();
    // Counts the calls for each coordinate, so a pixel set twice shows as 2.
    std::map<std::pair<int, int>, int> set;
    FillClipped(c.rect, AREA_WIDTH, AREA_HEIGHT, [&](int x, int y) { ++set[{x, y}]; });
    int expected = 0;
    for (int y = c.y0; y < c.y1; ++y)
        for (int x = c.x0; x < c.x1; ++x) {
            // Looking up a pixel that was never set adds it with count 0, so a missing pixel fails
            // here and not in the size check below, which catches pixels set outside the expected
            // range.
            EXPECT_EQ((set[{x, y}]), 1) << x << "," << y;
            ++expected;
        }
    EXPECT_EQ(set.size(), static_cast<size_t>(expected));
}

// Rectangles are left, top, width, height: {-2, -1, 3, 2} covers x -2 to 0 and y -1 to 0, which
// leaves only pixel (0, 0). In the last case left + width is 2 + INT_MAX, which does not fit in an
// int.
INSTANTIATE_TEST_SUITE_P(
    Pixels, FillClippedTest,
    testing::Values(FillCase{"inside", {1, 1, 2, 1}, 1, 1, 3, 2},
                    FillCase{"whole_area", {0, 0, 4, 3}, 0, 0, 4, 3},
                    FillCase{"over_the_top_left", {-2, -1, 3, 2}, 0, 0, 1, 1},
                    FillCase{"over_the_bottom_right", {3, 2, 5, 5}, 3, 2, 4, 3},
                    FillCase{"larger_than_the_area", {-10, -10, 30, 30}, 0, 0, 4, 3},
                    FillCase{"right_of_the_area", {4, 0, 2, 2}, 0, 0, 0, 0},
                    FillCase{"above_the_area", {0, -3, 2, 3}, 0, 0, 0, 0},
                    FillCase{"empty", {1, 1, 0, 2}, 0, 0, 0, 0},
                    FillCase{"negative_size", {2, 2, -2, -2}, 0, 0, 0, 0},
                    FillCase{"reaching_past_int_max", {2, 1, INT_MAX, INT_MAX}, 2, 1, 4, 3}),
    [](const testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

// A bitmap whose every pixel holds its own coordinates: blue x, green y.
TkBitmap Numbered(int width, int height) {
    TkBitmap b;
    b.width = width;
    b.height = height;
    // The cast comes first so that the whole product is computed in size_t. When the allocation
    // fails, the bitmap keeps its size but has no pixels filled in.
    if (!b.pixels.Allocate(static_cast<size_t>(width) * height * 4)) return b;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &b.pixels[(static_cast<size_t>(y) * width + x) * 4];
            // One byte holds each coordinate, so they stay distinct only up to 256 pixels a side.
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = 255;
        }
    }
    return b;
}

struct BlitCase {
    const char* name;
    int left, top;
    int count;  // how many pixels land in the area
};
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

class BlitClippedTest : public testing::TestWithParam<BlitCase> {};

// Since each pixel carries its own coordinates, the callback can tell from the bytes alone whether
// p matches the place it is drawn at: area x less left must give the bitmap's x.
TEST_P(BlitClippedTest, CopiesTheMatchingBitmapPixel) {
    const BlitCase& c = GetParam();
    TkBitmap b = Numbered(3, 2);
    int count = 0;
    BlitClipped(b, c.left, c.top, AREA_WIDTH, AREA_HEIGHT, [&](int x, int y, const uint8_t* p) {
        EXPECT_TRUE(x >= 0 && x < AREA_WIDTH && y >= 0 && y < AREA_HEIGHT) << x << "," << y;
        EXPECT_EQ(p[0], x - c.left);
        EXPECT_EQ(p[1], y - c.top);
        EXPECT_EQ(p[2], 7);
        ++count;
    });
    EXPECT_EQ(count, c.count);
}

// The bitmap is 3 by 2. At (-1, -1) its columns 1 and 2 of row 1 remain, so 2 pixels; at (2, 2)
// its columns 0 and 1 of row 0 do. With INT_MIN, negating the offset would overflow an int.
INSTANTIATE_TEST_SUITE_P(Pixels, BlitClippedTest,
                         testing::Values(BlitCase{"inside", 1, 1, 6},
                                         BlitCase{"cut_at_the_left_and_top", -1, -1, 2},
                                         BlitCase{"cut_at_the_right_and_bottom", 2, 2, 2},
                                         BlitCase{"outside", 4, 0, 0},
                                         BlitCase{"far_outside", INT_MIN, INT_MIN, 0}),
                         [](const testing::TestParamInfo<BlitCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(BlitClippedTest, BitmapWhosePixelsDoNotMatchItsSizeCopiesNothing) {
    TkBitmap b = Numbered(3, 2);
    // Leaves 23 of the 24 bytes that 3 by 2 pixels need.
    b.pixels.Shrink(b.pixels.size() - 1);
    TkBitmap negative = Numbered(1, 1);
    negative.width = negative.height = -1;  // -1 * -1 * 4 bytes would match
    int count = 0;
    BlitClipped(b, 0, 0, AREA_WIDTH, AREA_HEIGHT, [&](int, int, const uint8_t*) { ++count; });
    BlitClipped(negative, 0, 0, AREA_WIDTH, AREA_HEIGHT, [&](int, int, const uint8_t*) { ++count; });
    EXPECT_EQ(count, 0);
}

}  // namespace
