// game_loaders.h: the loaders that work on the one GameState, gGame.
#pragma once

#include <string>

#include "game/game_state.h"
#include "text/utf.h"

// The loaders on gGame: the dictionary from resourceDir into words, the seven pictures from
// resourceDir into stages (each non-zero on success), and a word drawn from words.
int LoadWordList();
int LoadStageImages();
std::u16string DrawRandomWord();
// A word drawn from words, which is not empty, into `out`; false when memory runs out for it.
bool DrawGameWord(Utf16Text& out);
