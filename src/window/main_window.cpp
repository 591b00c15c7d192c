// main_window.cpp: the window and its 31 controls, laid out in client pixels.
#include "window/main_window.h"

#include "app/game_state.h"
#include "toolkit/toolkit.h"

bool CreateMainWindow() {
    if (!TkOpenMainWindow(TEXT_CAPTION, WINDOW_CLIENT_WIDTH, WINDOW_CLIENT_HEIGHT)) return false;
    TkSetWindowBackground(COLOR_WHITE);

    TkCreateButton(CTRL_NEW_GAME, TkRect{1, 1, 300, 30}, u"Nouvelle partie");
    TkCreateButton(CTRL_STOP, TkRect{301, 1, 90, 30}, u"Stop");
    TkSetEnabled(CTRL_STOP, false);

    TkCreateField(CTRL_STATUS, TkRect{1, 93, 390, 20}, gGame.statusText);
    TkSetAccessibleName(CTRL_STATUS, TEXT_NAME_STATUS);

    // Two rows of 13 letters, A to M then N to Z, starting one pixel left of the other controls.
    for (int c = CTRL_LETTER_A; c <= CTRL_LETTER_Z; ++c) {
        int i = c - CTRL_LETTER_A;
        char16_t letter[2] = {static_cast<char16_t>(c), 0};
        TkCreateButton(c, TkRect{30 * (i % 13), 31 + 31 * (i / 13), 30, 30}, letter);
    }

    TkCreateDrawingArea(CTRL_GALLOWS, TkRect{1, 114, GALLOWS_WIDTH, GALLOWS_HEIGHT});

    TkCreateField(CTRL_MASK, TkRect{162, 160, MASK_FIELD_WIDTH, MASK_FIELD_HEIGHT}, u"");
    TkSetAccessibleName(CTRL_MASK, TEXT_NAME_MASK);
    TkSetVisible(CTRL_MASK, false);

    // Without the font the masked word still shows, in the default font.
    if (TkCreateFont(FONT_MASK, MASK_FONT_FACE, MASK_FONT_POINTS)) TkSetFont(CTRL_MASK, FONT_MASK);
    return true;
}
