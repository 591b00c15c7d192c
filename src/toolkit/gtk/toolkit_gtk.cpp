// toolkit_gtk.cpp: the game's toolkit over GTK 3, one fixed-size window with absolutely placed controls.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "toolkit/pixels.h"
#include "toolkit/pictures.h"
#include "toolkit/toolkit.h"
#include "text/utf.h"

extern const uint8_t GRIBANOL_ICON[];
extern const size_t GRIBANOL_ICON_SIZE;

namespace {

constexpr char NO_DISPLAY_MESSAGE[] =
    "gribanol : aucun affichage n'a pu être ouvert ; le jeu a besoin d'un bureau graphique "
    "(X11 ou Wayland).\n";

enum class Kind { Button, Field, DrawingArea };

struct Control {
    Kind kind;
    GtkWidget* widget = nullptr;
    TkRect rect{};  // its place in the client area, whatever its content asks for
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
    GtkCssProvider* windowCss = nullptr;  // the window's background colour
    GtkCssProvider* stylesheet = nullptr;  // STYLESHEET, for the whole screen
    std::map<int, Control> controls;
    std::vector<int> order;  // the controls in creation order: the order Tab follows
    TkRect client{};         // the window's client area
    std::map<int, Font> fonts;
    std::deque<TkEvent> events;
    bool waited = false;  // the game has waited for an event once
};

State& S() {
    static State state;
    return state;
}

Control* Find(int id) {
    auto it = S().controls.find(id);
    return it == S().controls.end() ? nullptr : &it->second;
}

// The client area: a GtkFixed that gives each control exactly its rectangle and asks for exactly
// the window's client size. A plain GtkFixed grows a control to what its content asks for, so a
// larger font (GDK_DPI_SCALE, the desktop's text size) would make the status line and the word
// field taller and push them over their neighbours; here text that does not fit is clipped, or
// scrolls sideways in a field.
struct ClientArea {
    GtkFixed parent;
};
struct ClientAreaClass {
    GtkFixedClass parent;
};
G_DEFINE_TYPE(ClientArea, client_area, GTK_TYPE_FIXED)

void ClientAreaWidth(GtkWidget*, int* minimum, int* natural) {
    *minimum = *natural = S().client.width;
}

void ClientAreaHeight(GtkWidget*, int* minimum, int* natural) {
    *minimum = *natural = S().client.height;
}

void ClientAreaAllocate(GtkWidget* widget, GtkAllocation* area) {
    gtk_widget_set_allocation(widget, area);
    for (auto& [id, c] : S().controls) {
        if (!gtk_widget_get_visible(c.widget)) continue;
        GtkRequisition ignored;
        gtk_widget_get_preferred_size(c.widget, &ignored, nullptr);  // GTK wants it asked first
        GtkAllocation a{area->x + c.rect.x, area->y + c.rect.y, c.rect.width, c.rect.height};
        gtk_widget_size_allocate(c.widget, &a);
    }
}

void client_area_class_init(ClientAreaClass* cls) {
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(cls);
    widget->get_preferred_width = ClientAreaWidth;
    widget->get_preferred_height = ClientAreaHeight;
    widget->size_allocate = ClientAreaAllocate;
}

void client_area_init(ClientArea*) {}

// Whether the control can take the keyboard focus now, as Windows' dialog manager decides it for
// a control with a tab stop: the drawing area never does; others while enabled and shown.
bool Focusable(const Control& c) {
    return c.kind != Kind::DrawingArea && gtk_widget_get_sensitive(c.widget) &&
           gtk_widget_get_visible(c.widget);
}

// The control that Tab (forward) or Shift+Tab moves the focus to from control `from`, in
// creation order and round the end, as on Windows; `from` itself when no other one can.
int NextFocus(int from, bool forward) {
    const std::vector<int>& order = S().order;
    const int n = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), from);
    int start = at == order.end() ? (forward ? n - 1 : 0) : static_cast<int>(at - order.begin());
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (forward ? step : -step)) % n + n) % n;
        if (Focusable(S().controls.at(order[i]))) return order[i];
    }
    return from;
}

// The number of the control that has the keyboard focus, or 0.
int FocusedControl() {
    if (!S().window) return 0;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(S().window));
    for (auto& [id, c] : S().controls)
        if (c.widget == focus) return id;
    return 0;
}

