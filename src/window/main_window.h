// main_window.h: the control numbers and the creation of the main window.
#pragma once

inline constexpr int CTRL_NEW_GAME = 2;
inline constexpr int CTRL_STOP = 3;
inline constexpr int CTRL_STATUS = 4;
inline constexpr int CTRL_MASK = 5;
inline constexpr int CTRL_GALLOWS = 6;
inline constexpr int FONT_MASK = 7;
inline constexpr int CTRL_LETTER_A = 65;  // each letter button's number is its character code
inline constexpr int CTRL_LETTER_Z = 90;

inline constexpr int WINDOW_CLIENT_WIDTH = 392;
inline constexpr int WINDOW_CLIENT_HEIGHT = 245;
inline constexpr char16_t TEXT_CAPTION[] = u"TORVANEX - LE GRIBANOL ! v1";

// The masked-word field and its font; the word-list checker measures words against them.
inline constexpr int MASK_FIELD_WIDTH = 228;
inline constexpr int MASK_FIELD_HEIGHT = 40;
inline constexpr char16_t MASK_FONT_FACE[] = u"Arial";
inline constexpr int MASK_FONT_POINTS = 24;

// Opens the window and creates every control in the state the player first sees. Returns
// false, having created nothing, when the window itself cannot be opened.
bool CreateMainWindow();
