// pictures_gtk.cpp: pictures the GTK game decodes with GdkPixbuf: its window's icon, a PNG
// compiled into the program (icon_data.cpp, which CMake writes from gribanol-48.png).
#include "toolkit/gtk/toolkit_gtk.h"

extern const uint8_t GRIBANOL_ICON[];
extern const size_t GRIBANOL_ICON_SIZE;

namespace gtk_toolkit {

namespace {

// Decodes a picture file held in memory (`type` a loader's name, or nullptr to let GdkPixbuf
// guess); nullptr when it cannot.
GdkPixbuf* LoadPixbuf(const char* type, const uint8_t* data, size_t size) {
    GdkPixbufLoader* loader = type ? gdk_pixbuf_loader_new_with_type(type, nullptr)
                                   : gdk_pixbuf_loader_new();
    if (!loader) return nullptr;
    gboolean ok = gdk_pixbuf_loader_write(loader, data, size, nullptr);
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf) g_object_ref(pixbuf);
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace

void SetWindowIcon(GtkWindow* window) {
    if (GdkPixbuf* icon = LoadPixbuf("png", GRIBANOL_ICON, GRIBANOL_ICON_SIZE)) {
        gtk_window_set_icon(window, icon);
        g_object_unref(icon);
    }
}

}  // namespace gtk_toolkit
