// toolkit_win32.cpp: the game's toolkit over the plain Win32 API (W functions only).
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "toolkit/pixels.h"
#include "toolkit/pictures.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/accessible_name.h"
#include "toolkit/win32/resource_ids.h"
#include "toolkit/win32/system_dlls.h"
#include "toolkit/win32/wide.h"

namespace {

constexpr wchar_t CLASS_NAME[] = L"GribanolMainWindow";
// Posted to the window when the procedure queues an event, so that a click that arrived as a
// sent message (handled inside GetMessageW, which does not return for it) still wakes the wait.
constexpr UINT WAKE_MESSAGE = WM_APP + 1;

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

State& S() {
    static State state;
    return state;
}

HWND Control(int id) { return S().window && id > 0 ? GetDlgItem(S().window, id) : nullptr; }

HBRUSH BrushFor(COLORREF color) {
    auto it = S().brushes.find(color);
    if (it != S().brushes.end()) return it->second;
    HBRUSH brush = CreateSolidBrush(color);
    if (brush) S().brushes[color] = brush;
    return brush;
}

// Whether a press on button `id` may reach the game now: a disabled or hidden button never acts,
// even when another program sends it BM_CLICK (which Wine turns into BN_CLICKED regardless).
bool ButtonAcceptsPress(int id) {
    HWND h = Control(id);
    return h && S().buttons.count(id) && IsWindowEnabled(h) && IsWindowVisible(h);
}

void Queue(TkEvent event) {
    S().events.push_back(event);
    PostMessageW(S().window, WAKE_MESSAGE, 0, 0);
}

LRESULT OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only a genuine click of one of our buttons counts: the notification is BN_CLICKED and the
    // sender is that button. EN_CHANGE from the fields and the dialog manager's IDOK/IDCANCEL
    // (Enter, Escape; filtered out earlier anyway) do not qualify.
    int id = LOWORD(wParam);
    HWND from = reinterpret_cast<HWND>(lParam);
    if (HIWORD(wParam) == BN_CLICKED && from && from == Control(id) && ButtonAcceptsPress(id))
        Queue(TkEvent{TkEventKind::Control, id});
    return 0;
}

// Puts a drawing area's picture at the top-left of `dc`.
void ShowArea(const Area& a, HDC dc) { BitBlt(dc, 0, 0, a.width, a.height, a.memory, 0, 0, SRCCOPY); }

// The offset of window `h`'s client area from its outer top-left corner.
POINT ClientOffset(HWND h) {
    RECT outer{};
    GetWindowRect(h, &outer);
    POINT client{0, 0};
    ClientToScreen(h, &client);
    return POINT{client.x - outer.left, client.y - outer.top};
}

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

// The controls, through a subclass: WM_PRINT drawn part by part as above, and a drawing area's
// WM_PRINTCLIENT answered with its picture, whatever the system's static control does with it.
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

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = S();
    switch (message) {
    case WM_GETMINMAXINFO: {
        // Windows keeps a window within the screen's size and its frame's, from its creation
        // on: on a smaller screen the game's window keeps its size, the part past the screen's
        // edge off the screen, rather than lose the controls there.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, s.frame.cx);
        limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, s.frame.cy);
        return 0;
    }
    case WM_PRINT:
        PrintInto(hwnd, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_CLOSE:
        // The game leaves its loop; the window stays until teardown destroys it.
        Queue(TkEvent{TkEventKind::Close, 0});
        return 0;
    case WM_ERASEBKGND:
        if (s.windowBrush) {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, s.windowBrush);
            return 1;
        }
        break;
    case WM_CTLCOLORSTATIC: {
        // Read-only EDIT controls ask here, never with WM_CTLCOLOREDIT.
        int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        auto it = s.fieldColors.find(id);
        if (it == s.fieldColors.end()) break;  // the system's default read-only background
        HDC dc = reinterpret_cast<HDC>(wParam);
        // The game's colours are all light: its text is black on them, whatever the system's
        // text colour (white in a dark or high-contrast theme).
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, it->second);
        return reinterpret_cast<LRESULT>(BrushFor(it->second));
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        auto it = s.areas.find(static_cast<int>(wParam));
        if (it == s.areas.end() || item->CtlType != ODT_STATIC) break;
        ShowArea(it->second, item->hDC);
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Left, Right, Home and End without Shift or Ctrl, in a field (neither a button nor the drawing
// area): they move through its text, as in any read-only field, and scroll a text wider than it.
bool IsFieldMove(const MSG& msg) {
    if (msg.wParam != VK_LEFT && msg.wParam != VK_RIGHT && msg.wParam != VK_HOME &&
        msg.wParam != VK_END)
        return false;
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0) return false;
    const State& s = S();
    int id = msg.hwnd ? GetDlgCtrlID(msg.hwnd) : 0;
    return id > 0 && Control(id) == msg.hwnd && !s.buttons.count(id) && !s.areas.count(id);
}

