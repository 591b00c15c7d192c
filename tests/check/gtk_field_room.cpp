// gtk_field_room.cpp: the width of text the GTK game's masked-word field shows, as GTK lays it
// out: the game's own window (CreateMainWindow) on the game's toolkit, the field shown, and the
// text area of its entry printed in pixels; then, for each word of the list given, read as the
// game reads it, the word and the widths GTK lays out in the field for it revealed and all hidden.
// field_room_test.py compares them with gribanol-dico's verdicts.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "game/controls.h"
#include "game/rules.h"
#include "game/game_state.h"
#include "window/main_window.h"
#include "probe_words.h"
#include "toolkit/toolkit.h"

namespace {

// The field at the masked word's place among the client area's children.
GtkWidget* FindMaskEntry(GtkWidget* widget) {
    if (GTK_IS_ENTRY(widget) && gtk_widget_get_visible(widget)) {
        GtkAllocation a;
        gtk_widget_get_allocation(widget, &a);
        if (a.width == MASK_FIELD_WIDTH && a.height == MASK_FIELD_HEIGHT) return widget;
    }
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next) found = FindMaskEntry(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

}  // namespace

int LaidOut(GtkWidget* entry, const std::string& text) {
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
    PangoRectangle logical;
    pango_layout_get_pixel_extents(gtk_entry_get_layout(GTK_ENTRY(entry)), nullptr, &logical);
    return logical.width;
}

int main(int argc, char** argv) {
    if (!TkInit()) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    if (!CreateMainWindow()) return 2;
    TkSetVisible(CTRL_MASK, true);
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* window = toplevels ? GTK_WIDGET(toplevels->data) : nullptr;
    g_list_free(toplevels);
    if (!window) return 2;
    gtk_widget_show(window);
    GtkWidget* entry = nullptr;
    for (int i = 0; i < 500 && !entry; ++i) {
        while (gtk_events_pending()) gtk_main_iteration();
        entry = FindMaskEntry(window);
        if (!entry) g_usleep(10000);
    }
    if (!entry) {
        std::fprintf(stderr, "the masked-word field was never laid out\n");
        return 2;
    }
    GdkRectangle text;
    gtk_entry_get_text_area(GTK_ENTRY(entry), &text);
    std::printf("%d\n", text.width);
    ForEachWord(argc > 1 ? argv[1] : nullptr, [&](const std::u16string& word) {
        const std::string utf8 = ToUtf8(word);
        const int revealed = LaidOut(entry, utf8);
        const int hidden = LaidOut(entry, std::string(word.size(), static_cast<char>(MASK_CHAR)));
        std::printf("%s %d %d\n", utf8.c_str(), revealed, hidden);
    });
    TkShutdown();
    return 0;
}
