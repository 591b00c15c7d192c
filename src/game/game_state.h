// game_state.h: the one program-wide GameState (its loaders are resources/game_loaders.h's).
#pragma once

#include <cstdint>
#include <string>

#include "game/rules.h"
#include "game/stages.h"
#include "game/words.h"
#include "text/utf.h"

struct GameState {
    std::u16string resourceDir;  // working directory at start-up, ending in a path separator
    WordList words;
    StageImages stages;
    // What ResetGame puts on the status line: one of the texts of game/texts.h, or the end of a
    // game's text, which play.cpp keeps.
    std::u16string_view statusText;
    Utf16Text targetWord;        // the word of the game in progress; empty outside a game
    Utf16Text maskedWord;        // the word as shown, MASK_CHAR where not yet revealed
    uint32_t triedLetters;       // bit (c - 'A') for each letter c tried in this game
    int8_t wrongGuesses;         // 0 to 7
    int8_t gameOver;             // 1 while no game is in progress
};

extern GameState gGame;

// Puts gGame in its start-up state: everything zero, resourceDir the working directory (ending
// in its separator), no words, no pictures, no game in progress (gameOver 1), the welcome text
// as statusText.
void ResetGameState();
