// main_win32.cpp: the entry point of the Windows game, a GUI-subsystem program.
#include <windows.h>

#include "app/startup.h"
#include "toolkit/win32/system_dlls.h"

// The command line is not read.
extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: every DLL loaded from now on by name alone (by COM, by
    // the common controls, by the system's own DLLs) comes from System32, never from the
    // program's folder or the working directory, where anyone may have put a file of that name.
    // The DLLs the .exe imports are all known DLLs that Windows maps from System32 itself; the
    // common controls are loaded later, when the window opens. On a Windows 7 without
    // SetDefaultDllDirectories, the working directory at least is left out. Where not even that
    // can be set, the program ends before it loads anything: a message box would load the
    // themes' DLL by name.
    if (KeepDllSearchSafe() == DllSearch::UNCHANGED) return 1;
    return GameMain();
}
