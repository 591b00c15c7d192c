// stage_images_test.cpp: decoding the stage pictures, loading all seven, painting and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "../support/bitmap_craft.h"
#include "../support/hostile_files.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "resources/game_loaders.h"
#include "game/rules.h"
#include "toolkit/pictures.h"
#include "resources/stage_images.h"
#include "test_support.h"
#include "toolkit/headless/headless.h"

namespace {

// Blue, green, red, alpha of pixel (x, y).
std::array<int, 4> Bgra(const TkBitmap& b, int x, int y) {
    const uint8_t* p = &b.pixels[(static_cast<size_t>(y) * b.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct FormatCase {
    const char* name;
    PngPicture pic;
    bool hasAlpha;
    // Expected blue, green, red, alpha at (0,0) and (1,0).
    std::array<int, 4> first, second;
};

PngPicture Picture(int colorType, int bitDepth, std::function<unsigned(int, int, int)> sample) {
    PngPicture s;
    s.width = 2;
    s.height = 2;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.sample = std::move(sample);
    return s;
}

std::vector<FormatCase> FormatCases() {
    std::vector<FormatCase> cases;
    // Palette, 2 bits: indices 0 and 2.
    PngPicture pal = Picture(3, 2, [](int x, int, int) { return x == 0 ? 0u : 2u; });
    pal.palette = {{10, 20, 30}, {0, 0, 0}, {200, 150, 100}};
    cases.push_back({"palette_2bit", pal, false, {30, 20, 10, 255}, {100, 150, 200, 255}});
    // Palette with tRNS: index 0 transparent, keeping its stored colour.
    PngPicture palT = pal;
    palT.paletteAlpha = {0};
    cases.push_back({"palette_trns", palT, true, {30, 20, 10, 0}, {100, 150, 200, 255}});
    // Grey 1 bit: black then white.
    cases.push_back({"grey_1bit", Picture(0, 1, [](int x, int, int) { return unsigned(x); }), false,
                     {0, 0, 0, 255}, {255, 255, 255, 255}});
    // Grey 4 bits: 5 scales to 85.
    cases.push_back({"grey_4bit", Picture(0, 4, [](int x, int, int) { return x == 0 ? 5u : 15u; }),
                     false, {85, 85, 85, 255}, {255, 255, 255, 255}});
    // Grey 8 bits with tRNS on value 7.
    PngPicture greyT = Picture(0, 8, [](int x, int, int) { return x == 0 ? 7u : 200u; });
    greyT.trnsGrey = 7;
    cases.push_back({"grey_trns", greyT, true, {7, 7, 7, 0}, {200, 200, 200, 255}});
    // Grey + alpha, 8 bits.
    cases.push_back({"grey_alpha", Picture(4, 8, [](int x, int, int ch) { return ch == 0 ? (x ? 90u : 60u) : (x ? 255u : 0u); }),
                     true, {60, 60, 60, 0}, {90, 90, 90, 255}});
    // Grey 16 bits: the high byte is kept.
    cases.push_back({"grey_16bit", Picture(0, 16, [](int x, int, int) { return x == 0 ? 0x1234u : 0xFF00u; }),
                     false, {0x12, 0x12, 0x12, 255}, {0xFF, 0xFF, 0xFF, 255}});
    // RGB 8 bits.
    cases.push_back({"rgb_8bit", Picture(2, 8, [](int x, int, int ch) { return unsigned(ch * 50 + x); }),
                     false, {100, 50, 0, 255}, {101, 51, 1, 255}});
    // RGB 16 bits.
    cases.push_back({"rgb_16bit", Picture(2, 16, [](int, int, int ch) { return 0x0100u * (ch + 1) + 0xFF; }),
                     false, {3, 2, 1, 255}, {3, 2, 1, 255}});
    // RGB with tRNS on (1, 2, 3).
    PngPicture rgbT = Picture(2, 8, [](int x, int, int ch) { return x == 0 ? unsigned(ch + 1) : 9u; });
    rgbT.trnsRed = 1; rgbT.trnsGreen = 2; rgbT.trnsBlue = 3;
    cases.push_back({"rgb_trns", rgbT, true, {3, 2, 1, 0}, {9, 9, 9, 255}});
    // RGBA 8 and 16 bits.
    cases.push_back({"rgba_8bit", Picture(6, 8, [](int x, int, int ch) { return ch == 3 ? (x ? 128u : 0u) : unsigned(10 * ch + x); }),
                     true, {20, 10, 0, 0}, {21, 11, 1, 128}});
    cases.push_back({"rgba_16bit", Picture(6, 16, [](int, int, int ch) { return 0x0100u * (ch + 4); }),
                     true, {6, 5, 4, 7}, {6, 5, 4, 7}});
    return cases;
}

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ColourTypeTest : public testing::TestWithParam<std::tuple<FormatCase, bool>> {};

TEST_P(ColourTypeTest, DecodesToTheRightPixels) {
    const auto& [c, interlaced] = GetParam();
    PngPicture pic = c.pic;
    pic.interlaced = interlaced;
    std::vector<uint8_t> png = EncodePng(pic);
    TkBitmap b;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), b, GALLOWS_WIDTH, GALLOWS_HEIGHT));
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(b.hasAlpha, c.hasAlpha);
    EXPECT_EQ(Bgra(b, 0, 0), c.first);
    EXPECT_EQ(Bgra(b, 1, 0), c.second);
}

INSTANTIATE_TEST_SUITE_P(DecodePng, ColourTypeTest, testing::Combine(testing::ValuesIn(FormatCases()), testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "_interlaced" : "");
                         });

