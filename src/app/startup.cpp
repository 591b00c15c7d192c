// startup.cpp: start-up and shut-down, the only place that tells the player about a failure.
#include "app/startup.h"

#include "app/game_state.h"
#include "play/play.h"
#include "resources/stage_images.h"
#include "resources/word_list.h"
#include "toolkit/files.h"
#include "toolkit/toolkit.h"

GameState gGame;

int GameMain() {
    gGame = GameState{};
    TkInit();

    gGame.resourceDir = TkWorkingDirectory();

    gGame.words = WordList{};
    gGame.gameOver = 1;
    gGame.statusText = TEXT_WELCOME;

    if (!LoadWordList()) {
        TkMessageBox(TEXT_ERROR_TITLE, TEXT_NO_DICTIONARY);
    } else if (!LoadStageImages()) {
        TkMessageBox(TEXT_ERROR_TITLE, TEXT_NO_PICTURES);
    } else {
        RunMainWindow();
    }

    TkShutdown();
    return 0;
}
