// startup.h: the start-up and shut-down sequence of the game.
#pragma once

// Prepares the GameState, loads the dictionary and the pictures, runs the main window, tears the
// toolkit down. Returns the process's exit code, always 0. Each backend's entry point calls it.
int GameMain();

// Creates the main window, then handles its events until the close request arrives.
void RunMainWindow();
