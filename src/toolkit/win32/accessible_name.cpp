// accessible_name.cpp: what a screen reader hears of the Win32 toolkit. A control gets an
// accessible name other than its window text.
//
// A field's window text is its content, and the system's accessible object of an EDIT takes
// its name from a label beside it, which our fields do not have. So the field answers the
// screen reader's WM_GETOBJECT itself, with the system's own object wrapped so that only its
// name differs. (Windows' annotation service would do the same, but Wine does not implement
// it, and the tests run there.)
//
// The same wrapper gives the focused control a description for a while: what the game
// announces, which screen readers say when the focused control's description changes.
//
// The toolkit's TkSetAccessibleName and TkAnnounce are here too, on these.
#include "toolkit/win32/accessible_name.h"

#include <map>

#include "toolkit/toolkit.h"
#include "toolkit/win32/system_dlls.h"
#include "toolkit/win32/toolkit_state.h"
#include "toolkit/win32/wide.h"

namespace {

// IID_IAccessible, spelt out: liboleacc and libuuid both define the symbol.
const IID IID_ACCESSIBLE = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr UINT_PTR SUBCLASS_ID = 0x6752;  // any number of our own

// What the wrapper changes of a control's accessible object; an empty string changes nothing.
struct Overrides {
    std::wstring name;
    std::wstring description;
};

std::map<HWND, Overrides>& Names() {
    static std::map<HWND, Overrides> names;
    return names;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's accessible object of the control, with another name for the control itself.
class NamedAccessible : public IAccessible {
public:
    NamedAccessible(IAccessible* inner, Overrides overrides)
        : inner_(inner), overrides_(std::move(overrides)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_ACCESSIBLE)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            inner_->Release();
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child) || overrides_.name.empty()) return inner_->get_accName(child, name);
        return Copy(overrides_.name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!IsSelf(child) || overrides_.description.empty())
            return inner_->get_accDescription(child, description);
        return Copy(overrides_.description, description);
    }

    // Everything else is the system's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return inner_->GetTypeInfoCount(n); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
        return inner_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v,
                                     EXCEPINFO* e, UINT* a) override {
        return inner_->Invoke(d, r, l, f, p, v, e, a);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return inner_->get_accParent(p); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override { return inner_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** d) override { return inner_->get_accChild(c, d); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override { return inner_->get_accValue(c, v); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override { return inner_->get_accRole(c, r); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override { return inner_->get_accState(c, s); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* h) override { return inner_->get_accHelp(c, h); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, LONG* t) override {
        return inner_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* k) override {
        return inner_->get_accKeyboardShortcut(c, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* c) override { return inner_->get_accFocus(c); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* c) override { return inner_->get_accSelection(c); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* a) override {
        return inner_->get_accDefaultAction(c, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG f, VARIANT c) override { return inner_->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT c) override {
        return inner_->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG n, VARIANT s, VARIANT* e) override { return inner_->accNavigate(n, s, e); }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* c) override { return inner_->accHitTest(x, y, c); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return inner_->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return inner_->put_accName(c, n); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return inner_->put_accValue(c, v); }

private:
    virtual ~NamedAccessible() = default;
    static HRESULT Copy(const std::wstring& text, BSTR* out) {
        if (!out) return E_POINTER;
        *out = Ole().sysAllocString(text.c_str());  // COM is ready: a screen reader asked
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    IAccessible* inner_;
    Overrides overrides_;
    ULONG refs_ = 1;
};

LRESULT CALLBACK NamedProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
        auto it = Names().find(h);
        IAccessible* inner = nullptr;
        if (it != Names().end() &&
            ComReady() && Oleacc().createStdAccessibleObject && Oleacc().lresultFromObject &&
            SUCCEEDED(Oleacc().createStdAccessibleObject(h, OBJID_CLIENT, IID_ACCESSIBLE,
                                                         reinterpret_cast<void**>(&inner)))) {
            auto* named = new NamedAccessible(inner, it->second);
            LRESULT result = Oleacc().lresultFromObject(IID_ACCESSIBLE, wParam, named);
            named->Release();  // LresultFromObject holds its own reference
            return result;
        }
    }
    if (message == WM_KILLFOCUS) {
        auto it = Names().find(h);
        if (it != Names().end() && !it->second.description.empty()) {
            it->second.description.clear();
            NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, h, OBJID_CLIENT, CHILDID_SELF);
        }
    }
    if (message == WM_NCDESTROY) {
        Names().erase(h);
        Dlls().removeWindowSubclass(h, NamedProc, SUBCLASS_ID);
    }
    return Dlls().defSubclassProc(h, message, wParam, lParam);
}

// The control's entry, once its window procedure answers for the wrapper; nullptr when it cannot.
Overrides* Wrapped(HWND h) {
    // The subclass procedure runs only once these three are known. Subclassing again with the
    // same procedure and number only replaces its data.
    if (!Dlls().setWindowSubclass || !Dlls().defSubclassProc || !Dlls().removeWindowSubclass ||
        !Dlls().setWindowSubclass(h, NamedProc, SUBCLASS_ID, 0))
        return nullptr;
    return &Names()[h];
}

}  // namespace

bool SetAccessibleName(HWND h, const std::wstring& name) {
    Overrides* o = Wrapped(h);
    if (!o) return false;
    o->name = name;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, h, OBJID_CLIENT, CHILDID_SELF);
    return true;
}

bool AnnounceThrough(HWND h, const std::wstring& text) {
    Overrides* o = h ? Wrapped(h) : nullptr;
    if (!o || text.empty()) return false;
    o->description = text;
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, h, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, h, OBJID_CLIENT, CHILDID_SELF);
    return true;
}

void TellValueChanged(HWND h) {
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, h, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, h, OBJID_CLIENT, CHILDID_SELF);
}

void TkAnnounce(std::u16string_view text) { AnnounceThrough(GetFocus(), Wide(text)); }

void TkSetAccessibleName(int id, std::u16string_view name) {
    HWND h = Control(id);
    if (!h) return;
    std::wstring wide = Wide(name);
    if (S().areas.count(id)) {
        // An owner-drawn static never paints its window text; screen readers read it as the
        // control's name, and hear the change through the name-change event.
        SetWindowTextW(h, wide.c_str());
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, h, OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    SetAccessibleName(h, wide);  // a field's window text is its content
}
