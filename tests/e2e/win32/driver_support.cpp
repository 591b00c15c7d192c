// driver_support.cpp: the Win32 calls that drive the game from the test's own process.
#include "driver_support.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "../../support/bitmap_craft.h"
#include "../../support/png_craft.h"
#include "support/game_facts.h"

// Runs the game as a separate process and gives test scenarios the means to press its controls and
// see what it shows. Fixture files go into a Folder, Game starts the executable and polls with
// WaitFor until its windows appear, and the handles found that way go to the input, text and pixel
// functions. A failed check does not stop a scenario: Check adds it to the counter below, from
// which a test program can work out its exit code. Clicks and captures act on the real screen, so
// the game's window has to be uncovered.
int gFailures = 0;

std::string Narrow(const std::wstring& text) {
    std::string out;
    // Each unit from 0x80 up becomes one '?', so "é" and "è" print alike. This is for messages
    // only; CHECK_EQ_TEXT compares the wide texts.
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Copying unit by unit is enough because wchar_t holds UTF-16 on Windows.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

Rgb FactColor(const std::string& key) {
    const std::vector<int> rgb = facts::Numbers(key, 3);
    return Rgb{static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2])};
}

// Hands `ok` back so that a caller can chain checks with && or print more details after a failure.
bool Check(bool ok, int line, const std::string& what) {
    if (!ok) {
        ++gFailures;
        std::printf("FAILED line %d: %s\n", line, what.c_str());
        std::fflush(stdout);
    }
    return ok;
}

// The condition is tested before the deadline, so it gets at least one try even with `ms` 0, and
// one that comes true during the last sleep still counts.
bool WaitFor(const std::function<bool()>& condition, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Out-of-context event hooks are called from this thread's message queue.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// --- fixture files ---

Folder::Folder(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW's result already ends in a backslash. The process id keeps test programs
    // running at the same time apart; within one process, each Folder needs its own name.
    path = std::wstring(temp) + L"gribanol-e2e-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(path.c_str(), nullptr);
}

// Empties the folder depth first, because RemoveDirectoryW only removes an empty one.
static void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Following "." would recurse into this same folder without end, and ".." would climb
            // out and delete its neighbours.
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &found));
        // The search handle is closed before the removal below, since an open one keeps the folder
        // in use.
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

Folder::~Folder() { RemoveTree(path); }

std::wstring Folder::Sub(const std::wstring& name) const {
    std::wstring sub = path + L"\\" + name;
    CreateDirectoryW(sub.c_str(), nullptr);
    return sub;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    // A short write counts as a failure too. The path goes into the message because the reported
    // line is the same for every file.
    bool ok = h != INVALID_HANDLE_VALUE &&
              WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    Check(ok, __LINE__, "writing " + Narrow(path));
}

