// startup.h: the start-up and shut-down sequence of the game.
#pragma once

// The game itself: prepares the GameState, loads the dictionary and the pictures, runs the main
// window, tears the toolkit down. Each backend's entry point (main, wWinMain, the page's GbStart)
// calls it and returns its result, always 0, as the process's exit code.
int GameMain();
// Creates the main window, then handles its events until the close request arrives.
void RunMainWindow();
