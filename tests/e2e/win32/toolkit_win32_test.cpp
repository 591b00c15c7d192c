// toolkit_win32_test.cpp: checks inside the game's own process that no other process can make:
// the masked-word field's font, the window's icons, bitmaps and icons cut to the drawing area in
// the .exe, and the Windows file functions.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "game/controls.h"
#include "game/game_state.h"
#include "toolkit/pictures.h"
#include "window/main_window.h"
#include "../../support/hostile_files.h"
#include "driver_support.h"
#include "support/game_facts.h"
#include "resources/stage_images.h"
#include "toolkit/files.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/resource_ids.h"
#include "toolkit/win32/system_dlls.h"

namespace {

class Win32Toolkit : public testing::Test {
protected:
    void SetUp() override {
        TkInit();
        gGame = GameState{};
        gGame.statusText = facts::ControlOf("status").text;
    }
    void TearDown() override { TkShutdown(); }
};

// Works through WM_GETFONT, which returns null when a control was never given a font and draws
// with the system one. The control keeps ownership of the handle, so it is not deleted here. The
// checks do not stop the test: after a failure the caller compares a zeroed LOGFONTW.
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
    // A negative height is the character height: 24 points are 32 pixels at 96 dots per inch and
    // 48 at 144. The test runs at both, GRIBANOL_DPI saying which the display is set to. The
    // program is not DPI-aware: where the system scales such programs (Windows 10 with GDI
    // scaling, Wine 9 and later) it is told 96 whatever the display's setting, and draws at 96.
    if (const char* set = std::getenv("GRIBANOL_DPI")) {
        EXPECT_TRUE(dpi == std::atoi(set) || dpi == 96) << "told " << dpi << " dots per inch, set to " << set;
        if (dpi != std::atoi(set)) std::printf("the system scales the program: it is told %d dots per inch\n", dpi);
    }
    EXPECT_EQ(mask.lfHeight, -MulDiv(facts::Number("font.mask.points"), dpi, 72));
    const std::pair<int, LONG> heights[] = {{96, -32}, {144, -48}};
    for (const auto& [at, height] : heights) {
        if (dpi == at) {
            EXPECT_EQ(mask.lfHeight, height);
        }
    }
    EXPECT_EQ(std::wstring(mask.lfFaceName), Wide(facts::Text("font.mask.face")));
    EXPECT_EQ(mask.lfWeight, FW_NORMAL);
    EXPECT_FALSE(mask.lfItalic || mask.lfUnderline || mask.lfStrikeOut);
    EXPECT_EQ(mask.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(mask.lfQuality, DEFAULT_QUALITY);

    // Every other control keeps the default font.
    LOGFONTW status = FontOf(GetDlgItem(window, CTRL_STATUS));
    EXPECT_NE(std::wstring(status.lfFaceName) + std::to_wstring(status.lfHeight),
              std::wstring(mask.lfFaceName) + std::to_wstring(mask.lfHeight));
}

// The pixels of an icon's colour bitmap, top row first, and its size; nothing when it has none.
struct IconBits {
    // Both sizes stay 0 and the list stays empty unless every row of the colour bitmap was read.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
IconBits BitsOf(HICON icon) {
    IconBits bits;
    ICONINFO info{};
    // GetIconInfo creates new bitmaps for the colour and the mask, and the caller owns them. That
    // is why both are deleted below whatever happens in between, while the icon itself is left to
    // the caller.
    if (!icon || !GetIconInfo(icon, &info)) return bits;
    BITMAP bm{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
        BITMAPINFO bi{};
        // The negative height asks for rows from the top down. At 32 bits per pixel the rows need
        // no padding, so one uint32_t per pixel holds the image exactly.
        bi.bmiHeader = {sizeof bi.bmiHeader, bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
        HDC dc = GetDC(nullptr);
        // GetDIBits returns the number of rows copied. A partial read is dropped, so the caller
        // gets a complete image or an empty one.
        if (GetDIBits(dc, info.hbmColor, 0, bm.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS) == bm.bmHeight)
            bits = {bm.bmWidth, bm.bmHeight, std::move(pixels)};
        ReleaseDC(nullptr, dc);
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bits;
}

// The window shows the game's icon at the system's large and small sizes, whether it is the
// window's own or its class's. (Another process cannot read a window's icon under Wine.)
TEST_F(Win32Toolkit, WindowShowsTheGamesIconAtBothSizes) {
    ASSERT_TRUE(CreateMainWindow());
    HWND window = FindWindowW(L"GribanolMainWindow", nullptr);
    ASSERT_NE(window, nullptr);
    const struct { WPARAM kind; int cx, cy; int classIndex; } sizes[] = {
        {ICON_BIG, SM_CXICON, SM_CYICON, GCLP_HICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON, GCLP_HICONSM}};
    for (const auto& z : sizes) {
        const int w = GetSystemMetrics(z.cx), h = GetSystemMetrics(z.cy);
        // WM_GETICON gives the icon set on the window itself, or null when there is none; the
        // class icon is then the one Windows shows. Either handle belongs to the window or its
        // class and must not be destroyed here.
        auto shown = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, z.kind, 0));
        if (!shown) shown = reinterpret_cast<HICON>(GetClassLongPtrW(window, z.classIndex));
        // Loaded without LR_SHARED, so this is a private copy that has to be destroyed once its
        // pixels are read. Asking for the exact system size makes both sides comparable pixel by
        // pixel.
        HICON game = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_GRIBANOL), IMAGE_ICON, w, h, 0));
        IconBits got = BitsOf(shown), want = BitsOf(game);
        if (game) DestroyIcon(game);
        // Without this stop, two icons that both failed to read would pass the pixel comparison as
        // two equal empty lists.
        ASSERT_FALSE(want.pixels.empty()) << "no " << w << "x" << h << " image of the game's icon";
        EXPECT_EQ(got.width, w);
        EXPECT_EQ(got.height, h);
        EXPECT_TRUE(got.pixels == want.pixels) << "the " << w << "x" << h << " icon is not the game's";
    }
}

