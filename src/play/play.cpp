// play.cpp: the event loop, new game, stop, guessing a letter, and ResetGame.
#include "play/play.h"

#include <string>

#include "game/colors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "game/texts.h"
#include "resources/stage_images.h"
#include "resources/word_list.h"
#include "toolkit/toolkit.h"

static std::u16string Number(int n) {
    std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// The drawing area's accessible name follows its picture: the stage painted last, or nothing
// while it is white. A screen reader hears it change with each wrong guess.
static void ShowStage(int k) {
    PaintStage(CTRL_GALLOWS, gGame.stages, k);
    TkSetAccessibleName(CTRL_GALLOWS, TEXT_STAGE_PREFIX + Number(k) +
                                          (k == 1 ? TEXT_STAGE_ONE : TEXT_STAGE_MANY) +
                                          Number(MAX_WRONG_GUESSES));
}

static void ClearStage() {
    ClearGallows(CTRL_GALLOWS);
    TkSetAccessibleName(CTRL_GALLOWS, u"");
}

static void StartGame() {
    if (WordListSize(gGame.words) == 0) {
        // Nothing to draw from: say so and leave everything else as it is.
        TkSetText(CTRL_STATUS, TEXT_EMPTY_DICTIONARY);
        return;
    }
    TkSetBackground(CTRL_STATUS, COLOR_WHITE);
    gGame.targetWord = DrawRandomWord();
    gGame.maskedWord.append(gGame.targetWord.size(), MASK_CHAR);
    TkSetVisible(CTRL_MASK, true);
    TkSetText(CTRL_STATUS, TEXT_CHOOSE_LETTER);
    TkSetEnabled(CTRL_NEW_GAME, false);
    TkSetEnabled(CTRL_STOP, true);
    TkSetText(CTRL_MASK, gGame.maskedWord);
    ClearStage();
    gGame.gameOver = 0;
}

static void StopGame() {
    TkSetBackground(CTRL_STATUS, COLOR_WHITE);
    ClearStage();
    gGame.statusText = TEXT_WELCOME;
    ResetGame();
}

// Ends a won or lost game: the status line in the ending's colour, with its text and the word.
static void EndGame(TkColor color, std::u16string_view prefix) {
    TkSetBackground(CTRL_STATUS, color);
    gGame.statusText = std::u16string(prefix) + gGame.targetWord;
    ResetGame();
}

static void GuessLetter(int control) {
    const char16_t letter = static_cast<char16_t>(control);
    TkSetEnabled(control, false);

    // The letter has not been tried in this game, so each of its positions still holds
    // MASK_CHAR and one pass reveals them all.
    bool found = false;
    for (size_t p = 0; p < gGame.targetWord.size(); ++p) {
        if (gGame.targetWord[p] == letter) {
            gGame.maskedWord[p] = letter;
            found = true;
        }
    }

    if (found) {
        TkSetText(CTRL_MASK, gGame.maskedWord);
        if (gGame.maskedWord == gGame.targetWord) EndGame(COLOR_GREEN, TEXT_WON_PREFIX);
        return;
    }

    ++gGame.wrongGuesses;
    if (gGame.wrongGuesses >= MAX_WRONG_GUESSES) gGame.gameOver = 1;
    ShowStage(gGame.wrongGuesses);
    if (gGame.gameOver == 1) EndGame(COLOR_RED, TEXT_LOST_PREFIX);
}

void HandleControlEvent(int control) {
    // Button 2 is enabled only between games and button 3 only during one; an activation that
    // reaches us anyway (a message sent to a disabled button) must not break a game.
    if (control == CTRL_NEW_GAME) {
        if (gGame.gameOver == 1) StartGame();
    } else if (control == CTRL_STOP) {
        if (gGame.gameOver == 0) StopGame();
    } else if (control >= CTRL_LETTER_A && control <= CTRL_LETTER_Z) {
        if (gGame.gameOver == 0) GuessLetter(control);
    }
}

void ResetGame() {
    gGame.gameOver = 1;
    TkSetText(CTRL_STATUS, gGame.statusText);
    for (int c = CTRL_LETTER_A; c <= CTRL_LETTER_Z; ++c) TkSetEnabled(c, true);
    TkSetEnabled(CTRL_NEW_GAME, true);
    TkSetEnabled(CTRL_STOP, false);
    gGame.wrongGuesses = 0;
    gGame.maskedWord.clear();
    gGame.targetWord.clear();
    TkSetVisible(CTRL_MASK, false);
}

void RunEventLoop() {
    for (;;) {
        TkEvent event = TkWaitEvent();
        if (event.kind == TkEventKind::Close) return;
        HandleControlEvent(event.control);
    }
}
