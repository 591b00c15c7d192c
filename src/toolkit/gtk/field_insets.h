// field_insets.h: how far a GTK field of the game keeps its text from its edges: the sunken
// border and the padding its stylesheet gives it (controls_gtk.cpp). gribanol-dico takes the
// room the masked-word field leaves to its text from here, and the GTK end-to-end tests their
// view of a field's inside. No GTK header: the checker includes it on every platform.
#pragma once

// The sunken border: two pixels at the top and left, one at the bottom and right. The default
// font's line is 17 pixels high and must fit in the 20-pixel status line.
inline constexpr int GTK_FIELD_BORDER_TOP = 2;
inline constexpr int GTK_FIELD_BORDER_RIGHT = 1;
inline constexpr int GTK_FIELD_BORDER_BOTTOM = 1;
inline constexpr int GTK_FIELD_BORDER_LEFT = 2;
// The padding on either side of the text, inside the border; none above or below.
inline constexpr int GTK_FIELD_PADDING_X = 2;

// The width a GTK field `width` pixels wide leaves to its text.
constexpr int GtkFieldTextRoom(int width) {
    return width - GTK_FIELD_BORDER_LEFT - GTK_FIELD_BORDER_RIGHT - 2 * GTK_FIELD_PADDING_X;
}
