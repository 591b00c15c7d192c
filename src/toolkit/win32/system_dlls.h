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
};

struct AccessibilityDll {
    HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
};

// Load the DLLs by name on first use (the manifest still gives version 6 of the common
// controls); a function whose DLL or entry point is missing stays null. The accessibility
// library is loaded at the first question of a screen reader, not at start-up.
const SystemDlls& Dlls();
const AccessibilityDll& Oleacc();

// COM's functions (ole32 and oleaut32, which Windows protects as known DLLs), looked up when
// COM is first started rather than imported: a program that imports them loads them, and the
// libraries they need, before its window can show.
struct ComDlls {
    HRESULT(WINAPI* coInitializeEx)(LPVOID, DWORD) = nullptr;
    void(WINAPI* coUninitialize)() = nullptr;
    HRESULT(WINAPI* coCreateInstance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) = nullptr;
    BSTR(WINAPI* sysAllocString)(const OLECHAR*) = nullptr;
};
const ComDlls& Ole();

// COM, started on this thread by the first use that needs it (the bitmap and icon decoders, a
// screen reader's question) rather than at start-up: a game whose pictures are PNG files does
// without it. True when COM is ready; ComEnd undoes a start that succeeded.
bool ComReady();
void ComEnd();