// Keys that reach the dialog manager: Tab (with or without Shift) moves the focus, Space
// presses the focused button, and the moves of IsFieldMove. Every other key is dropped: Enter
// and Escape would otherwise turn into IDOK / IDCANCEL commands, and IDCANCEL is 2, the number
// of "Nouvelle partie"; the arrow keys would move the focus between buttons.
bool IsDroppedKey(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (IsFieldMove(msg)) return false;
        return msg.wParam != VK_TAB && msg.wParam != VK_SPACE && msg.wParam != VK_SHIFT;
    case WM_CHAR:
        return msg.wParam != L'\t' && msg.wParam != L' ';
    case WM_DEADCHAR:
        return true;
    default:
        return false;
    }
}

HWND CreateChild(int id, DWORD exStyle, const wchar_t* cls, std::u16string_view text, DWORD style,
                 TkRect r) {
    State& s = S();
    if (!s.window || id <= 0 || GetDlgItem(s.window, id)) return nullptr;
    std::wstring wide = Wide(text);
    HWND h = CreateWindowExW(exStyle, cls, wide.c_str(), WS_CHILD | WS_VISIBLE | style, r.x, r.y,
                             r.width, r.height, s.window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), s.instance, nullptr);
    if (h && s.uiFont) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(s.uiFont), FALSE);
    // Without the common controls' subclassing a control still works; only printing it is the
    // system's own.
    if (h && Dlls().setWindowSubclass && Dlls().defSubclassProc && Dlls().removeWindowSubclass)
        Dlls().setWindowSubclass(h, ControlProc, PRINT_SUBCLASS_ID, 0);
    return h;
}



}  // namespace

bool TkInit() {
    // Nothing is loaded here. The common controls come with the window (TkOpenMainWindow), COM
    // when a screen reader first asks (ComReady): loading either before the window shows
    // kept it from the screen for as long as they took. A Windows program can always show a box,
    // so the game goes on.
    S().instance = GetModuleHandleW(nullptr);
    return true;
}

void TkShutdown() {
    State& s = S();
    if (s.window) DestroyWindow(s.window);  // destroys the controls with it
    s.window = nullptr;
    for (auto& [id, a] : s.areas) {
        if (a.memory) {
            SelectObject(a.memory, a.previous);
            DeleteDC(a.memory);
        }
        if (a.bitmap) DeleteObject(a.bitmap);
    }
    for (auto& [id, font] : s.fonts) DeleteObject(font);
    for (auto& [color, brush] : s.brushes) DeleteObject(brush);
    if (s.windowBrush) DeleteObject(s.windowBrush);
    if (s.uiFont) DeleteObject(s.uiFont);
    if (s.windowClass) UnregisterClassW(CLASS_NAME, s.instance);
    ComEnd();
    s = State{};
}

void TkMessageBox(std::u16string_view title, std::u16string_view text) {
    std::wstring t = Wide(title), m = Wide(text);
    MessageBoxW(nullptr, m.c_str(), t.c_str(), MB_OK);
}