// What a screen reader asks the control for its name.
std::wstring AccessibleName(HWND h) {
    // IID_IAccessible, spelt out: liboleacc and libuuid both define it.
    static const IID IID_ACCESSIBLE = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), IID_ACCESSIBLE,
                                          reinterpret_cast<void**>(&acc))))
        return L"<no accessible object>";
    VARIANT self;
    VariantInit(&self);
    // CHILDID_SELF asks for the name of the object itself rather than that of one of its children.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    HRESULT hr = acc->get_accName(self, &name);
    // get_accName can succeed and still leave the name null, so both are tested. The two bracketed
    // texts keep a missing object and a missing name apart in a failure message.
    std::wstring out = SUCCEEDED(hr) && name ? std::wstring(name, SysStringLen(name)) : L"<none>";
    SysFreeString(name);
    acc->Release();
    return out;
}

TEST_F(Win32Toolkit, FieldsAndDrawingAreaHaveAccessibleNames) {
    ASSERT_TRUE(CreateMainWindow());
    HWND window = FindWindowW(L"GribanolMainWindow", nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(AccessibleName(GetDlgItem(window, CTRL_STATUS)), Wide(facts::ControlOf("status").name));
    EXPECT_EQ(AccessibleName(GetDlgItem(window, CTRL_MASK)), Wide(facts::ControlOf("mask").name));
    TkSetAccessibleName(CTRL_GALLOWS, facts::StageName(2));
    EXPECT_EQ(AccessibleName(GetDlgItem(window, CTRL_GALLOWS)), Wide(facts::StageName(2)));
    // The field's content stays its own.
    wchar_t text[64] = {};
    GetWindowTextW(GetDlgItem(window, CTRL_STATUS), text, 64);
    EXPECT_EQ(std::wstring(text), Wide(facts::ControlOf("status").text));
}

// What a tool that prints, captures or magnifies the window gets from the drawing area through
// the messages it sends: the picture painted last, not a white or empty rectangle.
struct PrintWay {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // receives both windows and uses the one it prints.
    void (*print)(HWND window, HWND area, HDC into);
    bool wholeWindow;  // the capture starts at the window's top-left, not the area's
};
// GoogleTest finds this overload by its name and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const PrintWay& w, std::ostream* os) { *os << w.name; }

class DrawingAreaPrint : public Win32Toolkit, public testing::WithParamInterface<PrintWay> {};

// The three channels differ, so a picture with red and blue swapped cannot pass.
constexpr Rgb PAINTED{200, 0, 100};

TEST_P(DrawingAreaPrint, ShowsThePicturePaintedLast) {
    const PrintWay& way = GetParam();
    ASSERT_TRUE(CreateMainWindow());
    HWND window = FindWindowW(L"GribanolMainWindow", nullptr);
    HWND area = GetDlgItem(window, CTRL_GALLOWS);
    ASSERT_NE(area, nullptr);
    // A picture smaller than the area: its corner and the white beyond it both have to show.
    TkBitmap picture;
    picture.width = 40;
    picture.height = 30;
    ASSERT_TRUE(picture.pixels.Allocate(size_t{40} * 30 * 4));
    // Pixels are four bytes in the order blue, green, red, alpha, so 40 by 30 takes 4800 bytes.
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = PAINTED.b;
        picture.pixels[i + 1] = PAINTED.g;
        picture.pixels[i + 2] = PAINTED.r;
        picture.pixels[i + 3] = 255;
    }
    ASSERT_TRUE(TkBeginDraw(CTRL_GALLOWS));
    TkDrawBitmap(CTRL_GALLOWS, 0, 0, picture);
    TkEndDraw(CTRL_GALLOWS);

    RECT frame{};
    GetWindowRect(window, &frame);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    BITMAPINFO info{};
    // The bitmap is as large as the whole window, frame included, so one buffer serves both the
    // captures of the area and that of the window. The negative height puts the top row first,
    // which the address computed in pixel() relies on.
    info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    std::memset(bits, 0, static_cast<size_t>(w) * h * 4);  // black: neither the picture nor white
    way.print(window, area, memory);
    // GDI may batch its drawing. The pixels are read straight from memory below, so pending calls
    // have to be finished first.
    GdiFlush();
    POINT at{0, 0};
    if (way.wholeWindow) {
        // Turns the area's origin into screen coordinates, then into an offset from the window's
        // corner. With the area at (110, 150) on the screen and the window at (100, 100), the
        // picture is looked for at (10, 50).
        MapWindowPoints(area, nullptr, &at, 1);
        at.x -= frame.left;
        at.y -= frame.top;
    }
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(bits) + (static_cast<size_t>(at.y + y) * w + at.x + x) * 4;
        return Rgb{p[2], p[1], p[0]};
    };
    EXPECT_EQ(Describe(pixel(0, 0)), Describe(PAINTED));
    // (39, 29) is the last pixel of the 40 by 30 picture and (40, 30) the first one diagonally
    // beyond it, so a picture shifted or stretched by one pixel is noticed.
    EXPECT_EQ(Describe(pixel(39, 29)), Describe(PAINTED));
    EXPECT_EQ(Describe(pixel(40, 30)), Describe(Rgb{255, 255, 255}));
    EXPECT_EQ(Describe(pixel(158, 127)), Describe(Rgb{255, 255, 255}));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The first three ways draw the area at the origin of the context. The last captures the whole
