// message_box.cpp: the Win32 toolkit's message box, the system's own with an OK button.
#include <windows.h>

#include <string>

#include "toolkit/toolkit.h"
#include "toolkit/win32/wide.h"

void TkMessageBox(std::u16string_view title, std::u16string_view text) {
    std::wstring t = Wide(title), m = Wide(text);
    MessageBoxW(nullptr, m.c_str(), t.c_str(), MB_OK);
}