void MoveFocus(bool forward) {
    int next = NextFocus(FocusedControl(), forward);
    if (Control* c = Find(next)) gtk_widget_grab_focus(c->widget);
}

std::string Rgb(TkColor c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")";
}

// The rules every control of the game follows, whatever its colour and font; they apply to the
// controls carrying CONTROL_CLASS only, never to a message box's. The theme's minimum sizes and
// paddings would make a 30 by 30 letter button or a 20-pixel field taller than its place in the
// layout; these rules bring them down to fit. A field's sunken edge is two pixels at the top and
// left and one at the bottom and right: the default font's line is 17 pixels high and must fit
// in the 20-pixel status line. A control takes its new style at once, never through the
// theme's transitions: the masked word shows at its 24 points from its first frame, not growing
// into place, and a button enabled or disabled changes its look in the same frame. A read-only
// field shows no caret.
constexpr char CONTROL_CLASS[] = "gribanol";
constexpr char STYLESHEET[] = R"css(
.gribanol, .gribanol * {
    transition: none;
}
button.gribanol {
    min-width: 0; min-height: 0; padding: 0;
}
entry.gribanol {
    min-width: 0; min-height: 0; padding: 0 2px; border-radius: 0; caret-color: transparent;
    border-style: solid; border-width: 2px 1px 1px 2px;
    border-color: #808080 #d8d8d8 #d8d8d8 #808080;
    box-shadow: none;
}
)css";

// A provider of the widget's own, at the priority of the stylesheet, for the rules that differ
// from one control to the next.
GtkCssProvider* AddOwnProvider(GtkWidget* widget) {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return css;
}

// A field's background colour and font, the only rules that are the control's own.
void ApplyColourAndFont(Control& c) {
    if (c.kind != Kind::Field) return;
    std::string css = "entry {";
    // The game's colours are all light: on them its text is black, even in a dark theme whose
    // text is light. Without a colour of the game's, the theme's text and background stay.
    if (c.hasBackground)
        css += " background-color: " + Rgb(c.background) + "; background-image: none; color: black;";
    auto font = S().fonts.find(c.fontId);
    if (font != S().fonts.end())
        css += " font-family: \"" + font->second.family + "\"; font-size: " +
               std::to_string(font->second.points) + "pt; font-weight: normal;"
               " font-style: normal;";
    css += " }";
    if (!c.css) c.css = AddOwnProvider(c.widget);
    gtk_css_provider_load_from_data(c.css, css.c_str(), -1, nullptr);
}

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

void Queue(TkEvent e) { S().events.push_back(e); }

void OnClicked(GtkButton*, gpointer id) {
    Queue(TkEvent{TkEventKind::Control, GPOINTER_TO_INT(id)});
}

// The frame of the Windows program: caption, system menu and close box, no minimise, maximise
// or sizing, told to any window manager through the Motif hints (set once the X window exists).
void OnRealize(GtkWidget* window, gpointer) {
    GdkWindow* w = gtk_widget_get_window(window);
    gdk_window_set_decorations(w, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE |
                                                               GDK_DECOR_MENU));
    gdk_window_set_functions(w, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
}

// GTK centres the client area; the frame is what Windows centres, and a window manager adds it
// only once the window is mapped. When it says how wide the frame is, the window moves once so
// that the frame stands centred on the primary screen (at its edge if the frame is larger).
void CentreFrame(GtkWidget* window) {
    GdkWindow* w = gtk_widget_get_window(window);
    GdkDisplay* display = gdk_window_get_display(w);
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle screen, frame;
    gdk_monitor_get_geometry(monitor, &screen);
    gdk_window_get_frame_extents(w, &frame);
    gtk_window_move(GTK_WINDOW(window), screen.x + std::max(0, (screen.width - frame.width) / 2),
                    screen.y + std::max(0, (screen.height - frame.height) / 2));
}

gboolean OnProperty(GtkWidget* window, GdkEventProperty* event, gpointer) {
    if (event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        CentreFrame(window);
        g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(OnProperty), nullptr);
    }
    return FALSE;
}

// The window stays on screen until teardown; the game's loop decides what a close means.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    Queue(TkEvent{TkEventKind::Close, 0});
    return TRUE;
}

