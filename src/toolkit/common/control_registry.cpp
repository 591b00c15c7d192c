// control_registry.cpp: the creation order of the controls and where the keyboard focus goes in it.
#include "toolkit/common/control_registry.h"

#include <algorithm>

bool TakesFocus(const RegisteredControl& c) {
    return c.kind != TkKind::DrawingArea && c.enabled && c.visible;
}

bool TakesPress(const RegisteredControl& c) {
    return c.kind == TkKind::Button && c.enabled && c.visible;
}

int ControlOrder::NextFocus(int from, bool forward) const {
    const int n = static_cast<int>(ids_.size());
    auto at = std::find(ids_.begin(), ids_.end(), from);
    // From no control, the walk starts just before the first one (forward) or just after the last.
    const int start = at == ids_.end() ? (forward ? n - 1 : 0) : static_cast<int>(at - ids_.begin());
    for (int step = 1; step <= n; ++step) {
        const int i = ((start + (forward ? step : -step)) % n + n) % n;
        if (TakesFocus(*controls_[i])) return ids_[i];
    }
    return 0;
}

int ControlOrder::FocusAfterChange(const RegisteredControl& c, int focused) const {
    // `c` cannot take the focus: the walk forward from it never ends on it.
    return focused == c.id && !TakesFocus(c) ? NextFocus(c.id, true) : 0;
}

void ControlOrder::Append(const RegisteredControl* c) {
    ids_.push_back(c->id);
    controls_.push_back(c);
}

void ControlOrder::Forget() {
    ids_.clear();
    controls_.clear();
}

void ControlOrder::Breach(const RegisteredControl& c, TkGiven given, BreachReport report) {
    if (!report) return;
    const char* call = given == TkGiven::Text         ? "TkSetText"
                       : given == TkGiven::Background ? "TkSetBackground"
                                                      : "TkSetFont";
    const char* what = c.kind == TkKind::Button  ? ", a button"
                       : c.kind == TkKind::Field ? ", a field"
                                                 : ", the drawing area";
    report(std::string(call) + " on control " + std::to_string(c.id) + what);
}