bool TkOpenMainWindow(std::u16string_view caption, int clientWidth, int clientHeight) {
    State& s = S();
    if (s.window) return false;
    if (!s.windowClass) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = s.instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = CLASS_NAME;
        s.windowClass = RegisterClassExW(&wc);
        if (!s.windowClass) return false;
    }

    // Caption, system menu and close box; no sizing border, no minimise or maximise box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = 0;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    s.frame = SIZE{width, height};
    // The outer frame is centred on the primary screen, or put at its edge when it is larger.
    int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    std::wstring title = Wide(caption);
    s.window = CreateWindowExW(exStyle, CLASS_NAME, title.c_str(), style, x, y, width, height,
                               nullptr, nullptr, s.instance, nullptr);
    if (!s.window) return false;
    ShowWindow(s.window, SW_SHOW);
    // The icons and the controls' font come once the window shows. Under Wine, icons of the
    // window class were turned into the X window's icon as the window was made: with them, the
    // window mapped about 2 ms later. The window's own icons stand for the class's in its
    // caption, the taskbar and Alt+Tab.
    const struct { WPARAM kind; int cx, cy; } icons[] = {{ICON_BIG, SM_CXICON, SM_CYICON},
                                                         {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& i : icons) {
        if (HANDLE icon = LoadImageW(s.instance, MAKEINTRESOURCEW(IDI_GRIBANOL), IMAGE_ICON,
                                     GetSystemMetrics(i.cx), GetSystemMetrics(i.cy), LR_SHARED))
            SendMessageW(s.window, WM_SETICON, i.kind, reinterpret_cast<LPARAM>(icon));
    }
    if (!s.uiFont) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            s.uiFont = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    UpdateWindow(s.window);
    // The common controls (version 6, themed, through the manifest), looked up rather than
    // imported (system_dlls.h), once the window shows and before its first control: under Wine
    // their loading alone took about a tenth of an empty window's start-up. A failure leaves the
    // system's plain controls, which serve as well.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    if (Dlls().initCommonControlsEx) Dlls().initCommonControlsEx(&icc);
    return true;
}

bool TkCreateButton(int id, TkRect rect, std::u16string_view text) {
    if (!CreateChild(id, 0, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, rect)) return false;
    S().buttons[id] = true;
    return true;
}

bool TkCreateField(int id, TkRect rect, std::u16string_view text) {
    return CreateChild(id, WS_EX_CLIENTEDGE, L"EDIT", text,
                       WS_TABSTOP | ES_CENTER | ES_READONLY | ES_AUTOHSCROLL, rect) != nullptr;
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
    if (a.bitmap) a.hwnd = CreateChild(id, 0, L"STATIC", u"", SS_OWNERDRAW, rect);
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

bool TkCreateFont(int fontId, std::u16string_view face, int points) {
    State& s = S();
    if (s.fonts.count(fontId)) return false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    // A negative height asks for the character (em) height, which is what a point size means:
    // 24 points are 32 pixels at 96 dots per inch.
    int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    std::wstring name = Wide(face.substr(0, LF_FACESIZE - 1));
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, name.c_str());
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

void TkAnnounce(std::u16string_view text) {
    AnnounceThrough(GetFocus(), Wide(text));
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

void TkSetAccessibleName(int id, std::u16string_view name) {
    State& s = S();
    HWND h = Control(id);
    if (!h) return;
    std::wstring wide = Wide(name);
    if (s.areas.count(id)) {
        // An owner-drawn static never paints its window text; screen readers read it as the
        // control's name, and hear the change through the name-change event.
        SetWindowTextW(h, wide.c_str());
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, h, OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    SetAccessibleName(h, wide);  // a field's window text is its content
}

void TkSetVisible(int id, bool visible) {
    if (HWND h = Control(id)) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
}

void TkSetWindowBackground(TkColor color) {
    State& s = S();
    if (!s.window) return;
    HBRUSH brush = CreateSolidBrush(RGB(color.r, color.g, color.b));
    if (!brush) return;
    if (s.windowBrush) DeleteObject(s.windowBrush);
    s.windowBrush = brush;
    InvalidateRect(s.window, nullptr, TRUE);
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

bool TkBeginDraw(int id) {
    auto it = S().areas.find(id);
    if (it == S().areas.end() || it->second.drawing) return false;
    GdiFlush();
    it->second.drawing = true;
    return true;
}

static Area* DrawingArea(int id) {
    auto it = S().areas.find(id);
    return it != S().areas.end() && it->second.drawing ? &it->second : nullptr;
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

TkEvent TkWaitEvent() {
    State& s = S();
    for (;;) {
        while (!s.events.empty()) {
            TkEvent e = s.events.front();
            s.events.pop_front();
            // A press queued behind another may find its button disabled by then.
            if (e.kind == TkEventKind::Close || ButtonAcceptsPress(e.control)) return e;
        }
        if (!s.window) return TkEvent{TkEventKind::Close, 0};
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        if (got <= 0) return TkEvent{TkEventKind::Close, 0};
        if (IsDroppedKey(msg)) continue;
        if (IsDialogMessageW(s.window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