// Only Tab, Shift+Tab and Space reach GTK, and in a field Left, Right, Home and End: no Enter
// on a button, no Escape, no mnemonics, no arrow-key focus moves.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* key, gpointer) {
    const guint mods = key->state & gtk_accelerator_get_default_mod_mask();
    switch (key->keyval) {
        case GDK_KEY_Left:
        case GDK_KEY_Right:
        case GDK_KEY_Home:
        case GDK_KEY_End:
        case GDK_KEY_KP_Left:
        case GDK_KEY_KP_Right:
        case GDK_KEY_KP_Home:
        case GDK_KEY_KP_End: {
            // They move through the focused field's text, as in any read-only field, and scroll
            // a text wider than it; given to the field alone, so that at either end of the text
            // GTK does not move the focus on instead. With Shift or Ctrl they do nothing.
            Control* c = Find(FocusedControl());
            if (mods == 0 && c && c->kind == Kind::Field)
                gtk_widget_event(c->widget, reinterpret_cast<GdkEvent*>(key));
            return TRUE;
        }
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
            // The Windows program's order, not GTK's, which goes by position on the screen.
            if ((mods & ~GDK_SHIFT_MASK) == 0)
                MoveFocus(key->keyval == GDK_KEY_Tab && !(mods & GDK_SHIFT_MASK));
            return TRUE;
        case GDK_KEY_space:
            return mods != 0;
        default:
            return TRUE;
    }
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

// Animations stay off from the moment the window shows until its first frame is drawn (see
// TkOpenMainWindow); then the settings' own value (the desktop's, the user's or GTK's) is back.
gboolean RestoreAnimations(gpointer) {
    gtk_settings_reset_property(gtk_settings_get_default(), "gtk-enable-animations");
    return G_SOURCE_REMOVE;
}

gboolean OnFirstDraw(GtkWidget* window, cairo_t*, gpointer) {
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(OnFirstDraw), nullptr);
    g_idle_add_full(G_PRIORITY_LOW, RestoreAnimations, nullptr, nullptr);
    return FALSE;
}

bool Place(int id, Kind kind, GtkWidget* widget, TkRect r) {
    State& s = S();
    if (!s.fixed || s.controls.count(id)) {
        if (widget) g_object_ref_sink(widget), g_object_unref(widget);
        return false;
    }
    Control c;
    c.kind = kind;
    c.widget = widget;
    c.rect = r;
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), CONTROL_CLASS);
    gtk_widget_set_size_request(widget, r.width, r.height);
    gtk_fixed_put(GTK_FIXED(s.fixed), widget, r.x, r.y);
    s.controls[id] = c;
    s.order.push_back(id);
    gtk_widget_show(widget);
    return true;
}

}  // namespace

bool TkInit() {
    // The game draws nothing through OpenGL. Left to itself, GDK opens the display's GL driver
    // while it connects, to sort the screen's visuals for GL: on a machine without a GPU that
    // loads Mesa's software renderer and LLVM, which cost more time and memory than the rest
    // of the start-up together (about 85 ms and 57 MB under Xvfb). Told that GL is off, GDK
    // skips it; a value the user has set stays.
    g_setenv("GDK_GL", "disable", FALSE);
    S().ready = gtk_init_check(nullptr, nullptr);
    // Not even the error box could be shown: the terminal that started the game is the only
    // place left to tell the player.
    if (!S().ready) std::fputs(NO_DISPLAY_MESSAGE, stderr);
    return S().ready;
}

void TkShutdown() {
    State& s = S();
    if (!s.ready) return;
    for (auto& [id, c] : s.controls) {
        if (c.surface) cairo_surface_destroy(c.surface);
        if (c.css) g_object_unref(c.css);
    }
    s.controls.clear();
    s.order.clear();
    if (s.window) gtk_widget_destroy(s.window);
    if (s.windowCss) g_object_unref(s.windowCss);
    if (s.stylesheet) {
        gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(),
                                                     GTK_STYLE_PROVIDER(s.stylesheet));
        g_object_unref(s.stylesheet);
    }
    s.window = s.fixed = nullptr;
    s.windowCss = s.stylesheet = nullptr;
    s.waited = false;
    RestoreAnimations(nullptr);  // in case the window went before its first frame
    while (gtk_events_pending()) gtk_main_iteration();
}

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