TEST(DecodePngTest, InterlacedPictureKeepsEveryPixelInPlace) {
    // Every pass of Adam7 contributes to a 20 by 20 picture; a row mixed up between passes shows.
    PngPicture pic = Picture(2, 8, [](int x, int y, int ch) { return unsigned(ch == 0 ? x * 10 : ch == 1 ? y * 10 : x ^ y); });
    pic.width = 20;
    pic.height = 20;
    pic.interlaced = true;
    std::vector<uint8_t> png = EncodePng(pic);
    TkBitmap b;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), b, GALLOWS_WIDTH, GALLOWS_HEIGHT));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Bgra(b, x, y), (std::array<int, 4>{x ^ y, y * 10, x * 10, 255})) << x << "," << y;
}

TEST(DecodePngTest, LargePictureKeepsOnlyWhatCanBeShown) {
    for (bool interlaced : {false, true}) {
        PngPicture pic = Picture(2, 8, [](int x, int y, int ch) { return unsigned(ch == 0 ? x % 256 : ch == 1 ? y % 256 : 7); });
        pic.width = 300;
        pic.height = 200;
        pic.interlaced = interlaced;
        std::vector<uint8_t> png = EncodePng(pic);
        TkBitmap b;
        ASSERT_TRUE(DecodePng(png.data(), png.size(), b, GALLOWS_WIDTH, GALLOWS_HEIGHT));
        EXPECT_EQ(b.width, GALLOWS_WIDTH);
        EXPECT_EQ(b.height, GALLOWS_HEIGHT);
        EXPECT_EQ(b.pixels.size(), size_t(GALLOWS_WIDTH) * GALLOWS_HEIGHT * 4);
        EXPECT_EQ(Bgra(b, 158, 127), (std::array<int, 4>{7, 127, 158, 255}));
    }
}

class LoadStagesTest : public testing::Test {
protected:
    void SetUp() override {
        HeadlessReset();
        gGame = GameState{};
    }
    ScratchDir dir;
};

TEST_F(LoadStagesTest, AllSevenLoad) {
    WriteGameFiles(dir, "MOT\n");
    EXPECT_NE(LoadStageImages(), 0);
    for (int k = 1; k <= STAGE_COUNT; ++k) {
        EXPECT_EQ(gGame.stages.image[k].width, GALLOWS_WIDTH) << k;
        EXPECT_EQ(gGame.stages.image[k].pixels[2], StageColor(k).r) << k;
    }
}

