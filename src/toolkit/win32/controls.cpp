// controls.cpp: the Win32 toolkit's buttons and fields: their creation, texts, states, colours
// and fonts. A field itself is made in field.cpp, which gribanol-dico shares.
#include <windows.h>

#include <string>

#include "toolkit/toolkit.h"
#include "toolkit/win32/accessible_name.h"
#include "toolkit/win32/field.h"
#include "toolkit/win32/toolkit_state.h"
#include "toolkit/win32/wide.h"

HWND CreateChild(int id, std::u16string_view text, TkRect rect, MakeControl make) {
    State& s = S();
    if (!s.window || id <= 0 || GetDlgItem(s.window, id)) return nullptr;
    HWND h = make(s.window, id, text, rect);
    if (!h) return nullptr;
    if (s.uiFont) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(s.uiFont), FALSE);
    PrintAsShown(h);
    return h;
}

bool TkCreateButton(int id, TkRect rect, std::u16string_view text) {
    if (!CreateChild(id, text, rect, [](HWND parent, int n, std::u16string_view t, TkRect r) {
            return CreateChildWindow(parent, n, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, t, r);
        }))
        return false;
    S().buttons[id] = true;
    return true;
}

bool TkCreateField(int id, TkRect rect, std::u16string_view text) {
    return CreateChild(id, text, rect, CreateFieldWindow) != nullptr;
}

bool TkCreateFont(int fontId, std::u16string_view face, int points) {
    State& s = S();
    if (s.fonts.count(fontId)) return false;
    HFONT font = CreatePointFont(face, points);
    if (!font) return false;
    s.fonts[fontId] = font;
    return true;
}

void TkSetText(int id, std::u16string_view text) {
    // A drawing area's window text is its accessible name, which only TkSetAccessibleName sets.
    if (S().areas.count(id)) return;
    HWND h = Control(id);
    if (!h) return;
    SetWindowTextW(h, Wide(text).c_str());
    wchar_t cls[8] = {};
    if (GetClassNameW(h, cls, 8) && lstrcmpiW(cls, L"EDIT") == 0) TellValueChanged(h);
}

void TkSetEnabled(int id, bool enabled) {
    HWND h = Control(id);
    if (!h) return;
    bool hadFocus = GetFocus() == h;
    EnableWindow(h, enabled ? TRUE : FALSE);
    // Disabling the focused control leaves no focus at all, and then Tab does nothing; pass the
    // focus on to the next control, as a dialog does.
    if (!enabled && hadFocus) {
        HWND next = GetNextDlgTabItem(S().window, h, FALSE);
        SetFocus(next && next != h ? next : S().window);
    }
}

void TkSetVisible(int id, bool visible) {
    if (HWND h = Control(id)) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
}

void TkSetBackground(int id, TkColor color) {
    State& s = S();
    HWND h = Control(id);
    if (!h || s.buttons.count(id) || s.areas.count(id)) return;
    s.fieldColors[id] = RGB(color.r, color.g, color.b);
    InvalidateRect(h, nullptr, TRUE);
}

void TkSetFont(int id, int fontId) {
    auto it = S().fonts.find(fontId);
    HWND h = Control(id);
    if (S().buttons.count(id) || S().areas.count(id)) return;  // a field's only
    if (h && it != S().fonts.end())
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(it->second), TRUE);
}
