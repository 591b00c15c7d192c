// empty_win32.cpp: the reference for the Windows game's start-up: an empty Win32 window of the
// game's client size, frame and placement, with nothing in it. It ends when it is closed.
// Built with CONTROLS defined (and the game's manifest), the window holds the game's 31
// controls at their places and nothing else happens: the least any program that shows them
// does.
#include <windows.h>
#ifdef CONTROLS
#include <commctrl.h>
#endif

#include <algorithm>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing the window ends the program in two steps: DefWindowProcW answers WM_CLOSE by
    // destroying the window, and WM_DESTROY then posts the quit message that makes GetMessageW
    // return 0. Without this branch the process would go on waiting after its window was gone.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

extern "C" int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class brush may be a system colour index plus one instead of a real brush; the one added
    // keeps index 0 apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"EmptyWindow";
    if (!RegisterClassExW(&wc)) return 1;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // CreateWindowExW takes the outer size, so the client rectangle is first grown by the caption
    // and borders. Its left and top become negative, which is why the width is right minus left
    // and not right alone.
    RECT frame{0, 0, 392, 245};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The style lacks WS_VISIBLE, so the window stays hidden until ShowWindow below, when its
    // controls exist. The lower bound of 0 keeps the top left corner on the screen when the window
    // is larger than the screen.
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"TORVANEX - LE GRIBANOL ! v1", style,
                                  std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                                  std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2),
                                  width, height, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
#ifdef CONTROLS
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    auto child = [&](int id, DWORD ex, const wchar_t* cls, const wchar_t* text, DWORD style, int x,
                     int y, int w, int h) {
        // For a child window the menu parameter carries the control's identifier.
        HWND c = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        // A control draws in the old system font until it is given another. FALSE asks for no
        // redraw, since the parent is still hidden.
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    };
    child(2, 0, L"BUTTON", L"Nouvelle partie", WS_TABSTOP | BS_PUSHBUTTON, 1, 1, 300, 30);
    EnableWindow(child(3, 0, L"BUTTON", L"Stop", WS_TABSTOP | BS_PUSHBUTTON, 301, 1, 90, 30), FALSE);
    const DWORD field = WS_TABSTOP | ES_CENTER | ES_READONLY | ES_AUTOHSCROLL;
    child(4, WS_EX_CLIENTEDGE, L"EDIT", L"Bienvenue sur le Gribanol X) !", field, 1, 93, 390, 20);
    for (int i = 0; i < 26; ++i) {
        wchar_t letter[2] = {static_cast<wchar_t>(L'A' + i), 0};
        // Two rows of thirteen, with the letter's character code as identifier: i = 0 is A, 65, at
        // (0, 31); i = 13 is N, 78, at (0, 62); i = 25 is Z, 90, at (360, 62).
        child(65 + i, 0, L"BUTTON", letter, WS_TABSTOP | BS_PUSHBUTTON, 30 * (i % 13), 31 + 31 * (i / 13), 30, 30);
    }
    child(6, 0, L"STATIC", L"", 0, 1, 114, 159, 128);
    ShowWindow(child(5, WS_EX_CLIENTEDGE, L"EDIT", L"", field, 162, 160, 228, 40), SW_HIDE);
#endif
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG msg;
    // Testing for more than 0 also ends the loop on -1, GetMessageW's error result, which a plain
    // truth test would take for a message.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
