// check_win32.cpp: gribanol-dico on Windows: the masked-word field made as the game makes it
// (toolkit/win32/field.h), in the field's font, and words measured in it with GDI.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "check/check.h"
#include "game/controls.h"
#include "text/utf.h"
#include "toolkit/win32/field.h"
#include "toolkit/win32/system_dlls.h"
#include "toolkit/win32/wide.h"

namespace {

struct Gdi {
    HWND parent = nullptr;  // never shown
    HWND field = nullptr;
    HFONT font = nullptr;  // the field's, for the whole-pixel advances the EDIT draws with
    HFONT large = nullptr;  // the same face at FINE times the size, for finer advances
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};
Gdi g;
// The large font's size against the field's: its advances are in 1/FINE of a pixel.
constexpr int FINE = 64;

long long Extent(HFONT font, std::u16string_view text) {
    SelectObject(g.dc, font);
    SIZE size{};
    const std::wstring wide = Wide(text);
    GetTextExtentPoint32W(g.dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void Write(HANDLE handle, FILE* file, std::u16string_view line) {
    // A console takes UTF-16 as it is; a pipe or a file gets UTF-8.
    DWORD mode;
    if (GetConsoleMode(handle, &mode)) {
        std::wstring out = Wide(line) + L"\r\n";
        DWORD written;
        WriteConsoleW(handle, out.c_str(), static_cast<DWORD>(out.size()), &written, nullptr);
        return;
    }
    std::string out = ToUtf8(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), file);
}

}  // namespace

bool OpenFieldFont(FieldFont& font) {
    // The game's field and font, made by the toolkit's own code, in the common controls'
    // version 6 EDIT as the game's manifest asks, so that text is measured as the game's field
    // draws it.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    if (Dlls().initCommonControlsEx) Dlls().initCommonControlsEx(&icc);
    g.parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, WINDOW_CLIENT_WIDTH,
                               WINDOW_CLIENT_HEIGHT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (g.parent) g.field = CreateFieldWindow(g.parent, CTRL_MASK, u"", RECT_MASK);
    g.font = CreatePointFont(MASK_FONT_FACE, MASK_FONT_POINTS);
    g.large = CreatePointFont(MASK_FONT_FACE, MASK_FONT_POINTS, FINE);
    if (g.field && g.font && g.large) g.dc = GetDC(g.field);
    if (!g.dc) {
        CloseFieldFont();
        return false;
    }
    SendMessageW(g.field, WM_SETFONT, reinterpret_cast<WPARAM>(g.font), FALSE);
    g.previous = SelectObject(g.dc, g.font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(g.dc, LF_FACESIZE, face);
    font.family = Utf16(face);
    // GDI does not kern: the large font gives the advances without it.
    font.unitsPerPixel = FINE;
    return true;
}

long long FieldTextWidth(std::u16string_view text) { return Extent(g.large, text); }

long long FieldWholeAdvance(char16_t c) { return Extent(g.font, std::u16string_view(&c, 1)); }

void CloseFieldFont() {
    if (g.dc) {
        if (g.previous) SelectObject(g.dc, g.previous);
        ReleaseDC(g.field, g.dc);
    }
    if (g.parent) DestroyWindow(g.parent);  // the field with it
    if (g.font) DeleteObject(g.font);
    if (g.large) DeleteObject(g.large);
    g = Gdi{};
}

bool WriteWholeFile(const std::u16string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    for (size_t at = 0; at < bytes.size() && written;) {
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1u << 30));
        DWORD done = 0;
        written = WriteFile(file, bytes.data() + at, ask, &done, nullptr) && done == ask;
        at += done;
    }
    return CloseHandle(file) && written;
}

void SayLine(std::u16string_view line) { Write(GetStdHandle(STD_OUTPUT_HANDLE), stdout, line); }

void SayError(std::u16string_view line) {
    std::fflush(stdout);
    Write(GetStdHandle(STD_ERROR_HANDLE), stderr, line);
}

int wmain(int argc, wchar_t** argv) {
    // As in the game: DLLs loaded by name come from System32 only (or, on a Windows 7 without
    // SetDefaultDllDirectories, not from the working directory).
    if (KeepDllSearchSafe() == DllSearch::UNCHANGED) return 2;
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf16(argv[i]));
    int code = CheckMain(args);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        SayError(u"gribanol-dico : impossible d'écrire le rapport");
        return EXIT_UNWRITABLE;
    }
    // Started from the Explorer (a double click, or a list dropped on the .exe), the program has
    // a console of its own, which would close with the report: it stays until the player is done.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode, processes[2];
    if (GetConsoleMode(out, &mode) && GetConsoleProcessList(processes, 2) == 1) {
        SayLine(u"Appuyez sur une touche pour fermer cette fenêtre.");
        FlushConsoleInputBuffer(in);
        INPUT_RECORD event;
        DWORD read;
        while (ReadConsoleInputW(in, &event, 1, &read) && read == 1 &&
               !(event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown)) {
        }
    }
    return code;
}
