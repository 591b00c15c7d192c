// main_win32.cpp: the entry point of the Windows game, a GUI-subsystem program.
#include <windows.h>

#include "toolkit/toolkit.h"

// The command line is not read.
extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return GameMain(); }
