// field.cpp: the controls as Windows makes them, the field and its font (field.h).
#include "toolkit/win32/field.h"

#include <string>

#include "toolkit/win32/wide.h"

HWND CreateChildWindow(HWND parent, int id, const wchar_t* cls, DWORD style, DWORD exStyle,
                       std::u16string_view text, TkRect rect) {
    const std::wstring wide = Wide(text);
    return CreateWindowExW(exStyle, cls, wide.c_str(), WS_CHILD | WS_VISIBLE | style, rect.x, rect.y,
                           rect.width, rect.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           nullptr);
}

HWND CreateFieldWindow(HWND parent, int id, std::u16string_view text, TkRect rect) {
    // A one-line EDIT (no ES_MULTILINE): the keyboard moves its caret through a text wider than
    // it, which scrolls along; the client edge is its frame.
    return CreateChildWindow(parent, id, L"EDIT", WS_TABSTOP | ES_CENTER | ES_READONLY | ES_AUTOHSCROLL,
                             WS_EX_CLIENTEDGE, text, rect);
}

HFONT CreatePointFont(std::u16string_view face, int points, int scale) {
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    // A negative height asks for the character (em) height, which is what a point size means.
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72) * scale;
    ReleaseDC(nullptr, screen);
    const std::wstring name = Wide(face.substr(0, LF_FACESIZE - 1));
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, name.c_str());
}
