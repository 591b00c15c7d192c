// drawing_web.cpp: the page's drawing area: an off-screen picture of RGBA pixels that the passes
// draw on, put on its canvas when a pass ends.
#include "toolkit/pixels.h"
#include "toolkit/web/toolkit_web.h"

using namespace web_toolkit;

namespace {

// The drawing area `id` inside a pass; nullptr otherwise.
Control* Drawing(int id) {
    Control* c = S().controls.FindKind(id, TkKind::DrawingArea);
    return c && c->drawing ? c : nullptr;
}

}  // namespace

bool TkCreateDrawingArea(int id, TkRect rect) {
    Control* c = Create(TkKind::DrawingArea, id, rect, u"");
    if (c) c->picture.assign(static_cast<size_t>(rect.width) * rect.height * 4, 255);
    return c != nullptr;
}

bool TkBeginDraw(int id) {
    Control* c = S().controls.FindKind(id, TkKind::DrawingArea);
    if (!c || c->drawing) return false;
    c->drawing = true;
    return true;
}

void TkFillRect(int id, TkRect r, TkColor color) {
    Control* c = Drawing(id);
    if (!c) return;
    FillClipped(r, c->rect.width, c->rect.height, [&](int x, int y) {
        uint8_t* p = &c->picture[(static_cast<size_t>(y) * c->rect.width + x) * 4];
        p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 255;
    });
}

void TkDrawBitmap(int id, int x, int y, const TkBitmap& b) {
    Control* c = Drawing(id);
    if (!c) return;
    BlitClipped(b, x, y, c->rect.width, c->rect.height, [&](int tx, int ty, const uint8_t* from) {
        uint8_t* to = &c->picture[(static_cast<size_t>(ty) * c->rect.width + tx) * 4];
        // No blending: the colour stored under a transparent pixel is what shows.
        to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = 255;
    });
}

void TkEndDraw(int id) {
    Control* c = Drawing(id);
    if (!c) return;
    c->drawing = false;
    GbShowPicture(id, c->picture.data(), c->rect.width, c->rect.height);
}
