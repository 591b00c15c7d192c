// toolkit_gtk.h: what the files of the GTK toolkit share: its state, one fixed-size window with
// absolutely placed controls, and the procedures one file gives the others.
//
// window_gtk.cpp     the window, its keys, the focus and the events
// controls_gtk.cpp   the buttons and fields, their texts, states, colours and fonts
// drawing_gtk.cpp    the drawing area and its off-screen picture
// pictures_gtk.cpp   pictures decoded by GdkPixbuf: the window's icon
// message_gtk.cpp    the message box, and what is said without a display
// accessible_gtk.cpp what a screen reader is told
#pragma once

#include <gtk/gtk.h>

#include <deque>
#include <map>
#include <string>

#include "toolkit/common/control_registry.h"
#include "toolkit/toolkit.h"

namespace gtk_toolkit {

struct Control : RegisteredControl {
    GtkWidget* widget = nullptr;
    GtkCssProvider* css = nullptr;  // this control's own colour and font, once it has either
    bool hasBackground = false;
    TkColor background{};  // used once hasBackground is set
    int fontId = -1;
    cairo_surface_t* surface = nullptr;  // a drawing area's off-screen picture
    bool drawing = false;
};

struct Font {
    std::string family;
    int points;
};

struct State {
    bool ready = false;  // GTK could open the display
    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    GtkCssProvider* windowCss = nullptr;   // the window's background colour
    GtkCssProvider* stylesheet = nullptr;  // the controls' rules, for the whole screen
    ControlRegistry<Control> controls;
    TkRect client{};  // the window's client area
    std::map<int, Font> fonts;
    std::deque<TkEvent> events;
    bool waited = false;  // the game has waited for an event once
};

State& S();
inline Control* Find(int id) { return S().controls.Find(id); }

// window_gtk.cpp
void Queue(TkEvent e);
int FocusedControl();        // the number of the control that has the keyboard focus, or 0
void FocusControl(int id);   // gives control `id` the focus; 0: nothing changes

// controls_gtk.cpp
// Puts `widget` in the client area as control `id` at `rect`, shown; nullptr, and the widget
// let go, when there is no window yet or the registry refuses the control.
Control* Place(int id, TkKind kind, GtkWidget* widget, TkRect rect);
// A provider of the widget's own, at the priority of the stylesheet, for the rules that differ
// from one control to the next (the window's background, a field's colour and font).
GtkCssProvider* AddOwnProvider(GtkWidget* widget);
std::string Rgb(TkColor c);  // a CSS colour
// The rules every control of the game follows, for the whole screen; nullptr when GTK has no
// screen to give them.
GtkCssProvider* AddStylesheet();

// pictures_gtk.cpp
void SetWindowIcon(GtkWindow* window);  // the game's icon, compiled in, decoded by GdkPixbuf

// message_gtk.cpp
void SayNoDisplay();  // on the standard error stream, the one place left to say it

}  // namespace gtk_toolkit