struct FaultCase {
    const char* name;
    std::function<void(const ScratchDir&)> spoil;
    LoadFault fault;
    std::vector<int> unloaded;  // the stages left without a picture
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LoadFaultTest : public LoadStagesTest, public testing::WithParamInterface<FaultCase> {};

// A failed load says why: the first picture that did not load gives the fault, and every
// picture is still tried.
TEST_P(LoadFaultTest, GivesTheFirstFaultAndLoadsTheRest) {
    const FaultCase& c = GetParam();
    WriteGameFiles(dir, "MOT\n");
    c.spoil(dir);
    StageImages stages;
    EXPECT_EQ(ReadStageImages(std::u16string(dir.path.u16string()) + u"/", stages), c.fault);
    for (int k = 1; k <= STAGE_COUNT; ++k) {
        const bool unloaded = std::find(c.unloaded.begin(), c.unloaded.end(), k) != c.unloaded.end();
        EXPECT_EQ(stages.image[k].width, unloaded ? 0 : GALLOWS_WIDTH) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LoadStages, LoadFaultTest,
    testing::Values(
        FaultCase{"all_seven", [](const ScratchDir&) {}, LoadFault::None, {}},
        FaultCase{"one_absent", [](const ScratchDir& d) { std::filesystem::remove(d.path / "04.png"); },
                  LoadFault::Absent, {4}},
        FaultCase{"a_folder",
                  [](const ScratchDir& d) {
                      std::filesystem::remove(d.path / "02.png");
                      std::filesystem::create_directory(d.path / "02.png");
                  },
                  LoadFault::NotAFile, {2}},
        FaultCase{"too_large",
                  [](const ScratchDir& d) { std::filesystem::resize_file(d.path / "06.png", MAX_PICTURE_FILE_BYTES + 1); },
                  LoadFault::TooLarge, {6}},
        FaultCase{"text_under_a_picture_name", [](const ScratchDir& d) { d.Write("03.png", "pas une image\n"); },
                  LoadFault::BadData, {3}},
        FaultCase{"the_first_fault_of_two",
                  [](const ScratchDir& d) {
                      d.Write("01.png", "pas une image\n");
                      std::filesystem::remove(d.path / "07.png");
                  },
                  LoadFault::BadData, {1, 7}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoadStagesTest, PictureFileOfUpTo64MiBIsRead) {
    const struct {
        long long size;
        bool loads;
    } cases[] = {{MAX_PICTURE_FILE_BYTES, true}, {MAX_PICTURE_FILE_BYTES + 1, false}};
    for (const auto& c : cases) {
        WriteGameFiles(dir, "MOT\n");
        std::vector<uint8_t> huge = SolidPng(4, 4, TkColor{1, 2, 3});
        huge.resize(static_cast<size_t>(c.size), 0);  // a valid picture followed by padding
        dir.Write("05.png", huge);
        gGame = GameState{};
        EXPECT_EQ(LoadStageImages(), c.loads ? 1 : 0) << c.size;
        EXPECT_EQ(gGame.stages.image[5].width, c.loads ? 4 : 0) << c.size;
    }
}

class PaintTest : public testing::Test {
protected:
    void SetUp() override { PrepareGame({u"MOT"}); }
};

TEST_F(PaintTest, FullPictureCoversTheWholeArea) {
    PaintStage(CTRL_GALLOWS, gGame.stages, 3);
    EXPECT_TRUE(GallowsAll(StageColor(3)));
    ClearGallows(CTRL_GALLOWS);
    EXPECT_TRUE(GallowsAll(expected::WHITE));
}

TEST_F(PaintTest, SmallPictureChangesOnlyItsCorner) {
    PaintStage(CTRL_GALLOWS, gGame.stages, 1);
    std::vector<uint8_t> png = SolidPng(100, 50, TkColor{9, 8, 7});
    ASSERT_TRUE(DecodePicture(png.data(), png.size(), gGame.stages.image[2]));
    PaintStage(CTRL_GALLOWS, gGame.stages, 2);
    EXPECT_EQ(HeadlessScreenPixel(CTRL_GALLOWS, 99, 49), (TkColor{9, 8, 7}));
    EXPECT_EQ(HeadlessScreenPixel(CTRL_GALLOWS, 100, 49), StageColor(1));
    EXPECT_EQ(HeadlessScreenPixel(CTRL_GALLOWS, 99, 50), StageColor(1));
    EXPECT_EQ(HeadlessScreenPixel(CTRL_GALLOWS, 158, 127), StageColor(1));
}

TEST_F(PaintTest, TransparentPixelsShowTheirStoredColour) {
    PngPicture pic = Picture(6, 8, [](int, int, int ch) { return ch == 3 ? 0u : unsigned(40 + ch); });
    pic.width = GALLOWS_WIDTH;
    pic.height = GALLOWS_HEIGHT;
    std::vector<uint8_t> png = EncodePng(pic);
    ASSERT_TRUE(DecodePicture(png.data(), png.size(), gGame.stages.image[4]));
    PaintStage(CTRL_GALLOWS, gGame.stages, 4);
    EXPECT_TRUE(GallowsAll(TkColor{40, 41, 42}));
}

TEST_F(PaintTest, LargePictureIsCutAtTheEdges) {
    PngPicture pic = Picture(2, 8, [](int x, int y, int) { return x < GALLOWS_WIDTH && y < GALLOWS_HEIGHT ? 50u : 250u; });
    pic.width = 400;
    pic.height = 300;
    std::vector<uint8_t> png = EncodePng(pic);
    ASSERT_TRUE(DecodePicture(png.data(), png.size(), gGame.stages.image[5]));
    PaintStage(CTRL_GALLOWS, gGame.stages, 5);
    EXPECT_TRUE(GallowsAll(TkColor{50, 50, 50}));
}

// Each operation shows on screen as soon as it returns, and leaves the area free for the next:
// one that left its pass open would keep the next from drawing.
TEST_F(PaintTest, EachOperationShowsAtOnceAndTheNextOneToo) {
    const TkColor white = expected::WHITE;
    ClearGallows(CTRL_GALLOWS);
    EXPECT_TRUE(GallowsAll(white));
    PaintStage(CTRL_GALLOWS, gGame.stages, 6);
    EXPECT_TRUE(GallowsAll(StageColor(6)));
    PaintStage(CTRL_GALLOWS, gGame.stages, 7);
    EXPECT_TRUE(GallowsAll(StageColor(7)));
    ClearGallows(CTRL_GALLOWS);
    EXPECT_TRUE(GallowsAll(white));
    ClearGallows(CTRL_GALLOWS);
    PaintStage(CTRL_GALLOWS, gGame.stages, 6);
    EXPECT_TRUE(GallowsAll(StageColor(6)));
}

// --- bitmaps and icons: what their headers declare bounds the file ---

using bitmap_craft::IconFile;
using bitmap_craft::Info;
using File = std::vector<uint8_t>;

File Plus(File b, size_t more) {
    b.resize(b.size() + more, 0);
    return b;
}
// A bitmap file of `info` with `extra` bytes of masks and palette and `pixelBytes` of pixels.
File Bmp(const Info& info, size_t extra, size_t pixelBytes) { return bitmap_craft::BitmapFile(info, extra, pixelBytes); }
// The bitmap with its pixel offset changed, and nothing moved.
File Offset(File b, uint32_t at) {
    bitmap_craft::SetLe(b, 10, at, 4);
    return b;
}
// `gap` bytes inserted at `at`, where the pixels start, and the offset after them.
File Gap(File b, size_t at, size_t gap) {
    b.insert(b.begin() + static_cast<ptrdiff_t>(at), gap, 0x5A);
    bitmap_craft::SetLe(b, 2, static_cast<uint32_t>(b.size()), 4);
    return Offset(std::move(b), static_cast<uint32_t>(at + gap));
}
// A V5 bitmap with a profile of `length` bytes after its pixels, of which the file holds `held`.
File Profile(File b, uint32_t length, size_t held) { return bitmap_craft::WithProfile(std::move(b), length, held); }
// A PNG of `width` by `height` inside an icon.
File PngIcon(uint32_t width, uint32_t height) { return IconFile({craft::BlackPicture(width, height)}); }
// An icon image of `width` by `height` at 32 bits, and `more` bytes after it.
File IconImage(int32_t width, int32_t height, size_t more = 0) { return bitmap_craft::IconImage(width, height, {}, more); }

struct PlatformCase {
    const char* name;
    std::function<File()> file;
    bool allowed;
};
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

// RLE at its costliest: two bytes a pixel (runs of one), an end of line a row, an end of bitmap.
constexpr size_t Rle(size_t width, size_t height) { return height * (2 * width + 2) + 2; }

const PlatformCase PLATFORM_CASES[] = {
    // 3 pixels of 24 bits make rows of 9 bytes, padded to 12.
    {"rgb24_exact", [] { return Bmp(Info{3, 2, 24}, 0, 24); }, true},
    // A few bytes of padding after the pixels are taken, no more.
    {"rgb24_four_bytes_of_padding", [] { return Plus(Bmp(Info{3, 2, 24}, 0, 24), 4); }, true},
    {"rgb24_five_bytes_more", [] { return Plus(Bmp(Info{3, 2, 24}, 0, 24), 5); }, false},
    // The pixels start at the file header's offset: after a gap, not inside the headers.
    {"rgb24_gap_before_the_pixels", [] { return Gap(Bmp(Info{3, 2, 24}, 0, 24), 54, 300); }, true},
    {"rgb24_pixels_inside_the_headers", [] { return Offset(Bmp(Info{3, 2, 24}, 0, 24), 40); }, false},
    {"rgb24_pixels_past_the_end", [] { return Offset(Bmp(Info{3, 2, 24}, 0, 24), 79); }, false},
    // A BITMAPV5HEADER's profile after the pixels, as image editors write it.
    {"v5_profile_after_the_pixels", [] { return Profile(Bmp(Info{40, 30, 24, 0, 0, 124}, 0, 120 * 30), 3144, 3144); }, true},
    {"v5_profile_past_the_end", [] { return Profile(Bmp(Info{40, 30, 24, 0, 0, 124}, 0, 120 * 30), 3144, 3143); }, false},
    {"rgb24_top_down", [] { return Bmp(Info{3, -2, 24}, 0, 24); }, true},
    {"palette8_exact", [] { return Bmp(Info{4, 4, 8}, 1024, 16); }, true},
    {"palette8_five_bytes_more", [] { return Plus(Bmp(Info{4, 4, 8}, 1024, 16), 5); }, false},
    {"palette8_two_colours_used", [] { return Bmp(Info{4, 4, 8, 0, 2}, 8, 16); }, true},
    // The palette's bytes past the colours it uses are a gap before the pixels.
    {"palette8_more_entries_than_colours_used", [] { return Bmp(Info{4, 4, 8, 0, 2}, 1024, 16); }, true},
    {"palette8_more_entries_and_pixels_than_colours_used", [] { return Plus(Bmp(Info{4, 4, 8, 0, 2}, 1024, 16), 5); }, false},
    // A count of colours past what 8 bits reach gives no room for more palette.
    {"palette8_colours_used_past_256", [] { return Bmp(Info{4, 4, 8, 0, 1u << 30}, 1024, 16); }, true},
    {"palette8_colours_used_past_256_five_bytes_more", [] { return Bmp(Info{4, 4, 8, 0, 1u << 30}, 1024, 21); }, false},
    {"deep_pixels_with_a_palette", [] { return Bmp(Info{1, 1, 24, 0, 256}, 1024, 4); }, true},
    // The old core header: 3-byte palette entries; 9 one-bit pixels make rows of 4 bytes.
    {"core_header_1bit_exact", [] { return Bmp(Info{9, 3, 1, 0, 0, 12}, 6, 12); }, true},
    {"core_header_1bit_five_bytes_more", [] { return Plus(Bmp(Info{9, 3, 1, 0, 0, 12}, 6, 12), 5); }, false},
    {"bit_fields_exact", [] { return Bmp(Info{2, 2, 32, 3}, 12, 16); }, true},
    {"bit_fields_five_bytes_more", [] { return Plus(Bmp(Info{2, 2, 32, 3}, 12, 16), 5); }, false},
    {"v5_header_bit_fields", [] { return Bmp(Info{2, 2, 16, 3, 0, 124}, 0, 8); }, true},
    {"rle8_512_costliest", [] { return Bmp(Info{512, 512, 8, 1}, 1024, Rle(512, 512)); }, true},
    {"rle8_512_five_bytes_more", [] { return Bmp(Info{512, 512, 8, 1}, 1024, Rle(512, 512) + 5); }, false},
    {"rle8_512_of_64_mib", [] { return hostile::LongRle8Bitmap(64u << 20); }, false},
    // A gap does not make room for more runs than the declared size can need.
    {"rle8_512_of_64_mib_behind_a_gap", [] { return Gap(hostile::LongRle8Bitmap(64u << 20), 14 + 40 + 1024, 1u << 20); }, false},
    {"rle4_costliest", [] { return Bmp(Info{3, 1, 4, 2}, 64, Rle(3, 1)); }, true},
    {"rle4_five_bytes_more", [] { return Bmp(Info{3, 1, 4, 2}, 64, Rle(3, 1) + 5); }, false},
    {"rle8_top_down", [] { return Bmp(Info{4, -4, 8, 1}, 1024, 2); }, false},
    {"rle8_at_4_bits", [] { return Bmp(Info{4, 4, 4, 1}, 64, 2); }, false},
    {"512_by_512", [] { return Bmp(Info{512, 512, 8}, 1024, 512 * 512); }, true},
    {"513_by_512", [] { return Bmp(Info{513, 512, 8}, 1024, 516 * 512); }, false},
    {"depth_7", [] { return Bmp(Info{4, 4, 7}, 0, 16); }, false},
    {"jpeg_inside", [] { return Bmp(Info{4, 4, 24, 4}, 0, 16); }, false},
    {"unknown_header_size", [] { return Bmp(Info{4, 4, 24, 0, 0, 20}, 0, 48); }, false},
    {"header_cut_short", [] { return File{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0}; }, false},
    // Icons: each image at most its bound, the file at most its directory and its images.
    {"icon_exact", [] { return IconFile({IconImage(16, 16)}); }, true},
    {"icon_image_one_byte_more", [] { return IconFile({IconImage(16, 16, 1)}); }, false},
    {"icon_bytes_after_its_images", [] { return Plus(IconFile({IconImage(16, 16)}), 1); }, false},
    {"icon_two_images", [] { return IconFile({IconImage(16, 16), IconImage(32, 32)}); }, true},
    {"icon_second_image_too_long", [] { return IconFile({IconImage(16, 16), IconImage(32, 32, 1)}); }, false},
    {"icon_image_run_length_coded", [] { return IconFile({bitmap_craft::Image(Info{4, 8, 8, 1}, 1024, 2)}); }, false},
    {"icon_image_inside_its_directory",
     [] {
         File b = IconFile({IconImage(16, 16)});
         b[6 + 12] = 6;  // the image "starts" in the directory
         return b;
     },
     false},
    {"icon_image_past_the_end",
     [] {
         File b = IconFile({IconImage(16, 16)});
         b.resize(b.size() - 1);
         return b;
     },
     false},
    {"icon_without_images", [] { return File{0, 0, 1, 0, 0, 0}; }, false},
    // The height of a bitmap image counts its mask; a PNG image's does not.
    {"icon_bitmap_16_by_1", [] { return IconFile({IconImage(16, 1)}); }, true},
    {"icon_bitmap_512_by_512", [] { return IconFile({IconImage(512, 512)}); }, true},
    {"icon_bitmap_512_by_513", [] { return IconFile({IconImage(512, 513)}); }, false},
    {"icon_png_16_by_1", [] { return PngIcon(16, 1); }, true},
    {"icon_png_512_by_512", [] { return PngIcon(512, 512); }, true},
    {"icon_png_512_by_1025", [] { return PngIcon(512, 1025); }, false},
    {"icon_png_512_by_513", [] { return PngIcon(512, 513); }, false},
};

class PlatformPictureTest : public testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformPictureTest, RefusedWhenLargerThanWhatItDeclaresCanBe) {
    const File file = GetParam().file();
    TkImageKind kind;
    EXPECT_EQ(PlatformPictureAllowed(file.data(), file.size(), kind), GetParam().allowed);
    EXPECT_TRUE(kind == (file[0] == 'B' ? TkImageKind::Bitmap : TkImageKind::Icon));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PlatformPictureTest, testing::ValuesIn(PLATFORM_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Every layout of a bitmap or an icon decodes to the pixels it holds, the same on every
// platform: the decoder is the game's own.
class BitmapPixelsTest : public testing::TestWithParam<bitmap_craft::PixelCase> {};

TEST_P(BitmapPixelsTest, DecodesThePixelsItHolds) {
    const bitmap_craft::PixelCase& c = GetParam();
    TkImageKind kind;
    ASSERT_TRUE(PlatformPictureAllowed(c.bytes.data(), c.bytes.size(), kind));
    TkBitmap out;
    ASSERT_TRUE(DecodePicture(c.bytes.data(), c.bytes.size(), out));
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.height);
    EXPECT_EQ(out.hasAlpha, c.hasAlpha);
    ASSERT_EQ(out.pixels.size(), c.bgra.size());
    for (size_t i = 0; i < c.bgra.size(); ++i)
        ASSERT_EQ(out.pixels[i], c.bgra[i]) << "pixel " << i / 4 % c.width << ", " << i / 4 / c.width
                                            << ", byte " << i % 4;
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapPixelsTest,
                         testing::ValuesIn(bitmap_craft::PixelCases(expected::Rect("gallows").width,
                                                                    expected::Rect("gallows").height)),
                         [](const auto& p) { return std::string(p.param.name); });

#if defined(__linux__)
// The table itself, against an independent decoder (ImageMagick's): each file holds the pixels
// the table says, so that the decoder is checked against the format, not against itself.
TEST_P(BitmapPixelsTest, ImageMagickReadsTheSamePixels) {
    const bitmap_craft::PixelCase& c = GetParam();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / (std::string("gribanol-") + c.name + (c.icon ? ".ico" : ".bmp"));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                static_cast<std::streamsize>(c.bytes.size()));
    const std::string command = "convert '" + file.string() + "' -crop " + std::to_string(c.width) + "x" +
                                std::to_string(c.height) + "+0+0 -depth 8 rgba:- 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint8_t> rgba;
    for (int ch; (ch = std::fgetc(pipe)) != EOF;) rgba.push_back(static_cast<uint8_t>(ch));
    EXPECT_EQ(pclose(pipe), 0) << std::string(rgba.begin(), rgba.end());
    std::filesystem::remove(file);
    ASSERT_EQ(rgba.size(), c.bgra.size());
    for (size_t i = 0; i < c.bgra.size(); i += 4) {
        const size_t x = i / 4 % static_cast<size_t>(c.width), y = i / 4 / static_cast<size_t>(c.width);
        ASSERT_NEAR(rgba[i], c.bgra[i + 2], c.imageMagickTolerance) << "red of " << x << ", " << y;
        ASSERT_NEAR(rgba[i + 1], c.bgra[i + 1], c.imageMagickTolerance) << "green of " << x << ", " << y;
        ASSERT_NEAR(rgba[i + 2], c.bgra[i], c.imageMagickTolerance) << "blue of " << x << ", " << y;
        if (c.hasAlpha && c.alphaAsImageMagick) {
            ASSERT_EQ(rgba[i + 3], c.bgra[i + 3]) << "alpha of " << x << ", " << y;
        }
    }
}
#endif

// Of an icon, the first image of its directory is the picture, wherever it is stored, a PNG as
// much as a bitmap, cut to the drawing area.
struct IconChoiceCase {
    const char* name;
    std::function<File()> file;
    int width, height;
    uint8_t red;  // of its top-left pixel
};
void PrintTo(const IconChoiceCase& c, std::ostream* os) { *os << c.name; }

// An icon's bitmap image of one colour.
File IconImageOf(int width, int height, uint8_t red) { return bitmap_craft::IconImage(width, height, {30, 20, red, 255}); }
// The icon with its first two directory entries swapped.
File SwapEntries(File b) {
    std::swap_ranges(b.begin() + 6, b.begin() + 22, b.begin() + 22);
    return b;
}

const TkRect AREA = expected::Rect("gallows");
const IconChoiceCase ICON_CHOICE_CASES[] = {
    {"first_of_two", [] { return IconFile({IconImageOf(5, 3, 200), IconImageOf(7, 4, 90)}); }, 5, 3, 200},
    {"first_entry_stored_last",
     [] { return SwapEntries(IconFile({IconImageOf(7, 4, 90), IconImageOf(5, 3, 200)})); }, 5, 3, 200},
    {"png_first", [] { return IconFile({craft::BlackPicture(4, 2), IconImageOf(5, 3, 200)}); }, 4, 2, 0},
    {"png_second", [] { return IconFile({IconImageOf(5, 3, 200), craft::BlackPicture(4, 2)}); }, 5, 3, 200},
    {"png_larger_than_the_area", [] { return IconFile({craft::BlackPicture(200, 150)}); }, AREA.width, AREA.height, 0},
    {"bitmap_larger_than_the_area", [] { return IconFile({IconImageOf(200, 150, 200)}); }, AREA.width, AREA.height, 200},
};

class IconChoiceTest : public testing::TestWithParam<IconChoiceCase> {};

TEST_P(IconChoiceTest, ShowsTheFirstEntrysImage) {
    const IconChoiceCase& c = GetParam();
    const File file = c.file();
    TkBitmap out;
    ASSERT_TRUE(DecodePicture(file.data(), file.size(), out));
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    ASSERT_EQ(out.pixels.size(), static_cast<size_t>(c.width) * c.height * 4);
    EXPECT_EQ(out.pixels[2], c.red);
}

INSTANTIATE_TEST_SUITE_P(Pictures, IconChoiceTest, testing::ValuesIn(ICON_CHOICE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// hasAlpha says whether the file gives the picture an alpha channel.
class BitmapAlphaTest : public testing::TestWithParam<bitmap_craft::AlphaCase> {};

TEST_P(BitmapAlphaTest, AlphaChannelAsTheFileSaysIt) {
    const bitmap_craft::AlphaCase& c = GetParam();
    TkBitmap out;
    ASSERT_TRUE(DecodePicture(c.bytes.data(), c.bytes.size(), out));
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

INSTANTIATE_TEST_SUITE_P(Formats, BitmapAlphaTest, testing::ValuesIn(bitmap_craft::AlphaCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// A PNG inside an icon goes through the game's own PNG decoder.
TEST(IconPngTest, DecodesThroughTheGamesOwnDecoder) {
    PngPicture pic = Picture(2, 8, [](int x, int, int ch) { return unsigned(ch == 0 ? 200 : x); });
    pic.width = 16;
    pic.height = 1;
    const File file = IconFile({EncodePng(pic), IconImage(16, 16)});
    TkBitmap b;
    ASSERT_TRUE(DecodePicture(file.data(), file.size(), b));
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(b.height, 1);
    EXPECT_EQ(Bgra(b, 15, 0), (std::array<int, 4>{15, 15, 200, 255}));
}

TEST(IconPngTest, KeepsTheLimitsOfThePngDecoder) {
    // Rows that inflate past what the shown part needs, 2 MiB and more of empty deflate blocks.
    const File file = IconFile({hostile::EmptyBlocksPng(4 << 20)});
    TkBitmap b;
    EXPECT_FALSE(DecodePicture(file.data(), file.size(), b));
    const File shortOfTheLimit = IconFile({hostile::EmptyBlocksPng(1 << 20)});
    EXPECT_TRUE(DecodePicture(shortOfTheLimit.data(), shortOfTheLimit.size(), b));
}

}  // namespace
