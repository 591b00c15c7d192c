// field.h: the controls as Windows makes them, and above all the field (the status line, the
// masked word) and its font, for the toolkit and for gribanol-dico alike: the checker measures
// words in the very field the game shows, made by the same code.
#pragma once

#include <windows.h>

#include <string_view>

#include "toolkit/toolkit.h"

// A child window of class `cls` and number `id` in `parent`, shown, with `style` and `exStyle`
// besides; nullptr when the system refuses it. Every control of the game is made this way.
HWND CreateChildWindow(HWND parent, int id, const wchar_t* cls, DWORD style, DWORD exStyle,
                       std::u16string_view text, TkRect rect);

// A field: one line of text that the player cannot change, centred, in a sunken edge; a text
// wider than the field scrolls sideways in it. A tab stop, so that the keyboard reaches it.
HWND CreateFieldWindow(HWND parent, int id, std::u16string_view text, TkRect rect);

// A font of `face` (its first LF_FACESIZE - 1 characters) whose characters are `points` points
// high on this screen, times `scale`: 24 points are 32 pixels at 96 dots per inch. nullptr when
// it cannot be made.
HFONT CreatePointFont(std::u16string_view face, int points, int scale = 1);
