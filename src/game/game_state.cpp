// game_state.cpp: the one GameState, its start-up state, and the loaders that work on it.
#include "game/game_state.h"

#include "game/texts.h"
#include "resources/random.h"
#include "toolkit/files.h"

GameState gGame;

void ResetGameState() {
    gGame = GameState{};  // words among the rest: a new, empty list
    gGame.resourceDir = TkWorkingDirectory();
    gGame.gameOver = 1;
    gGame.statusText = TEXT_WELCOME;
}

int LoadWordList() { return LoadWordList(gGame.resourceDir, gGame.words); }

int LoadStageImages() { return LoadStageImages(gGame.resourceDir, gGame.stages); }

std::u16string DrawRandomWord() { return DrawRandomWord(gGame.words); }

bool DrawGameWord(Utf16Text& out) {
    return WordListEntryText(gGame.words, RandomBelow(WordListSize(gGame.words)), out);
}
