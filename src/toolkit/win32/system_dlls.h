// system_dlls.h: the functions the toolkit needs from system DLLs that Windows does not protect
// as known DLLs (the common controls, the accessibility library). The .exe does not import
// them: a DLL it imports would have the DLLs it needs in turn looked for beside the .exe first,
// before the program can keep its DLL search to System32. They are looked up at run time
// instead, once that search is in force.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

struct SystemDlls {
    BOOL(WINAPI* initCommonControlsEx)(const INITCOMMONCONTROLSEX*) = nullptr;
    BOOL(WINAPI* setWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR) = nullptr;
    LRESULT(WINAPI* defSubclassProc)(HWND, UINT, WPARAM, LPARAM) = nullptr;
    BOOL(WINAPI* removeWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR) = nullptr;
    HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
};

// Loads the DLLs by name on first use (the manifest still gives version 6 of the common
// controls); a function whose DLL or entry point is missing stays null.
const SystemDlls& Dlls();