// window, so its flag makes the test add the area's offset.
INSTANTIATE_TEST_SUITE_P(
    Ways, DrawingAreaPrint,
    testing::Values(
        PrintWay{"print_client", [](HWND, HWND area, HDC dc) {
                     SendMessageW(area, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
                 }, false},
        PrintWay{"print", [](HWND, HWND area, HDC dc) {
                     SendMessageW(area, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                                  PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
                 }, false},
        PrintWay{"print_window_of_the_area", [](HWND, HWND area, HDC dc) { PrintWindow(area, dc, 0); }, false},
        PrintWay{"print_window", [](HWND window, HWND, HDC dc) { PrintWindow(window, dc, 0); }, true}),
    [](const testing::TestParamInfo<PrintWay>& p) { return std::string(p.param.name); });

constexpr Rgb COLOR{10, 200, 30};

TEST_F(Win32Toolkit, BitmapsAndIconsAreCutToWhatCanBeShown) {
    // Larger than the drawing area, within what a bitmap or an icon may hold.
    for (const auto& bytes : {SolidBmp(300, 200, COLOR), SolidIco(256, 256, COLOR)}) {
        const facts::Control& area = facts::ControlOf("gallows");
        TkBitmap out;
        ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), out));
        EXPECT_EQ(out.width, area.width);
        EXPECT_EQ(out.height, area.height);
        ASSERT_EQ(out.pixels.size(), size_t(area.width) * area.height * 4);
        EXPECT_EQ(out.pixels[(size_t(area.height - 1) * area.width + area.width - 1) * 4 + 1], COLOR.g);
    }
}

