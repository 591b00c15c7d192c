// main_window.cpp: the window and its 31 controls, laid out in client pixels.
#include "window/main_window.h"

#include "game/colors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/texts.h"
#include "toolkit/toolkit.h"

bool CreateMainWindow() {
    if (!TkOpenMainWindow(TEXT_CAPTION, WINDOW_CLIENT_WIDTH, WINDOW_CLIENT_HEIGHT)) return false;
    TkSetWindowBackground(COLOR_WHITE);

    TkCreateButton(CTRL_NEW_GAME, RECT_NEW_GAME, TEXT_NEW_GAME);
    TkCreateButton(CTRL_STOP, RECT_STOP, TEXT_STOP);
    TkSetEnabled(CTRL_STOP, false);

    TkCreateField(CTRL_STATUS, RECT_STATUS, gGame.statusText);
    TkSetAccessibleName(CTRL_STATUS, TEXT_NAME_STATUS);

    for (int c = CTRL_LETTER_A; c <= CTRL_LETTER_Z; ++c) {
        char16_t letter[2] = {static_cast<char16_t>(c), 0};
        TkCreateButton(c, LetterRect(c), letter);
    }

    TkCreateDrawingArea(CTRL_GALLOWS, RECT_GALLOWS);

    TkCreateField(CTRL_MASK, RECT_MASK, u"");
    TkSetAccessibleName(CTRL_MASK, TEXT_NAME_MASK);
    TkSetVisible(CTRL_MASK, false);

    // Without the font the masked word still shows, in the default font.
    if (TkCreateFont(FONT_MASK, MASK_FONT_FACE, MASK_FONT_POINTS)) TkSetFont(CTRL_MASK, FONT_MASK);
    return true;
}
