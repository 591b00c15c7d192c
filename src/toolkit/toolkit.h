// toolkit.h: the few procedures the game needs from a GUI toolkit.
//
// Exactly one implementation is linked into each program (win32, gtk, web or headless); files and
// the working directory are the other half of the contract, in files.h, and what a picture may
// ask of us and the platform's own picture decoders are in pictures.h. Controls are addressed
// by the small numbers the game chooses; an operation on a number that names no control does
// nothing. Texts cross this boundary as UTF-16; each backend converts at its edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "memory/malloc_bytes.h"

struct TkColor {
    uint8_t r, g, b;
    friend bool operator==(const TkColor&, const TkColor&) = default;
};

// The colour a drawing area's picture starts in: white.
inline constexpr TkColor TK_AREA_START_COLOR{255, 255, 255};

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
    MallocBytes pixels;  // width * height * 4 bytes
};

enum class TkEventKind { Control, Close };

struct TkEvent {
    TkEventKind kind;
    int control;  // the control's number, for TkEventKind::Control
};

// --- life cycle and messages ---
// Once, before anything else (GTK opens the display; Windows loads nothing yet: the common
// controls come with the window, COM with the first screen reader's question). Returns false
// when nothing can be shown at all (GTK without a display), after saying so on the standard
// error stream.
bool TkInit();
void TkShutdown();   // releases the window, its controls, fonts and pictures
// A modal box with the given title and text, one OK button, no icon and no owner window.
void TkMessageBox(std::u16string_view title, std::u16string_view text);

// --- the main window and its controls ---
// Opens the one top-level window: fixed client size, caption and close box, centred on the
// screen. It is on the screen by the time the first wait for an event blocks: every backend
// shows it here, and GTK draws it, with the controls made since, at that first wait. Returns
// false when it cannot be created.
bool TkOpenMainWindow(std::u16string_view caption, int clientWidth, int clientHeight);
// A control is made in the open window with a number above 0 that no control has yet; false,
// and nothing made, otherwise. Tab and Shift+Tab walk the controls in the order they were made,
// round the window, past the drawing area and any control disabled or hidden; a control
// disabled while it has the focus passes it on to the next one in that order (on GTK and the
// page, whose focus would fall out of the window, a control hidden while it has it too).
bool TkCreateButton(int id, TkRect rect, std::u16string_view text);
// A single-line read-only field with centred text, a sunken border and sideways scrolling.
bool TkCreateField(int id, TkRect rect, std::u16string_view text);
// A drawing area whose off-screen picture starts white; it has no border.
bool TkCreateDrawingArea(int id, TkRect rect);
// A font by face name and size in points (pixel height = points * vertical dpi / 72).
bool TkCreateFont(int fontId, std::u16string_view face, int points);

// The main window's background, behind and between the controls; nothing before it is open.
void TkSetWindowBackground(TkColor color);
// A control's text, state, background and font. A background and a font are a field's only: a
// button and the drawing area keep theirs. A drawing area takes no text: what its picture shows
// is told by its accessible name. Every backend ignores a call outside these rules.
void TkSetText(int id, std::u16string_view text);
void TkSetEnabled(int id, bool enabled);
void TkSetVisible(int id, bool visible);
void TkSetBackground(int id, TkColor color);
void TkSetFont(int id, int fontId);
// The name a screen reader gives control `id`; nothing visible changes. A field's name says what
// it is, beside its text. A drawing area's name tells what its picture shows, and each change of
// it is announced to the screen reader, since the picture itself says nothing to a blind player.
void TkSetAccessibleName(int id, std::u16string_view name);
// Says `text` to the screen reader as one utterance, after what the focus moves have said, and
// whatever control has the focus; nothing visible changes.
void TkAnnounce(std::u16string_view text);

// --- drawing on a drawing area's off-screen picture ---
// A pass begins, draws, and ends; ending it puts the picture on the screen at once.
// Drawing is clipped to the area and copies colour values without blending.
bool TkBeginDraw(int id);
void TkFillRect(int id, TkRect rect, TkColor color);
void TkDrawBitmap(int id, int x, int y, const TkBitmap& bitmap);
void TkEndDraw(int id);

// --- events ---
// Blocks until a control is activated or the window's close request arrives. A press reaches the
// game only on a button that is enabled and shown as the game takes it.
TkEvent TkWaitEvent();
