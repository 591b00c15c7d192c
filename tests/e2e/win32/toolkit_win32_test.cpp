// toolkit_win32_test.cpp: checks inside the game's own process that no other process can make:
// the masked-word field's font, Windows' picture decoder and the Windows file functions.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/game_state.h"
#include "driver_support.h"
#include "toolkit/files.h"
#include "toolkit/toolkit.h"
#include "window/main_window.h"

namespace {

class Win32Toolkit : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TkInit());
        gGame = GameState{};
        gGame.statusText = TEXT_WELCOME;
    }
    void TearDown() override { TkShutdown(); }
};

LOGFONTW FontOf(HWND h) {
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    EXPECT_NE(font, nullptr);
    EXPECT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    return lf;
}

TEST_F(Win32Toolkit, MaskedWordFieldUsesArial24PointsOfTheDisplay) {
    ASSERT_TRUE(CreateMainWindow());
    HWND window = FindWindowW(L"GribanolMainWindow", nullptr);
    ASSERT_NE(window, nullptr);
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    LOGFONTW mask = FontOf(GetDlgItem(window, CTRL_MASK));
    // A negative height is the character height: 24 points are 32 pixels at 96 dots per inch.
    EXPECT_EQ(mask.lfHeight, -MulDiv(24, dpi, 72));
    if (dpi == 96) {
        EXPECT_EQ(mask.lfHeight, -32);
    }
    EXPECT_STREQ(mask.lfFaceName, L"Arial");
    EXPECT_EQ(mask.lfWeight, FW_NORMAL);
    EXPECT_FALSE(mask.lfItalic || mask.lfUnderline || mask.lfStrikeOut);
    EXPECT_EQ(mask.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(mask.lfQuality, DEFAULT_QUALITY);

    // Every other control keeps the default font.
    LOGFONTW status = FontOf(GetDlgItem(window, CTRL_STATUS));
    EXPECT_NE(std::wstring(status.lfFaceName) + std::to_wstring(status.lfHeight),
              std::wstring(mask.lfFaceName) + std::to_wstring(mask.lfHeight));
}

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool decodes;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class PlatformDecode : public Win32Toolkit, public testing::WithParamInterface<DecodeCase> {};

constexpr Rgb kColor{10, 200, 30};

TEST_P(PlatformDecode, DecodesWindowsFormatsOnly) {
    const DecodeCase& c = GetParam();
    TkBitmap out;
    ASSERT_EQ(TkDecodePlatformImage(c.bytes.data(), c.bytes.size(), out), c.decodes);
    if (!c.decodes) return;
    ASSERT_EQ(out.width, 7);
    ASSERT_EQ(out.height, 5);
    ASSERT_EQ(out.pixels.size(), 7u * 5 * 4);
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        ASSERT_EQ(out.pixels[i], kColor.b);
        ASSERT_EQ(out.pixels[i + 1], kColor.g);
        ASSERT_EQ(out.pixels[i + 2], kColor.r);
    }
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> v) {
    v.resize(v.size() / 3);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PlatformDecode,
    testing::Values(DecodeCase{"bitmap", SolidBmp(7, 5, kColor), true},
                    DecodeCase{"icon", SolidIco(7, 5, kColor), true},
                    DecodeCase{"png_is_for_libpng", SolidPng(7, 5, kColor), false},
                    DecodeCase{"text", std::vector<uint8_t>{'B', 'M', ' ', 'h', 'i'}, false},
                    DecodeCase{"truncated_bitmap", Truncated(SolidBmp(7, 5, kColor)), false}),
    [](const testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

TEST(Win32Files, OpensReadsAndRefusesDirectories) {
    Folder dir(L"files");
    WriteBytes(dir.path + L"\\a.txt", {'a', 'b', '\r', '\n', 'c'});
    std::wstring sub = dir.Sub(L"sub");
    auto u16 = [](const std::wstring& w) { return std::u16string(w.begin(), w.end()); };

    int f = TkOpenFile(u16(dir.path + L"\\a.txt"));
    ASSERT_GE(f, 0);
    EXPECT_EQ(TkFileSize(f), 5);
    char buffer[16] = {};
    EXPECT_EQ(TkReadFile(f, buffer, sizeof buffer), 5);  // binary: the CR stays
    EXPECT_EQ(std::string(buffer, 5), "ab\r\nc");
    EXPECT_EQ(TkReadFile(f, buffer, sizeof buffer), 0);
    TkCloseFile(f);

    EXPECT_EQ(TkOpenFile(u16(sub)), -1);
    EXPECT_EQ(TkOpenFile(u16(dir.path + L"\\missing.txt")), -1);

    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    EXPECT_EQ(TkWorkingDirectory(), u16(cwd) + u"\\");  // with its separator, ready for a name
}

}  // namespace
