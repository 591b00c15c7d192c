// accessible_name.h: an accessible name for a control whose window text is its content, and
// what a control says to a screen reader beyond its name.
#pragma once

#include <windows.h>

#include <string>

// From now on a screen reader calls control `h` by `name`; its window text stays its own.
bool SetAccessibleName(HWND h, const std::wstring& name);
// A screen reader hears `text` from control `h`, the one with the focus: it becomes the
// control's accessible description, with the description-change and live-region-change events,
// until the control loses the focus.
bool AnnounceThrough(HWND h, const std::wstring& text);
// A field's new text, told as the value change and live-region change of the field.
void TellValueChanged(HWND h);
