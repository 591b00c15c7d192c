// startup.h: the start-up and shut-down sequence of the game. GameMain, which runs it, is the
// way in that every backend's entry point calls: it is declared with the toolkit's contract.
#pragma once

#include "toolkit/toolkit.h"

// Creates the main window, then handles its events until the close request arrives.
void RunMainWindow();
