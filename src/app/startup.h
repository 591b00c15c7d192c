// startup.h: the start-up and shut-down sequence of the game.
#pragma once

// Prepares the GameState, loads the dictionary and the pictures, runs the main window, tears the
// toolkit down. Returns the process's exit code, always 0.
int GameMain();
