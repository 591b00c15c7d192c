// drawing_gtk.cpp: the GTK game's drawing area: an off-screen cairo picture that the passes draw
// on and that the widget shows.
#include "toolkit/gtk/toolkit_gtk.h"
#include "toolkit/pixels.h"

namespace gtk_toolkit {

namespace {

// RGB24 keeps each pixel as a native 32-bit 0x00RRGGBB; a TkBitmap's blue, green and red bytes
// are put in it by shifts, whatever the machine's byte order, and its alpha is not kept.
uint32_t* Row(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
}

// Fills the part of `r` inside the surface, between cairo's flush and its mark_dirty.
void FillSurface(cairo_surface_t* s, TkRect r, TkColor color) {
    const uint32_t px = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    FillClipped(r, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                [&](int x, int y) { Row(s, y)[x] = px; });
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer id) {
    Control* c = Find(GPOINTER_TO_INT(id));
    if (!c || !c->surface) return FALSE;
    // At a window scale above 1 the picture is magnified: nearest filtering keeps its pixels
    // sharp, and the padded edge keeps the filter from mixing in the transparent outside,
    // which showed as a grey frame round the area.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, c->surface, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, c->rect.width, c->rect.height);
    cairo_fill(cr);
    return TRUE;
}

// The drawing area `id` inside a pass; nullptr otherwise.
Control* Drawing(int id) {
    Control* c = S().controls.FindKind(id, TkKind::DrawingArea);
    return c && c->drawing ? c : nullptr;
}

}  // namespace
}  // namespace gtk_toolkit

using namespace gtk_toolkit;

bool TkCreateDrawingArea(int id, TkRect rect) {
    if (!S().fixed) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, rect.width, rect.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    FillSurface(surface, TkRect{0, 0, rect.width, rect.height}, TK_AREA_START_COLOR);
    cairo_surface_mark_dirty(surface);
    GtkWidget* area = gtk_drawing_area_new();
    Control* c = Place(id, TkKind::DrawingArea, area, rect);
    if (!c) {
        cairo_surface_destroy(surface);
        return false;
    }
    c->surface = surface;
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), GINT_TO_POINTER(id));
    // ATK tells no one of an object's first name; an empty one now makes every later name, the
    // first stage included, reach the screen reader.
    atk_object_set_name(gtk_widget_get_accessible(area), "");
    return true;
}

bool TkBeginDraw(int id) {
    Control* c = S().controls.FindKind(id, TkKind::DrawingArea);
    if (!c || c->drawing) return false;
    cairo_surface_flush(c->surface);
    c->drawing = true;
    return true;
}

void TkFillRect(int id, TkRect r, TkColor color) {
    if (Control* c = Drawing(id)) FillSurface(c->surface, r, color);
}

void TkDrawBitmap(int id, int x, int y, const TkBitmap& b) {
    Control* c = Drawing(id);
    if (!c) return;
    BlitClipped(b, x, y, c->rect.width, c->rect.height, [&](int tx, int ty, const uint8_t* p) {
        // No blending: the colour stored under a transparent pixel is what shows.
        Row(c->surface, ty)[tx] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    });
}

void TkEndDraw(int id) {
    Control* c = Drawing(id);
    if (!c) return;
    c->drawing = false;
    cairo_surface_mark_dirty(c->surface);
    gtk_widget_queue_draw(c->widget);
}
