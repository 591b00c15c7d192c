// system_dlls.cpp: the DLL search kept safe, the common controls' and the accessibility
// library's functions, looked up at run time, and COM, started on first use.
#include "toolkit/win32/system_dlls.h"

namespace {

// F is deduced from the field passed as `out`, so the field's declared signature must match the
// export exactly; the cast checks nothing.
template <typename F>
void Find(HMODULE dll, const char* name, F& out) {
    // Through a function type of no arguments, which GCC allows any function pointer to become.
    out = dll ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name))) : nullptr;
}

// The functions of `Set`, looked up by `lookUp` on the first call only (each call site's lambda
// is a type of its own, and so has a set of its own) and kept to the end of the process.
template <typename Set, typename LookUp>
const Set& LookedUpOnce(LookUp lookUp) {
    static const Set set = [&] {
        Set s;
        lookUp(s);
        return s;
    }();
    return set;
}

}  // namespace

DllSearch KeepDllSearchSafe(SetDefaultDllDirectoriesFn setDefaultDllDirectories) {
    if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return DllSearch::SYSTEM32;
    // A folder given to SetDllDirectoryW takes the working directory's place in the search; an
    // empty one would take it out as well, but Wine keeps the working directory then.
    wchar_t system32[MAX_PATH];
    UINT n = GetSystemDirectoryW(system32, MAX_PATH);
    return n > 0 && n < MAX_PATH && SetDllDirectoryW(system32) ? DllSearch::NO_WORKING_DIRECTORY
                                                               : DllSearch::UNCHANGED;
}

DllSearch KeepDllSearchSafe() {
    // kernel32 is in every process from its start: no DLL is loaded to find the function.
    SetDefaultDllDirectoriesFn f = nullptr;
    Find(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories", f);
    return KeepDllSearchSafe(f);
}

const SystemDlls& Dlls() {
    return LookedUpOnce<SystemDlls>([](SystemDlls& d) {
        HMODULE comctl = LoadLibraryW(L"comctl32.dll");
        Find(comctl, "InitCommonControlsEx", d.initCommonControlsEx);
        Find(comctl, "SetWindowSubclass", d.setWindowSubclass);
        Find(comctl, "DefSubclassProc", d.defSubclassProc);
        Find(comctl, "RemoveWindowSubclass", d.removeWindowSubclass);
    });
}

const AccessibilityDll& Oleacc() {
    return LookedUpOnce<AccessibilityDll>([](AccessibilityDll& d) {
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        Find(oleacc, "CreateStdAccessibleObject", d.createStdAccessibleObject);
        Find(oleacc, "LresultFromObject", d.lresultFromObject);
    });
}

const ComDlls& Ole() {
    return LookedUpOnce<ComDlls>([](ComDlls& d) {
        HMODULE ole32 = LoadLibraryW(L"ole32.dll");
        Find(ole32, "CoInitializeEx", d.coInitializeEx);
        Find(ole32, "CoUninitialize", d.coUninitialize);
        Find(LoadLibraryW(L"oleaut32.dll"), "SysAllocString", d.sysAllocString);
    });
}

namespace {
// FAILED is kept apart from NOT_TRIED so that a failed start is not repeated at every call.
enum class Com { NOT_TRIED, READY, FAILED };
Com com = Com::NOT_TRIED;
}  // namespace

bool ComReady() {
    if (com == Com::NOT_TRIED)
        com = Ole().coInitializeEx && Ole().coUninitialize && Ole().sysAllocString &&
                      SUCCEEDED(Ole().coInitializeEx(nullptr, COINIT_APARTMENTTHREADED))
                  ? Com::READY
                  : Com::FAILED;
    return com == Com::READY;
}

// Interface pointers must be released first, as TkShutdown does with its imaging factory.
// Afterwards ComReady may try again, even after a failure.
void ComEnd() {
    if (com == Com::READY) Ole().coUninitialize();
    com = Com::NOT_TRIED;
}
