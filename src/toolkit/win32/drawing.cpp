// drawing.cpp: the Win32 toolkit's drawing areas (a picture of their own in a DIB section, shown
// by an owner-drawn STATIC), and the window and its controls printed as they show (WM_PRINT).
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "toolkit/pixels.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/field.h"
#include "toolkit/win32/system_dlls.h"
#include "toolkit/win32/toolkit_state.h"

namespace {

// Fills the part of `r` inside the area's picture.
void FillArea(Area& a, TkRect r, TkColor color) {
    FillClipped(r, a.width, a.height, [&](int x, int y) {
        uint8_t* p = a.bits + (static_cast<size_t>(y) * a.width + x) * 4;
        p[0] = color.b;
        p[1] = color.g;
        p[2] = color.r;
        p[3] = 0;
    });
}

// The offset of window `h`'s client area from its outer top-left corner.
POINT ClientOffset(HWND h) {
    RECT outer{};
    GetWindowRect(h, &outer);
    POINT client{0, 0};
    ClientToScreen(h, &client);
    return POINT{client.x - outer.left, client.y - outer.top};
}

// The controls, through a subclass: WM_PRINT drawn part by part as PrintInto does, and a drawing
// area's WM_PRINTCLIENT answered with its picture, whatever the system's static control does
// with it.
constexpr UINT_PTR PRINT_SUBCLASS_ID = 0x7072;
LRESULT CALLBACK ControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_PRINT:
        PrintInto(h, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_PRINTCLIENT: {
        auto it = S().areas.find(GetDlgCtrlID(h));
        if (it == S().areas.end() || it->second.hwnd != h) break;
        ShowArea(it->second, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    case WM_NCDESTROY:
        Dlls().removeWindowSubclass(h, ControlProc, PRINT_SUBCLASS_ID);
        break;
    default:
        break;
    }
    return Dlls().defSubclassProc(h, message, wParam, lParam);
}

Area* DrawingArea(int id) {
    auto it = S().areas.find(id);
    return it != S().areas.end() && it->second.drawing ? &it->second : nullptr;
}

}  // namespace

void ShowArea(const Area& a, HDC dc) { BitBlt(dc, 0, 0, a.width, a.height, a.memory, 0, 0, SRCCOPY); }

// WM_PRINT for the main window and each control: draws `h` as it is on the screen into `dc`, whose
// origin is `h`'s outer top-left (its client's top-left without PRF_NONCLIENT), for tools that
// print, capture (PrintWindow) or magnify a window. The frame, the client area and each child are
// drawn in turn, each with its own origin: Wine's default handling draws a client area over the
// frame's origin and leaves the children out.
void PrintInto(HWND h, HDC dc, LPARAM flags) {
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(h)) return;
    if (flags & PRF_NONCLIENT) DefWindowProcW(h, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
    POINT client = flags & PRF_NONCLIENT ? ClientOffset(h) : POINT{0, 0};
    POINT before{};
    OffsetViewportOrgEx(dc, client.x, client.y, &before);
    if (flags & PRF_ERASEBKGND) SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT) SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    if (flags & PRF_CHILDREN) {
        // Bottom of the z-order first, so that what is on top on the screen is on top here too.
        for (HWND child = GetWindow(h, GW_CHILD) ? GetWindow(GetWindow(h, GW_CHILD), GW_HWNDLAST) : nullptr;
             child; child = GetWindow(child, GW_HWNDPREV)) {
            if (!IsWindowVisible(child)) continue;
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
            POINT inside{};
            OffsetViewportOrgEx(dc, r.left, r.top, &inside);
            SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
            SetViewportOrgEx(dc, inside.x, inside.y, nullptr);
        }
    }
    SetViewportOrgEx(dc, before.x, before.y, nullptr);
}

void PrintAsShown(HWND h) {
    // Without the common controls' subclassing a control still works; only printing it is the
    // system's own.
    if (Dlls().setWindowSubclass && Dlls().defSubclassProc && Dlls().removeWindowSubclass)
        Dlls().setWindowSubclass(h, ControlProc, PRINT_SUBCLASS_ID, 0);
}

void FreeAreas() {
    for (auto& [id, a] : S().areas) {
        if (a.memory) {
            SelectObject(a.memory, a.previous);
            DeleteDC(a.memory);
        }
        if (a.bitmap) DeleteObject(a.bitmap);
    }
    S().areas.clear();
}

bool TkCreateDrawingArea(int id, TkRect rect) {
    if (rect.width <= 0 || rect.height <= 0) return false;
    Area a;
    a.width = rect.width;
    a.height = rect.height;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rect.width;
    info.bmiHeader.biHeight = -rect.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    a.memory = CreateCompatibleDC(nullptr);
    a.bitmap = a.memory ? CreateDIBSection(a.memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                        : nullptr;
    if (a.bitmap)
        a.hwnd = CreateChild(id, u"", rect, [](HWND parent, int n, std::u16string_view text, TkRect r) {
            return CreateChildWindow(parent, n, L"STATIC", SS_OWNERDRAW, 0, text, r);
        });
    if (!a.hwnd) {
        if (a.bitmap) DeleteObject(a.bitmap);
        if (a.memory) DeleteDC(a.memory);
        return false;
    }
    a.bits = static_cast<uint8_t*>(bits);
    FillArea(a, TkRect{0, 0, a.width, a.height}, TK_AREA_START_COLOR);
    a.previous = SelectObject(a.memory, a.bitmap);
    S().areas[id] = a;
    return true;
}

bool TkBeginDraw(int id) {
    auto it = S().areas.find(id);
    if (it == S().areas.end() || it->second.drawing) return false;
    GdiFlush();
    it->second.drawing = true;
    return true;
}

void TkFillRect(int id, TkRect r, TkColor color) {
    if (Area* a = DrawingArea(id)) FillArea(*a, r, color);
}

void TkDrawBitmap(int id, int x, int y, const TkBitmap& b) {
    Area* a = DrawingArea(id);
    if (!a) return;
    BlitClipped(b, x, y, a->width, a->height, [&](int tx, int ty, const uint8_t* from) {
        uint8_t* to = a->bits + (static_cast<size_t>(ty) * a->width + tx) * 4;
        // Colour values only: the alpha byte is not blended.
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 0;
    });
}

void TkEndDraw(int id) {
    Area* a = DrawingArea(id);
    if (!a) return;
    a->drawing = false;
    InvalidateRect(a->hwnd, nullptr, FALSE);
    UpdateWindow(a->hwnd);
}
