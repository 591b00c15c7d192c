// toolkit_web.cpp: the game's toolkit in a web page: DOM elements for the controls, the keyboard
// focus in the registry's Tab order, the blocking wait through ASYNCIFY and the message box (the
// DOM half is toolkit_web.js; the drawing area is drawing_web.cpp's).
#include "toolkit/web/toolkit_web.h"

namespace web_toolkit {

State& S() {
    static State state;
    return state;
}

Control* Create(TkKind kind, int id, TkRect r, std::u16string_view text) {
    State& s = S();
    Control* c = s.window ? s.controls.Add(id, kind, r) : nullptr;
    // toolkit_web.js knows the kinds by their order in TkKind: button, field, drawing area.
    if (c) GbCreate(static_cast<int>(kind), id, r.x, r.y, r.width, r.height, text.data(), Length(text));
    return c;
}

namespace {

// Enables or disables, shows or hides control `id`. A control that can take the focus no longer
// loses it to the page, and Tab would start again from the top: the registry passes it on to
// the next control that can take it, as a dialog does on the desktop.
void SetState(int id, TkState state, bool on) {
    Control* c = Find(id);
    if (!c) return;
    const int focused = GbFocused();
    (state == TkState::Enabled ? GbSetEnabled : GbSetVisible)(id, on);
    GbFocus(S().controls.Set(*c, state, on, focused));
}

}  // namespace
}  // namespace web_toolkit

using namespace web_toolkit;

// Asked by toolkit_web.js for Tab (forward 1) and Shift+Tab (0): the control that takes the focus
// from control `from` (0: none has it), or 0.
extern "C" int GbNextFocus(int from, int forward) { return S().controls.NextFocus(from, forward != 0); }

bool TkInit() { return true; }

void TkShutdown() {
    S().controls.Clear();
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
    return Create(TkKind::Button, id, rect, text) != nullptr;
}

bool TkCreateField(int id, TkRect rect, std::u16string_view text) {
    return Create(TkKind::Field, id, rect, text) != nullptr;
}

// The page's style names fallbacks after the face, so a font by name always exists.
bool TkCreateFont(int fontId, std::u16string_view face, int points) {
    if (points <= 0 || face.empty() || S().fonts.count(fontId)) return false;
    S().fonts[fontId] = Font{std::u16string(face), points};
    return true;
}

void TkSetText(int id, std::u16string_view text) {
    if (S().controls.Taking(id, TkGiven::Text)) GbSetText(id, text.data(), Length(text));
}

void TkSetAccessibleName(int id, std::u16string_view name) {
    if (Find(id)) GbSetAccessibleName(id, name.data(), Length(name));
}

void TkAnnounce(std::u16string_view text) { GbAnnounce(text.data(), Length(text)); }

void TkSetEnabled(int id, bool enabled) { SetState(id, TkState::Enabled, enabled); }

void TkSetVisible(int id, bool visible) { SetState(id, TkState::Shown, visible); }

// toolkit_web.js takes the number 0 for the window.
void TkSetWindowBackground(TkColor color) {
    if (S().window) GbSetBackground(0, color.r, color.g, color.b);
}

void TkSetBackground(int id, TkColor color) {
    if (S().controls.Taking(id, TkGiven::Background)) GbSetBackground(id, color.r, color.g, color.b);
}

void TkSetFont(int id, int fontId) {
    auto font = S().fonts.find(fontId);
    if (!S().controls.Taking(id, TkGiven::Font) || font == S().fonts.end()) return;
    GbSetFont(id, font->second.face.data(), Length(font->second.face), font->second.points);
}

TkEvent TkWaitEvent() {
    for (;;) {
        if (!S().window) return TkEvent{TkEventKind::Close, 0};
        int e = GbTakeEvent();
        if (e == -2) e = GbWaitEvent();
        if (e < 0) return TkEvent{TkEventKind::Close, 0};
        // A press queued behind another may find its button disabled by then.
        const Control* c = Find(e);
        if (c && TakesPress(*c)) return TkEvent{TkEventKind::Control, e};
    }
}
