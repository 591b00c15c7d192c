// win32_field_room.cpp: the width of text the Windows game's masked-word field shows: the game's
// own window (CreateMainWindow) on the game's toolkit, and the formatting rectangle its EDIT
// reports, printed in pixels. field_room_test.py compares it with gribanol-dico's.
#include <windows.h>

#include <cstdio>

#include "toolkit/toolkit.h"
#include "game/controls.h"
#include "toolkit/win32/system_dlls.h"
#include "window/main_window.h"

int main() {
    if (KeepDllSearchSafe() != DllSearch::SYSTEM32) return 2;
    if (!TkInit() || !CreateMainWindow()) return 2;
    HWND window = FindWindowW(L"GribanolMainWindow", nullptr);
    HWND field = window ? GetDlgItem(window, CTRL_MASK) : nullptr;
    if (!field) {
        std::fprintf(stderr, "no masked-word field\n");
        return 2;
    }
    RECT text{};
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    std::printf("%ld\n", text.right - text.left);
    TkShutdown();
    return 0;
}
