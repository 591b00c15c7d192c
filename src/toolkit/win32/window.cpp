// window.cpp: the main window of the Win32 toolkit (W functions only): its class and
// procedure, the events it queues, the keys it lets through, and the toolkit's start and end.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "toolkit/toolkit.h"
#include "toolkit/win32/resource_ids.h"
#include "toolkit/win32/system_dlls.h"
#include "toolkit/win32/toolkit_state.h"
#include "toolkit/win32/wide.h"

namespace {

constexpr wchar_t CLASS_NAME[] = L"GribanolMainWindow";
// Posted to the window when the procedure queues an event, so that a click that arrived as a
// sent message (handled inside GetMessageW, which does not return for it) still wakes the wait.
constexpr UINT WAKE_MESSAGE = WM_APP + 1;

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

}  // namespace

State& S() {
    static State state;
    return state;
}

HWND Control(int id) { return S().window && id > 0 ? GetDlgItem(S().window, id) : nullptr; }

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
    FreeAreas();
    for (auto& [id, font] : s.fonts) DeleteObject(font);
    for (auto& [color, brush] : s.brushes) DeleteObject(brush);
    if (s.windowBrush) DeleteObject(s.windowBrush);
    if (s.uiFont) DeleteObject(s.uiFont);
    if (s.windowClass) UnregisterClassW(CLASS_NAME, s.instance);
    ComEnd();
    s = State{};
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

void TkSetWindowBackground(TkColor color) {
    State& s = S();
    if (!s.window) return;
    HBRUSH brush = CreateSolidBrush(RGB(color.r, color.g, color.b));
    if (!brush) return;
    if (s.windowBrush) DeleteObject(s.windowBrush);
    s.windowBrush = brush;
    InvalidateRect(s.window, nullptr, TRUE);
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