bool TkOpenMainWindow(std::u16string_view caption, int clientWidth, int clientHeight) {
    State& s = S();
    if (!s.ready || s.window) return false;
    s.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(s.window), ToUtf8(caption).c_str());
    gtk_window_set_resizable(GTK_WINDOW(s.window), FALSE);
    gtk_window_set_position(GTK_WINDOW(s.window), GTK_WIN_POS_CENTER);
    s.windowCss = AddOwnProvider(s.window);
    s.stylesheet = gtk_css_provider_new();
    gtk_css_provider_load_from_data(s.stylesheet, STYLESHEET, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(s.stylesheet),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    s.client = TkRect{0, 0, clientWidth, clientHeight};
    s.fixed = GTK_WIDGET(g_object_new(client_area_get_type(), nullptr));
    gtk_widget_set_size_request(s.fixed, clientWidth, clientHeight);
    gtk_container_add(GTK_CONTAINER(s.window), s.fixed);
    g_signal_connect(s.window, "realize", G_CALLBACK(OnRealize), nullptr);
    gtk_widget_add_events(s.window, GDK_PROPERTY_CHANGE_MASK);
    g_signal_connect(s.window, "property-notify-event", G_CALLBACK(OnProperty), nullptr);
    g_signal_connect(s.window, "delete-event", G_CALLBACK(OnDelete), nullptr);
    g_signal_connect(s.window, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
    gtk_widget_show(s.fixed);
    // The window is shown now, before its controls, and asked of the display at once: the first
    // text a GTK program lays out starts fontconfig and Pango (12-15 ms), and the first field
    // lays out text as it is made. No event is handled before the first wait, so the controls
    // are all in place when the window is first drawn, and the client area asks for its own
    // size whatever it holds. Controls styled in a window that is already on the display would
    // get the theme's transitions from no style to theirs (a first complete frame 300 ms after
    // the start instead of 120): animations are off until that first frame.
    if (gtk_settings_get_default())
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    g_signal_connect_after(s.window, "draw", G_CALLBACK(OnFirstDraw), nullptr);
    gtk_widget_show(s.window);
    gdk_display_flush(gtk_widget_get_display(s.window));
    // The icon goes to the window manager once the window is on the display, as a change of
    // its properties: set before, it was turned into the X icon pixmap as the window showed,
    // the first drawing through the display (about 2 ms), which the window waited for.
    if (GdkPixbuf* icon = LoadPixbuf("png", GRIBANOL_ICON, GRIBANOL_ICON_SIZE)) {
        gtk_window_set_icon(GTK_WINDOW(s.window), icon);
        g_object_unref(icon);
    }
    return true;
}

bool TkCreateButton(int id, TkRect rect, std::u16string_view text) {
    if (!S().fixed) return false;
    GtkWidget* b = gtk_button_new_with_label(ToUtf8(text).c_str());
    if (!Place(id, Kind::Button, b, rect)) return false;
    g_signal_connect(b, "clicked", G_CALLBACK(OnClicked), GINT_TO_POINTER(id));
    return true;
}

bool TkCreateField(int id, TkRect rect, std::u16string_view text) {
    if (!S().fixed) return false;
    GtkWidget* e = gtk_entry_new();
    gtk_editable_set_editable(GTK_EDITABLE(e), FALSE);
    gtk_entry_set_alignment(GTK_ENTRY(e), 0.5f);
    gtk_entry_set_has_frame(GTK_ENTRY(e), TRUE);
    gtk_entry_set_width_chars(GTK_ENTRY(e), 0);
    gtk_widget_set_can_focus(e, TRUE);
    gtk_entry_set_text(GTK_ENTRY(e), ToUtf8(text).c_str());
    return Place(id, Kind::Field, e, rect);
}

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
    if (!Place(id, Kind::DrawingArea, area, rect)) {
        cairo_surface_destroy(surface);
        return false;
    }
    S().controls[id].surface = surface;
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), GINT_TO_POINTER(id));
    // ATK tells no one of an object's first name; an empty one now makes every later name, the
    // first stage included, reach the screen reader.
    atk_object_set_name(gtk_widget_get_accessible(area), "");
    return true;
}

bool TkCreateFont(int fontId, std::u16string_view face, int points) {
    if (!S().ready || points <= 0) return false;
    PangoFontDescription* desc = pango_font_description_new();
    std::string family = ToUtf8(face);
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_size(desc, points * PANGO_SCALE);
    // The font exists when fontconfig finds a face for it, the named one or its substitute.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* ctx = pango_font_map_create_context(map);
    PangoFont* font = pango_font_map_load_font(map, ctx, desc);
    bool ok = font != nullptr;
    if (font) g_object_unref(font);
    g_object_unref(ctx);
    pango_font_description_free(desc);
    if (ok) S().fonts[fontId] = Font{family, points};
    return ok;
}

