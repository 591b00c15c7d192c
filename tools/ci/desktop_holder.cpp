// desktop_holder.cpp: keeps Wine's desktop in use for a whole session of Windows programs under
// Wine (tools/ci/wine-session.sh: the Windows tests and bench/startup.sh). The Wine server closes
// the desktop about a second after the last program that used it has ended, and the next program
// then starts Wine's desktop process anew and waits for it, which a program on Windows, where the
// desktop is always there, never does; whether that happened between two runs decided most of a
// start-up's time. This program uses the desktop, shows nothing and waits until the Wine server
// ends it with the session.
#include <windows.h>

extern "C" int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Any call of the window manager's makes this process one of the desktop's users.
    if (!GetDesktopWindow()) return 1;
    Sleep(INFINITE);
    return 0;
}
