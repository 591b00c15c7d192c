// toolkit_gtk_test.cpp: the GTK toolkit's own decoding of bitmaps and icons (gdk-pixbuf), which
// needs no display, against the table every platform's decoder answers alike.
#include <gtest/gtest.h>

#include "../../support/bitmap_craft.h"
#include "toolkit/toolkit.h"
#include "toolkit/pictures.h"

namespace {

class GtkAlpha : public testing::TestWithParam<bitmap_craft::AlphaCase> {};

TEST_P(GtkAlpha, AlphaChannelAsEveryPlatformSaysIt) {
    const bitmap_craft::AlphaCase& c = GetParam();
    const TkImageKind kind = c.icon ? TkImageKind::Icon : TkImageKind::Bitmap;
    TkBitmap out;
    ASSERT_TRUE(TkDecodePlatformImage(kind, c.bytes.data(), c.bytes.size(), 159, 128, out));
    ASSERT_EQ(out.width, 7);
    ASSERT_EQ(out.height, 5);
    EXPECT_EQ(out.hasAlpha, c.hasAlpha);
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        ASSERT_EQ(out.pixels[i], 30) << i;       // blue
        ASSERT_EQ(out.pixels[i + 1], 200) << i;  // green
        ASSERT_EQ(out.pixels[i + 2], 10) << i;   // red
        ASSERT_EQ(out.pixels[i + 3], 255) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, GtkAlpha, testing::ValuesIn(bitmap_craft::AlphaCases()),
                         [](const testing::TestParamInfo<bitmap_craft::AlphaCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
