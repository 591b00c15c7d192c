// startup.cpp: start-up and shut-down, the only place that tells the player about a failure.
#include "app/startup.h"

#include "game/game_state.h"
#include "resources/game_loaders.h"
#include "game/texts.h"
#include "play/play.h"
#include "toolkit/toolkit.h"
#include "window/main_window.h"

int GameMain() {
    // Without a display nothing can be shown, not even a box: the toolkit has said why on the
    // standard error stream, and there is no point in reading the files.
    if (!TkInit()) {
        TkShutdown();
        return 0;
    }
    ResetGameState();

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

void RunMainWindow() {
    if (!CreateMainWindow()) return;
    RunEventLoop();
}
