// desktop_holder.cpp: keeps Wine's desktop in use while bench/startup.sh times the Windows
// programs. The Wine server closes the desktop about a second after the last program that uses
// it has ended, and the next program then starts Wine's desktop process anew and waits for it,
// which a program on Windows, where the desktop is always there, never does. Whether that
// happened between two runs decided most of a run's time. This program uses the desktop, shows
// nothing and waits until it is ended (by the Wine server at the end of the session).
#include <windows.h>

extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Any call of the window manager's makes this process one of the desktop's users.
    if (!GetDesktopWindow()) return 1;
    Sleep(INFINITE);
    return 0;
}