struct HostileCase {
    const char* name;
    std::vector<uint8_t> bytes;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class PlatformHostile : public Win32Toolkit, public testing::WithParamInterface<HostileCase> {};

// Bitmaps and icons whose headers declare more than a stage picture may hold: refused at once
// by the game's decoder in the .exe, with no rise of the working set.
TEST_P(PlatformHostile, RefusedWithoutTakingMemory) {
    const HostileCase& c = GetParam();
    PROCESS_MEMORY_COUNTERS before{}, after{};
    ASSERT_TRUE(K32GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    const ULONGLONG t0 = GetTickCount64();
    TkBitmap out;
    EXPECT_FALSE(DecodePicture(c.bytes.data(), c.bytes.size(), out));
    EXPECT_LT(GetTickCount64() - t0, 2000u);
    ASSERT_TRUE(K32GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    // The peak is used because it never falls: memory taken and given back during the call would
    // not show in the current working set. The margin is 16 MiB, whereas 8000 by 8000 pixels at
    // four bytes each would take 256 MB.
    EXPECT_LT(after.PeakWorkingSetSize, before.PeakWorkingSetSize + (16u << 20));
}

INSTANTIATE_TEST_SUITE_P(
    Declared, PlatformHostile,
    testing::Values(HostileCase{"rle8_bitmap_declaring_8000_by_8000", hostile::Rle8Bitmap(8000, 8000)},
                    HostileCase{"icon_declaring_8000_by_8000", hostile::BigIcon(8000, 8000, 64)},
                    HostileCase{"bitmap_one_pixel_over_the_limit", hostile::Rle8Bitmap(513, 512)}),
    [](const testing::TestParamInfo<HostileCase>& p) { return std::string(p.param.name); });

TEST(Win32Files, OpensReadsAndRefusesDirectories) {
    Folder dir(L"files");
    WriteBytes(dir.path + L"\\a.txt", {'a', 'b', '\r', '\n', 'c'});
    std::wstring sub = dir.Sub(L"sub");
    // wchar_t is a 16-bit unit on Windows, so copying unit by unit keeps the text intact,
    // surrogate pairs included.
    auto u16 = [](const std::wstring& w) { return std::u16string(w.begin(), w.end()); };

    int f = TkOpenFile(u16(dir.path + L"\\a.txt"));
    ASSERT_GE(f, 0);
    EXPECT_EQ(TkFileSize(f), 5);
    char buffer[16] = {};
    EXPECT_EQ(TkReadFile(f, buffer, sizeof buffer), 5);  // binary: the CR stays
    EXPECT_EQ(std::string(buffer, 5), "ab\r\nc");
    // At the end of the file a read gives 0, which a caller can tell from data.
    EXPECT_EQ(TkReadFile(f, buffer, sizeof buffer), 0);
    TkCloseFile(f);

    // A folder must fail just as the missing file below does, with -1 and no handle to close.
    EXPECT_EQ(TkOpenFile(u16(sub)), -1);
    EXPECT_EQ(TkOpenFile(u16(dir.path + L"\\missing.txt")), -1);

    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    EXPECT_EQ(TkWorkingDirectory(), u16(cwd) + u"\\");  // with its separator, ready for a name
}

}  // namespace
