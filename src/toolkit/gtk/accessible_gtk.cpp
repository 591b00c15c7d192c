// accessible_gtk.cpp: what the GTK game tells a screen reader: its controls' names, and what
// it announces.
//
// A screen reader leaves unsaid the changes of a control that does not have the focus (the
// masked word, the picture's name), so the game announces them, in one of two ways, never both
// (a screen reader that heard both would say the text twice):
// - ATK's announcement signal (AT-SPI's "Announcement" event), which today's screen readers
//   speak at once: Orca 48, of ATK 2.56's day. Used from ATK 2.50 on, the release that gave
//   announcements a politeness and whose generation of screen readers speaks them.
// - Under an older ATK, whose screen readers (Orca 43, with ATK 2.46) do not listen to
//   announcements: a new description of the control that has the focus, which they do say at
//   once, word for word. It is set and at once put back, so the control is described as before.
#include <gtk/gtk.h>

#include <deque>
#include <string>

#include "text/utf.h"
#include "toolkit/gtk/toolkit_gtk.h"

namespace {

// The window the player is in: the active one, else the first that has a focused control.
GtkWindow* PlayersWindow() {
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        GtkWindow* window = GTK_WINDOW(w->data);
        if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
        if (gtk_window_is_active(window)) {
            found = window;
            break;
        }
        if (!found && gtk_window_get_focus(window)) found = window;
    }
    g_list_free(windows);
    return found;
}

// Whether the running ATK is of the screen readers that speak announcements: ATK 2.50 and later,
// told by the signal that release added (announcements with a politeness).
bool SpokenAnnouncements() {
    static const bool spoken = g_signal_lookup("notification", ATK_TYPE_OBJECT) != 0;
    return spoken;
}

void Say(const std::string& said) {
    GtkWindow* window = PlayersWindow();
    if (!window) return;
    GtkWidget* focus = gtk_window_get_focus(window);
    AtkObject* accessible = gtk_widget_get_accessible(focus ? focus : GTK_WIDGET(window));
    if (!accessible) return;
    if (SpokenAnnouncements()) {
        g_signal_emit_by_name(accessible, "announcement", said.c_str());
        return;
    }
    const gchar* current = atk_object_get_description(accessible);
    const std::string before = current ? current : "";
    // ATK tells nobody of a control's first description: give it an empty one first.
    if (!current) atk_object_set_description(accessible, "");
    atk_object_set_description(accessible, said.c_str());
    atk_object_set_description(accessible, before.c_str());
}

std::deque<std::string>& Waiting() {
    static std::deque<std::string> waiting;
    return waiting;
}

gboolean SayWaiting(gpointer) {
    // Each one in order; another may be queued while one is said.
    while (!Waiting().empty()) {
        const std::string said = std::move(Waiting().front());
        Waiting().pop_front();
        Say(said);
    }
    return G_SOURCE_REMOVE;
}

}  // namespace

void TkSetAccessibleName(int id, std::u16string_view name) {
    gtk_toolkit::Control* c = gtk_toolkit::Find(id);
    if (!c) return;
    AtkObject* accessible = gtk_widget_get_accessible(c->widget);
    const std::string text = ToUtf8(name);
    if (text == (atk_object_get_name(accessible) ? atk_object_get_name(accessible) : "")) return;
    // Setting the name sends the screen reader the name-change event; the drawing area also
    // says that what it shows has changed.
    atk_object_set_name(accessible, text.c_str());
    if (c->kind == TkKind::DrawingArea) g_signal_emit_by_name(accessible, "visible-data-changed");
}

void TkAnnounce(std::u16string_view text) {
    if (text.empty()) return;
    // After GTK's own idle work, the focus events among it.
    if (Waiting().empty()) g_idle_add_full(G_PRIORITY_LOW, SayWaiting, nullptr, nullptr);
    Waiting().push_back(ToUtf8(text));
}