// RGB rows, three bytes a pixel, top to bottom.
static std::vector<uint8_t> EncodeRgbPng(int width, int height, const std::vector<uint8_t>& rgb) {
    return craft::Picture(width, height, 2, 8, false, [&rgb, width](int x, int y, int ch) -> unsigned {
        // In a picture 10 pixels wide, channel 1 of pixel (2, 1) is byte (1 * 10 + 2) * 3 + 1 =
        // 37.
        return rgb[(static_cast<size_t>(y) * width + x) * 3 + ch];
    });
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

Rgb RgbImage::At(int x, int y) const {
    // There is no range check: x and y must lie inside the picture, and one that ReadPng could not
    // decode has no pixel to ask for.
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

RgbImage ReadPng(const std::wstring& path) {
    RgbImage out;
    std::vector<uint8_t> bytes = ReadBytes(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    // Set between the two libpng calls: PNG_IMAGE_SIZE works from this format and the size just
    // read from the header, so 160 by 128 pixels take 160 * 3 * 128 = 61440 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    // The size is filled in only after a full decode, which keeps width 0 as the sign of failure.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb = std::move(rgb);
    return out;
}

std::vector<uint8_t> SolidPng(int width, int height, Rgb c) { return craft::SolidPicture(width, height, c.r, c.g, c.b); }

std::vector<uint8_t> SolidBmp(int width, int height, Rgb c) { return bitmap_craft::SolidBitmap(width, height, c.r, c.g, c.b); }

std::vector<uint8_t> SolidIco(int width, int height, Rgb c) { return bitmap_craft::SolidIcon(width, height, c.r, c.g, c.b); }

// "/tmp/a.exe" becomes "Z:\tmp\a.exe"; a path that does not begin with a slash comes back
// unchanged.
std::wstring WindowsPath(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') return path;
    std::wstring out = L"Z:" + path;
    for (wchar_t& ch : out)
        if (ch == L'/') ch = L'\\';
    return out;
}

// --- the game's process and windows ---

bool Game::Start(const std::wstring& exe, const std::wstring& workingDirectory) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring commandLine = L"\"" + exe + L"\"";
    // CreateProcessW may write into the command line, so it gets a modifiable buffer. If it fails,
    // `process` keeps its null handles and the destructor has nothing to end.
    return CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          workingDirectory.c_str(), &si, &process) != FALSE;
}

struct Search {
    DWORD pid;
    const wchar_t* cls;  // nullptr: any class but #32770
    HWND found;
};

// Returning TRUE goes on to the next window and FALSE stops at the first match. With no class
// asked for, dialogs are passed over so that an error box is not taken for the main window.
static BOOL CALLBACK FindTopLevel(HWND h, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != s->pid || !IsWindowVisible(h)) return TRUE;
    std::wstring cls = ClassOf(h);
    if (s->cls ? cls == s->cls : cls != L"#32770") {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

static HWND TopLevelOf(DWORD pid, const wchar_t* cls) {
    Search s{pid, cls, nullptr};
    // EnumWindows also returns FALSE when the callback stops it, so the answer is read from
    // `found` instead.
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool Game::FindWindowOf(int ms) {
    // The assignment inside the condition stores each try, so `window` is null after a timeout.
    return WaitFor([&] { return (window = TopLevelOf(process.dwProcessId, nullptr)) != nullptr; }, ms);
}

HWND Game::FindMessageBox(int ms) {
    HWND box = nullptr;
    WaitFor([&] { return (box = TopLevelOf(process.dwProcessId, L"#32770")) != nullptr; }, ms);
    return box;
}

bool Game::Ended(int ms) { return WaitForSingleObject(process.hProcess, ms) == WAIT_OBJECT_0; }

DWORD Game::ExitCode() const {
    // The code means something only once Ended has returned true; a running process reports
    // STILL_ACTIVE.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

Game::~Game() {
    if (!process.hProcess) return;
    if (!Ended(0)) TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::wstring ClassOf(HWND h) {
    wchar_t name[256] = {};
    GetClassNameW(h, name, 256);
    return name;
}

// Sends the messages itself because GetWindowTextW does not fetch a control's text from another
// process. The timeouts keep a hung game from hanging the test.
std::wstring TextOf(HWND h) {
    DWORD_PTR length = 0, got = 0;
    if (!h || !SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return L"<no text>";
    std::wstring buffer(length + 1, L'\0');
    if (!SendMessageTimeoutW(h, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, 5000, &got))
        return L"<no text>";
    // The text can change between the two messages. If it shrinks from 4 characters to 2, `got` is
    // 2 and the unused zeros are cut off.
    buffer.resize(std::min<size_t>(got, length));
    return buffer;
}

RECT ClientRectIn(HWND parent, HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// GetFocus would only know the calling thread's own focus, so the window's thread is asked.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

void ClickAt(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    POINT target{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The move goes through the input queue like the presses, and the presses wait until the
    // pointer is really there: on a busy machine a press sent right after SetCursorPos alone can
    // land where the pointer was before.
    INPUT move{};
    move.type = INPUT_MOUSE;
    int w = std::max(GetSystemMetrics(SM_CXSCREEN) - 1, 1), hgt = std::max(GetSystemMetrics(SM_CYSCREEN) - 1, 1);
    // Absolute moves count from 0 to 65535 across the primary screen, and adding w / 2 rounds to
    // nearest. At 1024 pixels wide, x = 512 gives (512 * 65535 + 511) / 1023 = 32800.
    move.mi.dx = static_cast<LONG>((target.x * 65535L + w / 2) / w);
    move.mi.dy = static_cast<LONG>((target.y * 65535L + hgt / 2) / hgt);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SetCursorPos(target.x, target.y);
    SendInput(1, &move, sizeof(INPUT));
    WaitFor([&] {
        POINT p{};
        return GetCursorPos(&p) && p.x == target.x && p.y == target.y;
    }, 2000);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    // Two presses in a row on one spot must not merge into a double click.
    Sleep(GetDoubleClickTime() / 4 + 20);
}

void PressKey(WORD vk, bool shift, bool ctrl) {
    std::vector<INPUT> in;
    auto key = [&](WORD code, bool up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = code;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    // Modifiers go down before the key and come up after it in reverse order, so the key is seen
    // with them and none stays held for the next press.
    if (shift) key(VK_SHIFT, false);
    if (ctrl) key(VK_CONTROL, false);
    key(vk, false);
    key(vk, true);
    if (ctrl) key(VK_CONTROL, true);
    if (shift) key(VK_SHIFT, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    Sleep(30);
}

Rgb PixelAt(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    // The window's own context can refuse the point, for instance where it is clipped; the same
    // point is then read from the screen.
    if (c == CLR_INVALID) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        HDC screen = GetDC(nullptr);
        c = GetPixel(screen, p.x, p.y);
        ReleaseDC(nullptr, screen);
    }
    return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
}

// Copies `w` by `h` pixels at (x, y) of `source` into 32-bit rows.
static std::vector<uint8_t> Grab(HDC source, int x, int y, int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height puts the top row first, the order in which the callers read the rows.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, source, x, y, SRCCOPY);
    // GDI may batch the copy, so it is flushed before the bits are read directly.
    GdiFlush();
    std::vector<uint8_t> out(static_cast<const uint8_t*>(bits),
                             static_cast<const uint8_t*>(bits) + static_cast<size_t>(w) * h * 4);
    // The bitmap has to leave the context before it can be deleted, and `bits` dies with it, which
    // is why the pixels were copied out first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return out;
}

std::vector<Rgb> PixelsIn(HWND window, RECT r) {
    POINT origin{r.left, r.top};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    // The right and bottom edges are excluded: a rectangle from (10, 10) to (13, 12) gives 3 * 2 =
    // 6 pixels.
    std::vector<uint8_t> bgra = Grab(screen, origin.x, origin.y, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    std::vector<Rgb> out;
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) out.push_back(Rgb{bgra[i + 2], bgra[i + 1], bgra[i]});
    return out;
}

bool SaveScreenshot(HWND window, const std::wstring& path, RgbImage* captured) {
    RECT r{};
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // An invalid window leaves the rectangle at zero and ends here, before an empty bitmap is
    // asked for.
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    std::vector<uint8_t> bgra = Grab(screen, r.left, r.top, w, h);
    ReleaseDC(nullptr, screen);
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) rgb.insert(rgb.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});
    WriteBytes(path, EncodeRgbPng(w, h, rgb));
    // Comes after the encoding because it moves the pixels out of `rgb`.
    if (captured) *captured = RgbImage{w, h, std::move(rgb)};
    return true;
}
