// dll_probe.cpp: loads a DLL by its name alone, as any program or system DLL does, to show
// where the loader looks for it.
//   dll_probe NAME plain        the loader's usual search (the program's folder first)
//   dll_probe NAME system32     after SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32),
//                               as the game does first of all
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    if (std::wcscmp(argv[2], L"system32") == 0) SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE h = LoadLibraryW(argv[1]);
    wchar_t path[MAX_PATH] = {};
    if (h) GetModuleFileNameW(h, path, MAX_PATH);
    std::wprintf(L"%ls: %ls\n", argv[1], h ? path : L"(not loaded)");
    return 0;
}
