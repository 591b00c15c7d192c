// main.cpp: the process entry point; a GUI-subsystem wWinMain on Windows, main elsewhere.
#include "app/startup.h"

#ifdef _WIN32
// Declared without <windows.h>: the handles are opaque pointers and the command line is not read.
extern "C" int __stdcall wWinMain(struct HINSTANCE__*, struct HINSTANCE__*, wchar_t*, int) {
    return GameMain();
}
#else
int main() { return GameMain(); }
#endif
