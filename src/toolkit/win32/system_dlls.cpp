// system_dlls.cpp: the common controls' and the accessibility library's functions, looked up
// at run time.
#include "toolkit/win32/system_dlls.h"

namespace {

template <typename F>
void Find(HMODULE dll, const char* name, F& out) {
    // Through a function type of no arguments, which GCC allows any function pointer to become.
    out = dll ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name))) : nullptr;
}

}  // namespace

const SystemDlls& Dlls() {
    static const SystemDlls dlls = [] {
        SystemDlls d;
        HMODULE comctl = LoadLibraryW(L"comctl32.dll");
        Find(comctl, "InitCommonControlsEx", d.initCommonControlsEx);
        Find(comctl, "SetWindowSubclass", d.setWindowSubclass);
        Find(comctl, "DefSubclassProc", d.defSubclassProc);
        Find(comctl, "RemoveWindowSubclass", d.removeWindowSubclass);
        HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        Find(oleacc, "CreateStdAccessibleObject", d.createStdAccessibleObject);
        Find(oleacc, "LresultFromObject", d.lresultFromObject);
        return d;
    }();
    return dlls;
}
