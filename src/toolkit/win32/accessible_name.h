// accessible_name.h: an accessible name for a control whose window text is its content.
#pragma once

#include <windows.h>

#include <string>

// From now on a screen reader calls control `h` by `name`; its window text stays its own.
bool SetAccessibleName(HWND h, const std::wstring& name);
