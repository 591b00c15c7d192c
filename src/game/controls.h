// controls.h: the main window's size, its control numbers and rectangles, and its font.
#pragma once

#include "toolkit/toolkit.h"

inline constexpr int WINDOW_CLIENT_WIDTH = 392;
inline constexpr int WINDOW_CLIENT_HEIGHT = 245;

inline constexpr int CTRL_NEW_GAME = 2;
inline constexpr int CTRL_STOP = 3;
inline constexpr int CTRL_STATUS = 4;
inline constexpr int CTRL_MASK = 5;
inline constexpr int CTRL_GALLOWS = 6;
inline constexpr int FONT_MASK = 7;
inline constexpr int CTRL_LETTER_A = 65;  // each letter button's number is its character code
inline constexpr int CTRL_LETTER_Z = 90;

// The drawing area that shows the gallows; a stage picture is cut to its size.
inline constexpr int GALLOWS_WIDTH = 159;
inline constexpr int GALLOWS_HEIGHT = 128;
// The masked-word field and its font; the word-list checker measures words against them.
inline constexpr int MASK_FIELD_WIDTH = 228;
inline constexpr int MASK_FIELD_HEIGHT = 40;
inline constexpr char16_t MASK_FONT_FACE[] = u"Arial";
inline constexpr int MASK_FONT_POINTS = 24;

inline constexpr TkRect RECT_NEW_GAME{1, 1, 300, 30};
inline constexpr TkRect RECT_STOP{301, 1, 90, 30};
inline constexpr TkRect RECT_STATUS{1, 93, 390, 20};
inline constexpr TkRect RECT_GALLOWS{1, 114, GALLOWS_WIDTH, GALLOWS_HEIGHT};
inline constexpr TkRect RECT_MASK{162, 160, MASK_FIELD_WIDTH, MASK_FIELD_HEIGHT};
// Two rows of 13 letters, A to M then N to Z, starting one pixel left of the other controls.
constexpr TkRect LetterRect(int control) {
    const int i = control - CTRL_LETTER_A;
    return TkRect{30 * (i % 13), 31 + 31 * (i / 13), 30, 30};
}
