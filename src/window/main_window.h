// main_window.h: the creation of the main window.
#pragma once

// Opens the window and creates every control in the state the player first sees. Returns
// false, having created nothing, when the window itself cannot be opened.
bool CreateMainWindow();
