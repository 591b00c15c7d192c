// control_registry.h: the bookkeeping of the controls, written once for the backends that keep
// their own (headless, GTK and the web page; Windows' dialog manager keeps its own): control
// number -> record, the creation order, what each kind of control takes, and the Tab order.
//
// A backend's record derives from RegisteredControl and adds what the backend needs of each
// control (a GtkWidget, a drawing area's pixels, what a test reads). The registry keeps the
// kind, the rectangle and whether the control is enabled and shown; the backend tells it of each
// change (Set) and asks it where the focus goes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

enum class TkKind { Button, Field, DrawingArea };

// What a call gives a control, of the three the contract keeps to some kinds (toolkit.h).
enum class TkGiven { Text, Background, Font };

// Whether a control of `kind` takes `given`: a text is a button's or a field's, a background and a
// font a field's only.
constexpr bool KindTakes(TkKind kind, TkGiven given) {
    return given == TkGiven::Text ? kind != TkKind::DrawingArea : kind == TkKind::Field;
}

// Whether a control may be made with the number `id` and the rectangle `rect`, whatever the
// controls made before: a number above 0 (0 stands for no control), a rectangle of a pixel or
// more each way.
constexpr bool ControlAllowed(int id, TkRect rect) {
    return id > 0 && rect.width > 0 && rect.height > 0;
}

// The two states of a control that the game changes (TkSetEnabled, TkSetVisible).
enum class TkState { Enabled, Shown };

// What the registry knows of every control.
struct RegisteredControl {
    int id = 0;
    TkKind kind = TkKind::Button;
    TkRect rect{};
    bool enabled = true;
    bool visible = true;
};

// Whether the control can take the keyboard focus now, as a dialog of the desktop decides it
// for a control with a tab stop: the drawing area never does; the others while enabled and shown.
bool TakesFocus(const RegisteredControl& c);
// Whether a player's press reaches the game: only on a button that is enabled and shown.
bool TakesPress(const RegisteredControl& c);

// Reports a call the contract does not allow, with what was asked ("TkSetFont on control 3, a
// button"); the headless toolkit sets one, the other backends ignore such a call silently.
using BreachReport = void (*)(const std::string& what);

// The half of the registry that does not depend on the backend's record: the creation order and
// where the focus goes in it.
class ControlOrder {
public:
    // The control numbers in creation order: the order Tab follows.
    const std::vector<int>& Ids() const { return ids_; }
    // The control that Tab (forward) or Shift+Tab moves the focus to from control `from`, in
    // creation order and round the window, skipping those that cannot take it now; from no
    // control (0, or a number that names none) the first or the last that can. `from` itself
    // when it alone can take it; 0 when none can.
    int NextFocus(int from, bool forward) const;

protected:
    // The control that takes the focus when `c`, which had it (`focused` is its number), has
    // just become disabled or hidden: the next one forward that can take it now, 0 when no other
    // can; 0 as well when `c` did not have the focus or can still take it.
    int FocusAfterChange(const RegisteredControl& c, int focused) const;
    void Append(const RegisteredControl* c);
    void Forget();
    // Says what `c` was given against the contract through `report`, when there is one.
    static void Breach(const RegisteredControl& c, TkGiven given, BreachReport report);

private:
    std::vector<int> ids_;
    std::vector<const RegisteredControl*> controls_;  // the same order; records in the map
};

// The controls of a backend, by number; Record derives from RegisteredControl.
template <typename Record>
class ControlRegistry : public ControlOrder {
public:
    ControlRegistry() = default;
    // The order points into the records: a copy would point into the original's.
    ControlRegistry(const ControlRegistry&) = delete;
    ControlRegistry& operator=(const ControlRegistry&) = delete;

    // Registers a new control of `kind` at `rect`, last in the creation order, and returns its
    // record to fill; nullptr, and nothing registered, when ControlAllowed refuses it or a
    // control already has the number.
    Record* Add(int id, TkKind kind, TkRect rect) {
        if (!ControlAllowed(id, rect)) return nullptr;
        auto [at, added] = records_.try_emplace(id);
        if (!added) return nullptr;
        Record& r = at->second;
        r.id = id;
        r.kind = kind;
        r.rect = rect;
        Append(&r);
        return &r;
    }
    void Clear() {
        Forget();
        records_.clear();
    }

    Record* Find(int id) {
        auto at = records_.find(id);
        return at == records_.end() ? nullptr : &at->second;
    }
    // Control `id` when it is of kind `kind`; nullptr otherwise.
    Record* FindKind(int id, TkKind kind) {
        Record* r = Find(id);
        return r && r->kind == kind ? r : nullptr;
    }
    // Control `id` when it takes `given`; nullptr when there is none, or when it is of a kind
    // that does not take it, which is then reported through `report`.
    Record* Taking(int id, TkGiven given, BreachReport report = nullptr) {
        Record* r = Find(id);
        if (!r || KindTakes(r->kind, given)) return r;
        Breach(*r, given, report);
        return nullptr;
    }

    // Enables or disables control `r` (TkState::Enabled), or shows or hides it (Shown); the
    // control that had the focus is `focused`. Returns the control that takes the focus now that
    // `r` can take it no longer (FocusAfterChange), or 0 when the focus stays where it is.
    int Set(Record& r, TkState state, bool on, int focused) {
        (state == TkState::Enabled ? r.enabled : r.visible) = on;
        return FocusAfterChange(r, focused);
    }

    // Calls f(record) for every control, in creation order.
    template <typename F>
    void ForEach(F f) {
        for (int id : Ids()) f(records_.at(id));
    }

private:
    std::map<int, Record> records_;  // a node keeps its place: ControlOrder points into it
};
