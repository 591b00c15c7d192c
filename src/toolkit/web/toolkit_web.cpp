// toolkit_web.cpp: the game's toolkit in a web page: DOM elements for the controls, a canvas
// for the drawing area, and the blocking wait through ASYNCIFY (the DOM half is toolkit_web.js).
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/pixels.h"
#include "toolkit/pictures.h"
#include "toolkit/toolkit.h"

// Implemented in toolkit_web.js. Texts go over as UTF-16 code units with their count.
extern "C" {
void GbOpenWindow(const char16_t* caption, int length, int width, int height);
void GbCreate(int kind, int id, int x, int y, int width, int height, const char16_t* text,
              int length);
void GbSetText(int id, const char16_t* text, int length);
void GbSetAccessibleName(int id, const char16_t* text, int length);
void GbAnnounce(const char16_t* text, int length);
void GbSetEnabled(int id, int enabled);
void GbSetVisible(int id, int visible);
void GbSetBackground(int id, int r, int g, int b);
void GbSetFont(int id, const char16_t* face, int length, int points);
void GbShowPicture(int id, const uint8_t* rgba, int width, int height);
int GbTakeEvent();   // the next queued event, or -2 when none is queued
int GbWaitEvent();   // asynchronous: waits for the next event (-1 is the close request)
void GbMessageBox(const char16_t* title, int titleLength, const char16_t* text, int textLength);
void GbShutdown();
}

namespace {

enum Kind { KIND_BUTTON = 0, KIND_FIELD = 1, KIND_DRAWING_AREA = 2 };

struct Control {
    Kind kind;
    TkRect rect;
    std::vector<uint8_t> picture;  // a drawing area's off-screen picture, RGBA, alpha always 255
    bool drawing = false;
};

struct Font {
    std::u16string face;
    int points;
};

struct State {
    bool window = false;
    std::map<int, Control> controls;
    std::map<int, Font> fonts;
};

State& S() {
    static State state;
    return state;
}

Control* Find(int id) {
    auto it = S().controls.find(id);
    return it == S().controls.end() ? nullptr : &it->second;
}

Control* Drawing(int id) {
    Control* c = Find(id);
    return c && c->kind == KIND_DRAWING_AREA && c->drawing ? c : nullptr;
}

int Length(std::u16string_view text) { return static_cast<int>(text.size()); }

bool Create(Kind kind, int id, TkRect r, std::u16string_view text) {
    State& s = S();
    if (!s.window || s.controls.count(id) || r.width <= 0 || r.height <= 0) return false;
    Control c{kind, r, {}, false};
    if (kind == KIND_DRAWING_AREA) c.picture.assign(static_cast<size_t>(r.width) * r.height * 4, 255);
    s.controls.emplace(id, std::move(c));
    GbCreate(kind, id, r.x, r.y, r.width, r.height, text.data(), Length(text));
    return true;
}
}  // namespace

bool TkInit() { return true; }

void TkShutdown() {
    S().controls.clear();
    S().fonts.clear();
    S().window = false;
    GbShutdown();
}

void TkMessageBox(std::u16string_view title, std::u16string_view text) {
    GbMessageBox(title.data(), Length(title), text.data(), Length(text));
}

bool TkOpenMainWindow(std::u16string_view caption, int clientWidth, int clientHeight) {
    State& s = S();
    if (s.window || clientWidth <= 0 || clientHeight <= 0) return false;
    s.window = true;
    GbOpenWindow(caption.data(), Length(caption), clientWidth, clientHeight);
    return true;
}

bool TkCreateButton(int id, TkRect rect, std::u16string_view text) {
    return Create(KIND_BUTTON, id, rect, text);
}

bool TkCreateField(int id, TkRect rect, std::u16string_view text) {
    return Create(KIND_FIELD, id, rect, text);
}

bool TkCreateDrawingArea(int id, TkRect rect) { return Create(KIND_DRAWING_AREA, id, rect, u""); }

// The page's style names fallbacks after the face, so a font by name always exists.
bool TkCreateFont(int fontId, std::u16string_view face, int points) {
    if (points <= 0 || face.empty() || S().fonts.count(fontId)) return false;
    S().fonts[fontId] = Font{std::u16string(face), points};
    return true;
}

void TkSetText(int id, std::u16string_view text) {
    Control* c = Find(id);
    if (c && c->kind != KIND_DRAWING_AREA) GbSetText(id, text.data(), Length(text));
}

void TkSetAccessibleName(int id, std::u16string_view name) {
    if (Find(id)) GbSetAccessibleName(id, name.data(), Length(name));
}

void TkAnnounce(std::u16string_view text) { GbAnnounce(text.data(), Length(text)); }

void TkSetEnabled(int id, bool enabled) {
    if (Find(id)) GbSetEnabled(id, enabled);
}

void TkSetVisible(int id, bool visible) {
    if (Find(id)) GbSetVisible(id, visible);
}

// toolkit_web.js takes the number 0 for the window.
void TkSetWindowBackground(TkColor color) {
    if (S().window) GbSetBackground(0, color.r, color.g, color.b);
}

void TkSetBackground(int id, TkColor color) {
    Control* c = Find(id);
    if (c && c->kind == KIND_FIELD) GbSetBackground(id, color.r, color.g, color.b);
}

void TkSetFont(int id, int fontId) {
    Control* c = Find(id);
    auto font = S().fonts.find(fontId);
    if (!c || c->kind != KIND_FIELD || font == S().fonts.end()) return;
    GbSetFont(id, font->second.face.data(), Length(font->second.face), font->second.points);
}

bool TkBeginDraw(int id) {
    Control* c = Find(id);
    if (!c || c->kind != KIND_DRAWING_AREA || c->drawing) return false;
    c->drawing = true;
    return true;
}

void TkFillRect(int id, TkRect r, TkColor color) {
    Control* c = Drawing(id);
    if (!c) return;
    FillClipped(r, c->rect.width, c->rect.height, [&](int x, int y) {
        uint8_t* p = &c->picture[(static_cast<size_t>(y) * c->rect.width + x) * 4];
        p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 255;
    });
}

void TkDrawBitmap(int id, int x, int y, const TkBitmap& b) {
    Control* c = Drawing(id);
    if (!c) return;
    BlitClipped(b, x, y, c->rect.width, c->rect.height, [&](int tx, int ty, const uint8_t* from) {
        uint8_t* to = &c->picture[(static_cast<size_t>(ty) * c->rect.width + tx) * 4];
        // No blending: the colour stored under a transparent pixel is what shows.
        to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = 255;
    });
}

void TkEndDraw(int id) {
    Control* c = Drawing(id);
    if (!c) return;
    c->drawing = false;
    GbShowPicture(id, c->picture.data(), c->rect.width, c->rect.height);
}

TkEvent TkWaitEvent() {
    if (!S().window) return TkEvent{TkEventKind::Close, 0};
    int e = GbTakeEvent();
    if (e == -2) e = GbWaitEvent();
    return e < 0 ? TkEvent{TkEventKind::Close, 0} : TkEvent{TkEventKind::Control, e};
}

