// game_state.h: the one program-wide GameState, and the loaders that work on it.
#pragma once

#include <cstdint>
#include <string>

#include "game/rules.h"
#include "resources/stage_images.h"
#include "resources/word_list.h"

struct GameState {
    std::u16string resourceDir;  // working directory at start-up, ending in a path separator
    WordList words;
    StageImages stages;
    std::u16string statusText;   // what ResetGame puts on the status line
    std::u16string targetWord;   // the word of the game in progress; empty outside a game
    std::u16string maskedWord;   // the word as shown, MASK_CHAR where not yet revealed
    int8_t wrongGuesses;         // 0 to 7
    int8_t gameOver;             // 1 while no game is in progress
};

extern GameState gGame;

// Puts gGame in its start-up state: everything zero, resourceDir the working directory (ending
// in its separator), no words, no pictures, no game in progress (gameOver 1), the welcome text
// as statusText.
void ResetGameState();

// The loaders on gGame: the dictionary from resourceDir into words, the seven pictures from
// resourceDir into stages (each non-zero on success), and a word drawn from words.
int LoadWordList();
int LoadStageImages();
std::u16string DrawRandomWord();
