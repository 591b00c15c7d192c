// driver_support.h: drives the real game from another process: start it, find its windows,
// press with real input, read texts, states and pixels, save screenshots, write fixture files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::string Describe(Rgb c);

// The game's facts (tests/facts/game_facts.txt, support/game_facts.h) in the driver's types: a
// text as Windows holds it, a colour.
std::wstring Wide(const std::u16string& text);
Rgb FactColor(const std::string& key);

// --- checks: a failed check is reported and counted; the scenario goes on ---
extern int gFailures;
bool Check(bool ok, int line, const std::string& what);
#define CHECK(cond) Check((cond), __LINE__, #cond)
#define CHECK_EQ_TEXT(actual, expected) \
    Check((actual) == (expected), __LINE__, #actual " == \"" + Narrow(expected) + "\" (got \"" + Narrow(actual) + "\")")
#define CHECK_EQ_RGB(actual, expected) \
    Check((actual) == (expected), __LINE__, #actual " == " + Describe(expected) + " (got " + Describe(actual) + ")")
std::string Narrow(const std::wstring& text);

// Polls `condition` every 20 ms until it holds or `ms` milliseconds have passed.
bool WaitFor(const std::function<bool()>& condition, int ms = 15000);

// --- fixture files ---
// A fresh folder under the temporary folder, removed with everything in it by the destructor.
struct Folder {
    explicit Folder(const std::wstring& name);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::wstring Sub(const std::wstring& name) const;  // creates the sub-folder
    std::wstring path;
};
void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SolidPng(int width, int height, Rgb color);
std::vector<uint8_t> SolidBmp(int width, int height, Rgb color);  // 24 bits per pixel
std::vector<uint8_t> SolidIco(int width, int height, Rgb color);  // one 32-bit image
std::vector<uint8_t> ReadBytes(const std::wstring& path);  // empty when it cannot be read
// A picture file decoded to 8-bit RGB rows; width 0 when it cannot be decoded.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Rgb At(int x, int y) const;
};
RgbImage ReadPng(const std::wstring& path);
// Turns a POSIX path (as CTest passes it) into the Windows path Wine maps it to.
std::wstring WindowsPath(const std::wstring& path);

// --- the game's process and windows ---
struct Game {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    bool Start(const std::wstring& exe, const std::wstring& workingDirectory);
    // Waits for the main window of this process; false when none shows within `ms`.
    bool FindWindowOf(int ms = 20000);
    // The "Erreur" box of this process (#32770), or nullptr when none shows within `ms`.
    HWND FindMessageBox(int ms);
    HWND Control(int id) const { return GetDlgItem(window, id); }
    bool Ended(int ms);
    DWORD ExitCode() const;
    ~Game();  // ends a process still running, after a failed scenario
};

std::wstring ClassOf(HWND h);
std::wstring TextOf(HWND h);            // WM_GETTEXT, which also crosses processes
RECT ClientRectIn(HWND parent, HWND h);  // the child's rectangle in the parent's client pixels
HWND FocusOf(HWND window);              // the control of the window's thread with the focus

// Real input at the control's centre, as a player's mouse would do it.
void ClickAt(HWND h);
// A key pressed and released through the input queue (to the focused control), with Shift or
// Ctrl held if asked.
void PressKey(WORD vk, bool shift = false, bool ctrl = false);

// One pixel of the top-level window's client area, read through its device context.
Rgb PixelAt(HWND window, int x, int y);
// The pixels of rectangle `r` of the top-level window's client area, row by row.
std::vector<Rgb> PixelsIn(HWND window, RECT r);
// The whole window, frame and caption included, as a PNG file; `captured`, when given, gets the
// same pixels, so that a check reads what the file shows.
bool SaveScreenshot(HWND window, const std::wstring& path, RgbImage* captured = nullptr);
