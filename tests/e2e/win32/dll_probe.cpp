// dll_probe.cpp: loads a DLL by its name alone, as any program or system DLL does, to show
// where the loader looks for it.
//   dll_probe NAME plain        the loader's usual search (the program's folder first)
//   dll_probe NAME system32     after the game's KeepDllSearchSafe, as the game does first of all
//   dll_probe NAME fallback     the same where SetDefaultDllDirectories is missing (a Windows 7
//                               without update KB2533623)
// It prints where the DLL came from; it ends with 3 when the search could not be set as asked.
#include <windows.h>

#include <cwchar>

#include "toolkit/win32/system_dlls.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    if (std::wcscmp(argv[2], L"system32") == 0 && KeepDllSearchSafe() != DllSearch::SYSTEM32) return 3;
    if (std::wcscmp(argv[2], L"fallback") == 0 &&
        KeepDllSearchSafe(nullptr) != DllSearch::NO_WORKING_DIRECTORY)
        return 3;
    HMODULE h = LoadLibraryW(argv[1]);
    wchar_t path[MAX_PATH] = {};
    if (h) GetModuleFileNameW(h, path, MAX_PATH);
    std::wprintf(L"%ls: %ls\n", argv[1], h ? path : L"(not loaded)");
    return 0;
}
