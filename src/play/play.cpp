// play.cpp: the event loop, new game, stop, guessing a letter, and ResetGame.
#include "play/play.h"

#include <algorithm>
#include <string>

#include "game/colors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "resources/game_loaders.h"
#include "game/rules.h"
#include "game/texts.h"
#include "resources/stage_images.h"
#include "resources/word_list.h"
#include "text/utf.h"
#include "toolkit/toolkit.h"

static std::u16string Number(int n) {
    std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// The drawing area's accessible name follows its picture: the stage painted last, or nothing
// while it is white. A screen reader hears it change with each wrong guess.
static std::u16string ShowStage(int k) {
    PaintStage(CTRL_GALLOWS, gGame.stages, k);
    std::u16string name = TEXT_STAGE_PREFIX + Number(k) +
                          (k == 1 ? TEXT_STAGE_ONE : TEXT_STAGE_MANY) + Number(MAX_WRONG_GUESSES);
    TkSetAccessibleName(CTRL_GALLOWS, name);
    return name;
}

static void ClearStage() {
    ClearGallows(CTRL_GALLOWS);
    TkSetAccessibleName(CTRL_GALLOWS, u"");
}

// What the fields show during and after a game: each text in its shown form (text/utf.h), kept
// here so that showing one takes no memory whatever the word's size. The mask's has room after
// it for what the screen reader hears after a wrong guess: a comma, a space and the picture's
// name (at most 24 units).
static char16_t gShownMask[MAX_SHOWN_CHARACTERS + 1 + 2 + 24];
static char16_t gEndText[32 + MAX_SHOWN_UNITS];

static bool Tried(char16_t c) {
    return c >= u'A' && c <= u'Z' && (gGame.triedLetters >> (c - u'A') & 1u) != 0;
}

// What the field shows of the masked word: its first units, made here so that showing it takes
// no memory whatever the word's size (it holds only "-" and the letters A to Z).
static std::u16string_view MakeMask() {
    const std::u16string_view mask = gGame.maskedWord.view();
    const size_t shown = std::min(mask.size(), MAX_SHOWN_CHARACTERS);
    size_t length = mask.copy(gShownMask, shown);
    if (mask.size() > shown) gShownMask[length++] = SHOWN_CUT_MARK;
    return std::u16string_view(gShownMask, length);
}

static std::u16string_view ShowMask() {
    const std::u16string_view mask = MakeMask();
    TkSetText(CTRL_MASK, mask);
    return mask;
}

// The mask, then the picture's name, as one utterance.
static void AnnounceWrongGuess(std::u16string_view stage) {
    size_t length = MakeMask().size();
    const std::u16string_view comma = u", ";
    length += comma.copy(gShownMask + length, comma.size());
    length += stage.copy(gShownMask + length, sizeof gShownMask / sizeof *gShownMask - length);
    TkAnnounce(std::u16string_view(gShownMask, length));
}

static void StartGame() {
    if (WordListSize(gGame.words) == 0) {
        // Nothing to draw from: say so and leave everything else as it is.
        TkSetText(CTRL_STATUS, TEXT_EMPTY_DICTIONARY);
        TkAnnounce(TEXT_EMPTY_DICTIONARY);
        return;
    }
    // The word and its mask are the only things a game takes memory for, as much as its line
    // is long; either may be refused.
    if (!DrawGameWord(gGame.targetWord) || !gGame.maskedWord.Allocate(gGame.targetWord.size())) {
        gGame.targetWord.Clear();
        TkMessageBox(TEXT_ERROR_TITLE, TEXT_NO_MEMORY_FOR_WORD);
        return;
    }
    std::fill_n(gGame.maskedWord.data(), gGame.maskedWord.size(), MASK_CHAR);
    gGame.triedLetters = 0;
    TkSetBackground(CTRL_STATUS, COLOR_WHITE);
    TkSetVisible(CTRL_MASK, true);
    TkSetText(CTRL_STATUS, TEXT_CHOOSE_LETTER);
    TkSetEnabled(CTRL_NEW_GAME, false);
    TkSetEnabled(CTRL_STOP, true);
    const std::u16string_view mask = ShowMask();
    ClearStage();
    gGame.gameOver = 0;
    // A blind player learns the word's length from its mask.
    TkAnnounce(mask);
}

static void StopGame() {
    TkSetBackground(CTRL_STATUS, COLOR_WHITE);
    ClearStage();
    gGame.statusText = TEXT_WELCOME;
    ResetGame();
    TkAnnounce(gGame.statusText);
}

// Ends a won or lost game: the status line in the ending's colour, with its text and the word,
// which is also what the screen reader says.
static void EndGame(TkColor color, std::u16string_view prefix) {
    TkSetBackground(CTRL_STATUS, color);
    const size_t length = prefix.copy(gEndText, 32);
    gGame.statusText = std::u16string_view(
        gEndText, length + ShownForm(gGame.targetWord.view(), gEndText + length));
    ResetGame();
    TkAnnounce(gGame.statusText);
}

static void GuessLetter(int control) {
    const char16_t letter = static_cast<char16_t>(control);
    TkSetEnabled(control, false);
    if (Tried(letter)) return;  // its button was disabled: a message sent to it anyway

    // The letter has not been tried in this game, so each of its positions is still hidden:
    // every one of them is revealed by this guess.
    const std::u16string_view word = gGame.targetWord.view();
    char16_t* const mask = gGame.maskedWord.data();
    size_t found = 0;
    for (size_t p = word.find(letter); p != std::u16string_view::npos; p = word.find(letter, p + 1)) {
        mask[p] = letter;
        ++found;
    }
    gGame.triedLetters |= 1u << (letter - u'A');

    if (found != 0) {
        const std::u16string_view shown = ShowMask();
        if (gGame.maskedWord.view() == word)
            EndGame(COLOR_GREEN, TEXT_WON_PREFIX);
        else
            TkAnnounce(shown);
        return;
    }

    ++gGame.wrongGuesses;
    if (gGame.wrongGuesses >= MAX_WRONG_GUESSES) gGame.gameOver = 1;
    const std::u16string stage = ShowStage(gGame.wrongGuesses);
    if (gGame.gameOver == 1)
        EndGame(COLOR_RED, TEXT_LOST_PREFIX);
    else
        AnnounceWrongGuess(stage);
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
    gGame.triedLetters = 0;
    gGame.maskedWord.Clear();
    gGame.targetWord.Clear();
    TkSetVisible(CTRL_MASK, false);
}

void RunEventLoop() {
    for (;;) {
        TkEvent event = TkWaitEvent();
        if (event.kind == TkEventKind::Close) return;
        HandleControlEvent(event.control);
    }
}
