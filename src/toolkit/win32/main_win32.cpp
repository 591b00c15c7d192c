// main_win32.cpp: the entry point of the Windows game, a GUI-subsystem program.
#include <windows.h>

#include "app/startup.h"

// The command line is not read.
extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: every DLL loaded from now on by name alone (by COM, by
    // the common controls, by the system's own DLLs) comes from System32, never from the
    // program's folder or the working directory, where anyone may have put a file of that name.
    // The DLLs the .exe imports are all known DLLs that Windows maps from System32 itself; the
    // common controls are loaded later, when the window opens.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return GameMain();
}
