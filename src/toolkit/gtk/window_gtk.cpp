// window_gtk.cpp: the GTK game's one window: start-up and teardown, its frame and client area,
// the keys, the keyboard focus and the events.
#include <algorithm>

#include "text/utf.h"
#include "toolkit/gtk/toolkit_gtk.h"

namespace gtk_toolkit {

State& S() {
    static State state;
    return state;
}

void Queue(TkEvent e) { S().events.push_back(e); }

int FocusedControl() {
    if (!S().window) return 0;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(S().window));
    int id = 0;
    S().controls.ForEach([&](const Control& c) {
        if (c.widget == focus) id = c.id;
    });
    return id;
}

void FocusControl(int id) {
    if (Control* c = Find(id)) gtk_widget_grab_focus(c->widget);
}

namespace {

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
    S().controls.ForEach([&](const Control& c) {
        if (!gtk_widget_get_visible(c.widget)) return;
        GtkRequisition ignored;
        gtk_widget_get_preferred_size(c.widget, &ignored, nullptr);  // GTK wants it asked first
        GtkAllocation a{area->x + c.rect.x, area->y + c.rect.y, c.rect.width, c.rect.height};
        gtk_widget_size_allocate(c.widget, &a);
    });
}

void client_area_class_init(ClientAreaClass* cls) {
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(cls);
    widget->get_preferred_width = ClientAreaWidth;
    widget->get_preferred_height = ClientAreaHeight;
    widget->size_allocate = ClientAreaAllocate;
}

void client_area_init(ClientArea*) {}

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
            Control* c = S().controls.FindKind(FocusedControl(), TkKind::Field);
            if (mods == 0 && c) gtk_widget_event(c->widget, reinterpret_cast<GdkEvent*>(key));
            return TRUE;
        }
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
            // The Windows program's order (the registry's), not GTK's, which goes by position on
            // the screen.
            if ((mods & ~GDK_SHIFT_MASK) == 0) {
                const bool forward = key->keyval == GDK_KEY_Tab && !(mods & GDK_SHIFT_MASK);
                FocusControl(S().controls.NextFocus(FocusedControl(), forward));
            }
            return TRUE;
        case GDK_KEY_space:
            return mods != 0;
        default:
            return TRUE;
    }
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

}  // namespace
}  // namespace gtk_toolkit

using namespace gtk_toolkit;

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
    if (!S().ready) SayNoDisplay();
    return S().ready;
}

void TkShutdown() {
    State& s = S();
    if (!s.ready) return;
    s.controls.ForEach([](Control& c) {
        if (c.surface) cairo_surface_destroy(c.surface);
        if (c.css) g_object_unref(c.css);
    });
    s.controls.Clear();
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

bool TkOpenMainWindow(std::u16string_view caption, int clientWidth, int clientHeight) {
    State& s = S();
    if (!s.ready || s.window) return false;
    s.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(s.window), ToUtf8(caption).c_str());
    gtk_window_set_resizable(GTK_WINDOW(s.window), FALSE);
    gtk_window_set_position(GTK_WINDOW(s.window), GTK_WIN_POS_CENTER);
    s.windowCss = AddOwnProvider(s.window);
    s.stylesheet = AddStylesheet();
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
    SetWindowIcon(GTK_WINDOW(s.window));
    return true;
}

void TkSetWindowBackground(TkColor color) {
    State& s = S();
    if (!s.window) return;
    std::string css = "window { background-color: " + Rgb(color) + "; background-image: none; }";
    gtk_css_provider_load_from_data(s.windowCss, css.c_str(), -1, nullptr);
}

TkEvent TkWaitEvent() {
    State& s = S();
    if (!s.window) return TkEvent{TkEventKind::Close, 0};
    if (!s.waited) {
        // GTK gives a window the focus of its first control as the window shows; this one
        // showed before its controls came in: the first in the Tab order takes it now.
        s.waited = true;
        if (!gtk_window_get_focus(GTK_WINDOW(s.window))) FocusControl(s.controls.NextFocus(0, true));
    }
    for (;;) {
        while (s.events.empty()) gtk_main_iteration();
        TkEvent e = s.events.front();
        s.events.pop_front();
        // A press queued behind another may find its button disabled by then.
        const Control* c = e.kind == TkEventKind::Control ? Find(e.control) : nullptr;
        if (e.kind == TkEventKind::Close || (c && TakesPress(*c))) return e;
    }
}
