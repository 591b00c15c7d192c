// message_gtk.cpp: the GTK game's message box, and what it says where no display opened.
#include <cstdio>
#include <string>

#include "text/utf.h"
#include "toolkit/gtk/toolkit_gtk.h"

namespace gtk_toolkit {

void SayNoDisplay() {
    std::fputs("gribanol : aucun affichage n'a pu être ouvert ; le jeu a besoin d'un bureau "
               "graphique (X11 ou Wayland).\n",
               stderr);
}

}  // namespace gtk_toolkit

using namespace gtk_toolkit;

void TkMessageBox(std::u16string_view title, std::u16string_view text) {
    std::string t = ToUtf8(title), m = ToUtf8(text);
    if (!S().ready) {
        // No display to show the box on: the one place left to say it is the terminal.
        g_printerr("%s: %s\n", t.c_str(), m.c_str());
        return;
    }
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                            GTK_BUTTONS_OK, "%s", m.c_str());
    gtk_window_set_title(GTK_WINDOW(box), t.c_str());
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    while (gtk_events_pending()) gtk_main_iteration();
}
