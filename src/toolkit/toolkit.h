// toolkit.h: the few procedures the game needs from a GUI toolkit, and the way in.
//
// Exactly one implementation is linked into each program (win32, gtk, web or headless); files and
// the working directory are the other half of the contract, in files.h. Controls are addressed
// by the small numbers the game chooses; an operation on a number that names no control does
// nothing. Texts cross this boundary as UTF-16; each backend converts at its edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/heap.h"

// --- the way in ---
// The game itself: prepares the GameState, loads the dictionary and the pictures, runs the main
// window, tears the toolkit down (app/startup.cpp). Each backend's entry point (main, wWinMain)
// calls it and returns its result, always 0, as the process's exit code.
int GameMain();

struct TkColor {
    uint8_t r, g, b;
    friend bool operator==(const TkColor&, const TkColor&) = default;
};

// A drawing area's picture starts in it; the game paints the window and the gallows with it.
inline constexpr TkColor COLOR_WHITE{255, 255, 255};

struct TkRect {
    int x, y, width, height;
};

// A decoded picture: 8 bits per channel, rows top to bottom, each pixel stored as
// blue, green, red, alpha.
struct TkBitmap {
    int width = 0;
    int height = 0;
    // Whether the file gave the picture an alpha channel (an alpha colour type or a tRNS chunk in
    // a PNG, a 32-bit icon, a bitmap with an alpha mask), on every platform alike; whether any
    // pixel is in fact see-through does not change it. Without one, alpha is 255 everywhere.
    bool hasAlpha = false;
    TkBytes pixels;  // width * height * 4 bytes
};

enum class TkEventKind { Control, Close };

struct TkEvent {
    TkEventKind kind;
    int control;  // the control's number, for TkEventKind::Control
};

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

// --- life cycle and messages ---
// Once, before anything else (common controls and COM on Windows). Returns false when nothing
// can be shown at all (GTK without a display), after saying so on the standard error stream.
bool TkInit();
void TkShutdown();   // releases the window, its controls, fonts and pictures
// A modal box with the given title and text, one OK button, no icon and no owner window.
void TkMessageBox(std::u16string_view title, std::u16string_view text);

// --- the main window and its controls ---
// Opens the one top-level window: fixed client size, caption and close box, centred on the
// screen. It is on the screen by the time the first wait for an event blocks: Windows and the
// page show it at once, GTK at that first wait, with its controls. Returns false when it
// cannot be created.
bool TkOpenMainWindow(std::u16string_view caption, int clientWidth, int clientHeight);
bool TkCreateButton(int id, TkRect rect, std::u16string_view text);
// A single-line read-only field with centred text, a sunken border and sideways scrolling.
bool TkCreateField(int id, TkRect rect, std::u16string_view text);
// A drawing area whose off-screen picture starts white; it has no border.
bool TkCreateDrawingArea(int id, TkRect rect);
// A font by face name and size in points (pixel height = points * vertical dpi / 72).
bool TkCreateFont(int fontId, std::u16string_view face, int points);

// The main window's background, behind and between the controls; nothing before it is open.
void TkSetWindowBackground(TkColor color);
// A control's text, state, background and font. A background is a field's only: a button and
// the drawing area keep theirs.
void TkSetText(int id, std::u16string_view text);
void TkSetEnabled(int id, bool enabled);
void TkSetVisible(int id, bool visible);
void TkSetBackground(int id, TkColor color);
void TkSetFont(int id, int fontId);
// The name a screen reader gives control `id`; nothing visible changes. A field's name says what
// it is, beside its text. A drawing area's name tells what its picture shows, and each change of
// it is announced to the screen reader, since the picture itself says nothing to a blind player.
void TkSetAccessibleName(int id, std::u16string_view name);

// --- drawing on a drawing area's off-screen picture ---
// A pass begins, draws, and ends; ending it puts the picture on the screen at once.
// Drawing is clipped to the area and copies colour values without blending.
bool TkBeginDraw(int id);
void TkFillRect(int id, TkRect rect, TkColor color);
void TkDrawBitmap(int id, int x, int y, const TkBitmap& bitmap);
void TkEndDraw(int id);

// --- events ---
// Blocks until a control is activated or the window's close request arrives.
TkEvent TkWaitEvent();

// --- pictures the platform decodes itself ---
// Windows bitmaps and icons. The platform's decoders hold the whole picture while they decode
// it, so these may hold no more pixels than MAX_PLATFORM_PICTURE_PIXELS, checked against what
// the file's headers declare before a decoder runs: at most 1 MiB of pixels.
enum class TkImageKind { Bitmap, Icon };
inline constexpr uint64_t MAX_PLATFORM_PICTURE_PIXELS = 512 * 512;
constexpr bool PlatformPictureSizeAllowed(long long width, long long height) {
    return PictureSizeAllowed(width, height) &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= MAX_PLATFORM_PICTURE_PIXELS;
}
// Decodes a bitmap or icon file's bytes, whose kind the caller recognised by their first bytes
// and whose declared sizes it checked, and keeps only the top-left keepWidth by keepHeight
// pixels in `out`: the whole picture is never copied. Returns false when the platform has no
// decoder for them or they do not decode as that kind.
bool TkDecodePlatformImage(TkImageKind kind, const uint8_t* data, size_t size, int keepWidth,
                           int keepHeight, TkBitmap& out);