void TkSetText(int id, std::u16string_view text) {
    Control* c = Find(id);
    if (!c) return;
    std::string t = ToUtf8(text);
    if (c->kind == Kind::Button) gtk_button_set_label(GTK_BUTTON(c->widget), t.c_str());
    if (c->kind == Kind::Field) gtk_entry_set_text(GTK_ENTRY(c->widget), t.c_str());
}

void TkSetEnabled(int id, bool enabled) {
    Control* c = Find(id);
    if (!c) return;
    const bool hadFocus = !enabled && FocusedControl() == id;
    gtk_widget_set_sensitive(c->widget, enabled);
    // A disabled control loses the focus, and the next Tab would start again from the first
    // control; pass it on to the next control that can take it now, as the Windows program does.
    if (hadFocus) {
        if (Control* next = Find(NextFocus(id, true))) gtk_widget_grab_focus(next->widget);
    }
}

void TkSetAccessibleName(int id, std::u16string_view name) {
    Control* c = Find(id);
    if (!c) return;
    AtkObject* accessible = gtk_widget_get_accessible(c->widget);
    const std::string text = ToUtf8(name);
    if (text == (atk_object_get_name(accessible) ? atk_object_get_name(accessible) : "")) return;
    // Setting the name sends the screen reader the name-change event; the drawing area also
    // says that what it shows has changed.
    atk_object_set_name(accessible, text.c_str());
    if (c->kind == Kind::DrawingArea) g_signal_emit_by_name(accessible, "visible-data-changed");
}

void TkSetVisible(int id, bool visible) {
    if (Control* c = Find(id)) gtk_widget_set_visible(c->widget, visible);
}

void TkSetWindowBackground(TkColor color) {
    State& s = S();
    if (!s.window) return;
    std::string css = "window { background-color: " + Rgb(color) + "; background-image: none; }";
    gtk_css_provider_load_from_data(s.windowCss, css.c_str(), -1, nullptr);
}

void TkSetBackground(int id, TkColor color) {
    Control* c = Find(id);
    if (!c || c->kind != Kind::Field) return;
    c->hasBackground = true;
    c->background = color;
    ApplyColourAndFont(*c);
}

void TkSetFont(int id, int fontId) {
    Control* c = Find(id);
    if (!c || c->kind != Kind::Field || !S().fonts.count(fontId)) return;
    c->fontId = fontId;
    ApplyColourAndFont(*c);
}

bool TkBeginDraw(int id) {
    Control* c = Find(id);
    if (!c || !c->surface || c->drawing) return false;
    cairo_surface_flush(c->surface);
    c->drawing = true;
    return true;
}

void TkFillRect(int id, TkRect r, TkColor color) {
    Control* c = Find(id);
    if (!c || !c->drawing) return;
    FillSurface(c->surface, r, color);
}

void TkDrawBitmap(int id, int x, int y, const TkBitmap& b) {
    Control* c = Find(id);
    if (!c || !c->drawing) return;
    BlitClipped(b, x, y, cairo_image_surface_get_width(c->surface),
                cairo_image_surface_get_height(c->surface),
                [&](int tx, int ty, const uint8_t* p) {
                    // No blending: the colour stored under a transparent pixel is what shows.
                    Row(c->surface, ty)[tx] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
                });
}

void TkEndDraw(int id) {
    Control* c = Find(id);
    if (!c || !c->drawing) return;
    c->drawing = false;
    cairo_surface_mark_dirty(c->surface);
    gtk_widget_queue_draw(c->widget);
}

TkEvent TkWaitEvent() {
    State& s = S();
    if (!s.window) return TkEvent{TkEventKind::Close, 0};
    if (!s.waited) {
        // GTK gives a window the focus of its first control as the window shows; this one
        // showed before its controls came in.
        s.waited = true;
        if (!gtk_window_get_focus(GTK_WINDOW(s.window)))
            gtk_widget_child_focus(s.window, GTK_DIR_TAB_FORWARD);
    }
    while (s.events.empty()) gtk_main_iteration();
    TkEvent e = s.events.front();
    s.events.pop_front();
    return e;
}
