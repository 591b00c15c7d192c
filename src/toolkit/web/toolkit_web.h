// toolkit_web.h: what the two C++ files of the web toolkit share, and the page's half of it
// (toolkit_web.js, an Emscripten JS library), which they call.
//
// toolkit_web.cpp   the window, its controls, the focus, the events and the message box
// drawing_web.cpp   the drawing area's off-screen picture, put on its canvas
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/common/control_registry.h"
#include "toolkit/toolkit.h"

// Implemented in toolkit_web.js. Texts go over as UTF-16 code units with their count; a control
// by its number, the window by 0.
extern "C" {
void GbOpenWindow(const char16_t* caption, int length, int width, int height);
void GbCreate(int kind, int id, int x, int y, int width, int height, const char16_t* text,
              int length);
void GbSetText(int id, const char16_t* text, int length);
void GbSetAccessibleName(int id, const char16_t* text, int length);
void GbAnnounce(const char16_t* text, int length);
void GbSetEnabled(int id, int enabled);
void GbSetVisible(int id, int visible);
int GbFocused();        // the control that has the keyboard focus, or 0
void GbFocus(int id);   // gives control `id` the focus; 0: nothing changes
void GbSetBackground(int id, int r, int g, int b);
void GbSetFont(int id, const char16_t* face, int length, int points);
void GbShowPicture(int id, const uint8_t* rgba, int width, int height);
int GbTakeEvent();   // the next queued event, or -2 when none is queued
int GbWaitEvent();   // asynchronous: waits for the next event (-1 is the close request)
void GbMessageBox(const char16_t* title, int titleLength, const char16_t* text, int textLength);
void GbShutdown();
}

namespace web_toolkit {

struct Control : RegisteredControl {
    std::vector<uint8_t> picture;  // a drawing area's off-screen picture, RGBA, alpha always 255
    bool drawing = false;
};

struct Font {
    std::u16string face;
    int points;
};

struct State {
    bool window = false;
    ControlRegistry<Control> controls;
    std::map<int, Font> fonts;
};

State& S();
inline Control* Find(int id) { return S().controls.Find(id); }
inline int Length(std::u16string_view text) { return static_cast<int>(text.size()); }

// Registers control `id` and makes its element; nullptr when there is no window or the
// registry refuses it.
Control* Create(TkKind kind, int id, TkRect r, std::u16string_view text);

}  // namespace web_toolkit
