// toolkit_state.h: what the files of the Win32 toolkit share, and nothing outside it includes:
// the window and its controls by kind, the drawing areas' pictures, the fonts and brushes the
// game asked for, and the events waiting for TkWaitEvent.
//
//   window.cpp         the main window, its procedure, the keys it lets through, the events
//   controls.cpp       buttons and fields: their creation, texts, states, colours and fonts
//   field.cpp          the field and its font as Windows makes them (gribanol-dico's too)
//   drawing.cpp        drawing areas, and the window printed as it shows (WM_PRINT)
//   accessible_name.cpp  what a screen reader hears: names, descriptions, changes
//   message_box.cpp    the message box
//   system_dlls.cpp    the DLL search, and the functions looked up at run time (system_dlls.h)
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string_view>

#include "toolkit/toolkit.h"

// A drawing area: a STATIC owner-drawn child that shows a 32-bit top-down DIB section.
struct Area {
    HWND hwnd = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint8_t* bits = nullptr;  // blue, green, red, unused; rows top to bottom
    int width = 0;
    int height = 0;
    bool drawing = false;
};

struct State {
    HINSTANCE instance = nullptr;
    ATOM windowClass = 0;
    HWND window = nullptr;
    HBRUSH windowBrush = nullptr;
    HFONT uiFont = nullptr;                 // the message font of the system, for every control
    std::map<int, HFONT> fonts;             // fonts the game created, by number
    std::map<int, COLORREF> fieldColors;    // fields whose background the game has set
    std::map<COLORREF, HBRUSH> brushes;     // one brush per colour, freed at teardown
    std::map<int, Area> areas;
    std::map<int, bool> buttons;            // the push buttons, by number
    std::deque<TkEvent> events;
    SIZE frame{};                           // the window's outer size, kept on a smaller screen
};

// The toolkit's one state, from TkInit to TkShutdown (window.cpp).
State& S();
// Control `id` of the main window; nullptr when there is none.
HWND Control(int id);

// --- controls.cpp ---
// A child control of the main window, shown, in the system's message font and printed as it
// shows; nullptr when there is no window, `id` is taken or the system refuses. `make` creates
// the window itself from the parent, the number, the text and the rectangle.
using MakeControl = HWND (*)(HWND parent, int id, std::u16string_view text, TkRect rect);
HWND CreateChild(int id, std::u16string_view text, TkRect rect, MakeControl make);

// --- drawing.cpp ---
// Puts a drawing area's picture at the top-left of `dc`.
void ShowArea(const Area& a, HDC dc);
// Draws window `h` as it shows into `dc`, for WM_PRINT with `flags`.
void PrintInto(HWND h, HDC dc, LPARAM flags);
// Makes control `h` print itself part by part as PrintInto does, where the common controls can.
void PrintAsShown(HWND h);
// Frees the drawing areas' pictures, at teardown.
void FreeAreas();
