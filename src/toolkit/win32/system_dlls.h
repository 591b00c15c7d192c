// system_dlls.h: the functions the toolkit needs from system DLLs that Windows does not protect
// as known DLLs (the common controls, the accessibility library). The .exe does not import
// them: a DLL it imports would have the DLLs it needs in turn looked for beside the .exe first,
// before the program can keep its DLL search to System32. They are looked up at run time
// instead, once that search is in force.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

// Where DLLs loaded by name may come from, set before the first one is loaded.
enum class DllSearch {
    SYSTEM32,            // System32 only (SetDefaultDllDirectories)
    NO_WORKING_DIRECTORY,  // the usual search, System32 in the working directory's place
    UNCHANGED,           // neither could be set
};
// SetDefaultDllDirectories is in kernel32 from Windows 8 on, and on Windows 7 with update
// KB2533623 only: it is looked up, not imported, so that the program starts without it. Where it
// is missing or fails, SetDllDirectoryW puts System32 in the working directory's place in the
// search; the program's folder is then still searched first.
DllSearch KeepDllSearchSafe();
// The same with the function given (null: missing), for the tests of both ways.
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
DllSearch KeepDllSearchSafe(SetDefaultDllDirectoriesFn setDefaultDllDirectories);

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
    BSTR(WINAPI* sysAllocString)(const OLECHAR*) = nullptr;
};
const ComDlls& Ole();

// COM, started on this thread by the first use that needs it, a screen reader's question,
// rather than at start-up: a game that no screen reader asks does without it. True when COM is
// ready; ComEnd undoes a start that succeeded.
bool ComReady();
void ComEnd();
