// controls_gtk.cpp: the GTK game's buttons and fields: made, placed, and their texts, states,
// colours and fonts; the stylesheet that brings the theme's controls to the game's sizes.
#include <string>

#include "text/utf.h"
#include "toolkit/gtk/field_insets.h"
#include "toolkit/gtk/toolkit_gtk.h"

namespace gtk_toolkit {

namespace {

// The rules every control of the game follows, whatever its colour and font; they apply to the
// controls carrying CONTROL_CLASS only, never to a message box's. The theme's minimum sizes and
// paddings would make a 30 by 30 letter button or a 20-pixel field taller than its place in the
// layout; these rules bring them down to fit, a field's border and padding those of
// field_insets.h. A control takes its new style at once, never through the theme's transitions:
// the masked word shows at its 24 points from its first frame, not growing into place, and a
// button enabled or disabled changes its look in the same frame. A read-only field shows no
// caret.
constexpr char CONTROL_CLASS[] = "gribanol";

std::string Px(int n) { return std::to_string(n) + "px"; }

std::string Stylesheet() {
    return R"css(
.gribanol, .gribanol * {
    transition: none;
}
button.gribanol {
    min-width: 0; min-height: 0; padding: 0;
}
entry.gribanol {
    min-width: 0; min-height: 0; padding: 0 )css" +
           Px(GTK_FIELD_PADDING_X) + R"css(; border-radius: 0; caret-color: transparent;
    border-style: solid; border-width: )css" +
           Px(GTK_FIELD_BORDER_TOP) + " " + Px(GTK_FIELD_BORDER_RIGHT) + " " +
           Px(GTK_FIELD_BORDER_BOTTOM) + " " + Px(GTK_FIELD_BORDER_LEFT) + R"css(;
    border-color: #808080 #d8d8d8 #d8d8d8 #808080;
    box-shadow: none;
}
)css";
}

// A field's background colour and font, the only rules that are the control's own.
void ApplyColourAndFont(Control& c) {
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

// Enables or disables, shows or hides control `id`. A control that can take the focus no longer
// loses it, and the next Tab would start again from the first control: the registry passes it on
// to the next control that can take it now, as the Windows program does.
void SetState(int id, TkState state, bool on) {
    Control* c = Find(id);
    if (!c) return;
    const int focused = FocusedControl();
    (state == TkState::Enabled ? gtk_widget_set_sensitive : gtk_widget_set_visible)(c->widget, on);
    FocusControl(S().controls.Set(*c, state, on, focused));
}

void OnClicked(GtkButton*, gpointer id) {
    Queue(TkEvent{TkEventKind::Control, GPOINTER_TO_INT(id)});
}

}  // namespace

std::string Rgb(TkColor c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")";
}

GtkCssProvider* AddOwnProvider(GtkWidget* widget) {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return css;
}

GtkCssProvider* AddStylesheet() {
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return nullptr;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, Stylesheet().c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return css;
}

Control* Place(int id, TkKind kind, GtkWidget* widget, TkRect r) {
    State& s = S();
    Control* c = s.fixed ? s.controls.Add(id, kind, r) : nullptr;
    if (!c) {
        g_object_ref_sink(widget);
        g_object_unref(widget);
        return nullptr;
    }
    c->widget = widget;
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), CONTROL_CLASS);
    gtk_widget_set_size_request(widget, r.width, r.height);
    gtk_fixed_put(GTK_FIXED(s.fixed), widget, r.x, r.y);
    gtk_widget_show(widget);
    return c;
}

}  // namespace gtk_toolkit

using namespace gtk_toolkit;

bool TkCreateButton(int id, TkRect rect, std::u16string_view text) {
    if (!S().fixed) return false;
    GtkWidget* b = gtk_button_new_with_label(ToUtf8(text).c_str());
    if (!Place(id, TkKind::Button, b, rect)) return false;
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
    return Place(id, TkKind::Field, e, rect) != nullptr;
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
    Control* c = S().controls.Taking(id, TkGiven::Text);
    if (!c) return;
    std::string t = ToUtf8(text);
    if (c->kind == TkKind::Button) gtk_button_set_label(GTK_BUTTON(c->widget), t.c_str());
    if (c->kind == TkKind::Field) gtk_entry_set_text(GTK_ENTRY(c->widget), t.c_str());
}

void TkSetEnabled(int id, bool enabled) { SetState(id, TkState::Enabled, enabled); }

void TkSetVisible(int id, bool visible) { SetState(id, TkState::Shown, visible); }

void TkSetBackground(int id, TkColor color) {
    Control* c = S().controls.Taking(id, TkGiven::Background);
    if (!c) return;
    c->hasBackground = true;
    c->background = color;
    ApplyColourAndFont(*c);
}

void TkSetFont(int id, int fontId) {
    Control* c = S().controls.Taking(id, TkGiven::Font);
    if (!c || !S().fonts.count(fontId)) return;
    c->fontId = fontId;
    ApplyColourAndFont(*c);
}
