// accessible_gtk.cpp: what the GTK game says to a screen reader besides its controls' names.
//
// ATK 2.46 has no announcement of its own, and a screen reader leaves unsaid the changes of a
// control that does not have the focus (the masked word, the picture's name). What it does say
// at once, word for word, is a new description of the control that has the focus. So an
// announcement is that control's description, set and at once put back: the screen reader
// gets the text with the change event, and the control is described as before.
#include <gtk/gtk.h>

#include <deque>
#include <string>

#include "text/utf.h"
#include "toolkit/toolkit.h"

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

void Say(const std::string& said) {
    GtkWindow* window = PlayersWindow();
    if (!window) return;
    GtkWidget* focus = gtk_window_get_focus(window);
    AtkObject* accessible = gtk_widget_get_accessible(focus ? focus : GTK_WIDGET(window));
    if (!accessible) return;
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

void TkAnnounce(std::u16string_view text) {
    if (text.empty()) return;
    // After GTK's own idle work, the focus events among it.
    if (Waiting().empty()) g_idle_add_full(G_PRIORITY_LOW, SayWaiting, nullptr, nullptr);
    Waiting().push_back(ToUtf8(text));
}
