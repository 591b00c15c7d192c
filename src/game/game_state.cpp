// game_state.cpp: the one GameState and its start-up state.
#include "game/game_state.h"

#include "game/texts.h"
#include "toolkit/files.h"

GameState gGame;

void ResetGameState() {
    gGame = GameState{};  // words among the rest: a new, empty list
    gGame.resourceDir = TkWorkingDirectory();
    gGame.gameOver = 1;
    gGame.statusText = TEXT_WELCOME;
}
