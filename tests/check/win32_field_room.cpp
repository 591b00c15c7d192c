// win32_field_room.cpp: the width of text the Windows game's masked-word field shows: the game's
// own window (CreateMainWindow) on the game's toolkit, and the formatting rectangle its EDIT
// reports, printed in pixels; then, for each word of the list given, read as the game reads it,
// the word and the widths the EDIT lays it out in, revealed and all hidden: from the left of its
// first character to the right of its last. field_room_test.py compares them with gribanol-dico's
// verdicts.
#include <windows.h>

#include <cstdio>
#include <string>

#include "probe_words.h"
#include "toolkit/toolkit.h"
#include "game/controls.h"
#include "game/rules.h"
#include "toolkit/win32/system_dlls.h"
#include "window/main_window.h"

namespace {

long LaidOut(HWND field, const std::wstring& text) {
    SetWindowTextW(field, text.c_str());
    const auto x = [&](size_t i) {
        return static_cast<short>(LOWORD(SendMessageW(field, EM_POSFROMCHAR, i, 0)));
    };
    HDC dc = GetDC(field);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE last{};
    GetTextExtentPoint32W(dc, &text.back(), 1, &last);
    SelectObject(dc, previous);
    ReleaseDC(field, dc);
    return x(text.size() - 1) + last.cx - x(0);
}

}  // namespace

int main(int argc, char** argv) {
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
    ForEachWord(argc > 1 ? argv[1] : nullptr, [&](const std::u16string& word) {
        const std::wstring wide(word.begin(), word.end());
        const long revealed = LaidOut(field, wide);
        const long hidden = LaidOut(field, std::wstring(wide.size(), MASK_CHAR));
        std::printf("%s %ld %ld\n", ToUtf8(word).c_str(), revealed, hidden);
    });
    TkShutdown();
    return 0;
}
