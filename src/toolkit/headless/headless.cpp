// headless.cpp: an in-memory toolkit for tests and measurements; nothing reaches a screen.
#include "toolkit/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "toolkit/pictures.h"
#include "toolkit/pixels.h"

namespace {

// Implements the toolkit calls over one in-memory State: controls, fonts, messages and pixels
// become records that the Headless functions hand back to a test. Events run the other way: a test
// queues presses, raw control events and close requests, and TkWaitEvent takes them in order.
// Control creation goes through Create and needs an open window. Drawing needs TkBeginDraw first
// and reaches the readable screen only at TkEndDraw. Injected failures live in the same State, so
// HeadlessReset drops them together with the records.
struct QueuedEvent {
    TkEvent event;
    bool asPlayer;  // a press that a disabled or hidden control swallows
};

struct State {
    HeadlessWindow window;
    ControlRegistry<HeadlessControl> controls;
    std::map<int, HeadlessFont> fonts;
    std::vector<HeadlessMessage> messages;
    std::vector<std::u16string> announcements;
    std::deque<QueuedEvent> events;
    int shutdowns = 0;
    int waits = 0;
    bool failInit = false;
    bool failWindow = false;
    bool failFont = false;
    std::set<int> failControls;
};

// Held through a pointer so that HeadlessReset can swap in a fresh State; references and pointers
// taken from the old one, such as a control from HeadlessFind, dangle after that.
std::unique_ptr<State>& Current() {
    static std::unique_ptr<State> state = std::make_unique<State>();
    return state;
}

State& S() { return *Current(); }

HeadlessControl* Find(int id) { return S().controls.Find(id); }

bool Create(int id, HeadlessKind kind, TkRect rect, std::u16string_view text) {
    State& s = S();
    if (!s.window.open || s.failControls.count(id)) return false;
    HeadlessControl* c = s.controls.Add(id, kind, rect);
    if (!c) return false;
    c->text = std::u16string(text);
    if (kind == HeadlessKind::DrawingArea) {
        // The cast comes before the multiplication, so the product is not computed in int. A 20 by
        // 10 area gets 200 pixels.
        c->offscreen.assign(static_cast<size_t>(rect.width) * rect.height, TK_AREA_START_COLOR);
        // Both pictures start equal, so a pixel read before the first drawing pass gives the start
        // colour.
        c->screen = c->offscreen;
    }
    return true;
}

void SayBreach(const std::string& what) { std::fprintf(stderr, "headless: %s\n", what.c_str()); }
// Kept outside State: a reporter set by a test survives HeadlessReset.
BreachReport gBreach = SayBreach;

// The control `id` when it takes `given`; nullptr, and the breach reported, when it is a control
// of a kind that does not; nullptr when there is none.
HeadlessControl* Taking(int id, TkGiven given) { return S().controls.Taking(id, given, gBreach); }

HeadlessControl* Area(int id) { return S().controls.FindKind(id, HeadlessKind::DrawingArea); }

TkColor Pixel(const std::vector<TkColor>& pixels, const HeadlessControl* c, int x, int y) {
    // Outside the area the answer is black, which a test cannot tell from a black pixel. Inside,
    // rows follow one another: in an area 20 wide, (3, 2) is element 2 * 20 + 3 = 43.
    if (!c || x < 0 || y < 0 || x >= c->rect.width || y >= c->rect.height) return TkColor{0, 0, 0};
    return pixels[static_cast<size_t>(y) * c->rect.width + x];
}

}  // namespace

bool TkInit() {
    return !S().failInit;
}

void TkShutdown() {
    // The records stay readable for the test; only the window counts as gone.
    ++S().shutdowns;
    // From here Create refuses new controls, but TkOpenMainWindow may open a window again.
    S().window.open = false;
}

void TkMessageBox(std::u16string_view title, std::u16string_view text) {
    S().messages.push_back(
        HeadlessMessage{std::u16string(title), std::u16string(text), S().window.open});
}

bool TkOpenMainWindow(std::u16string_view caption, int clientWidth, int clientHeight) {
    State& s = S();
    if (s.failWindow || s.window.open) return false;
    s.window.open = true;
    s.window.caption = std::u16string(caption);
    s.window.clientWidth = clientWidth;
    s.window.clientHeight = clientHeight;
    return true;
}

bool TkCreateButton(int id, TkRect rect, std::u16string_view text) {
    return Create(id, HeadlessKind::Button, rect, text);
}

bool TkCreateField(int id, TkRect rect, std::u16string_view text) {
    return Create(id, HeadlessKind::Field, rect, text);
}

bool TkCreateDrawingArea(int id, TkRect rect) {
    return Create(id, HeadlessKind::DrawingArea, rect, u"");
}

bool TkCreateFont(int fontId, std::u16string_view face, int points) {
    if (S().failFont) return false;
    // A point is 1/72 inch. Multiplying first keeps the precision, and the division drops the
    // fraction: 12 points give 16 pixels, 10 give 13. A number used before has its font replaced.
    S().fonts[fontId] = HeadlessFont{fontId, std::u16string(face), points, points * 96 / 72};
    return true;
}

void TkSetText(int id, std::u16string_view text) {
    if (HeadlessControl* c = Taking(id, TkGiven::Text)) c->text = std::u16string(text);
}

void TkSetAccessibleName(int id, std::u16string_view name) {
    if (HeadlessControl* c = Find(id)) c->accessibleName = std::u16string(name);
}

void TkAnnounce(std::u16string_view text) { S().announcements.emplace_back(text); }

// No control has the keyboard focus here: nothing passes it on.
void TkSetEnabled(int id, bool enabled) {
    if (HeadlessControl* c = Find(id)) S().controls.Set(*c, TkState::Enabled, enabled, 0);
}

void TkSetVisible(int id, bool visible) {
    if (HeadlessControl* c = Find(id)) S().controls.Set(*c, TkState::Shown, visible, 0);
}

void TkSetWindowBackground(TkColor color) {
    if (!S().window.open) return;
    S().window.hasBackground = true;
    S().window.background = color;
}

void TkSetBackground(int id, TkColor color) {
    if (HeadlessControl* c = Taking(id, TkGiven::Background)) {
        c->hasBackground = true;
        c->background = color;
    }
}

void TkSetFont(int id, int fontId) {
    HeadlessControl* c = Taking(id, TkGiven::Font);
    // The font must have been created first; an unknown number leaves the control's present font.
    if (c && S().fonts.count(fontId)) c->font = fontId;
}

bool TkBeginDraw(int id) {
    HeadlessControl* c = Area(id);
    // A second begin inside a pass fails and leaves the first pass running.
    if (!c || c->drawing) return false;
    c->drawing = true;
    return true;
}

void TkFillRect(int id, TkRect r, TkColor color) {
    HeadlessControl* c = Area(id);
    if (!c || !c->drawing) return;
    // The clipping keeps the index inside the picture: a rectangle at x = -5, 10 wide, fills only
    // columns 0 to 4.
    FillClipped(r, c->rect.width, c->rect.height, [&](int x, int y) {
        c->offscreen[static_cast<size_t>(y) * c->rect.width + x] = color;
    });
}

void TkDrawBitmap(int id, int x, int y, const TkBitmap& b) {
    HeadlessControl* c = Area(id);
    if (!c || !c->drawing) return;
    BlitClipped(b, x, y, c->rect.width, c->rect.height, [&](int tx, int ty, const uint8_t* p) {
        // Blue, green, red; the alpha byte is ignored.
        c->offscreen[static_cast<size_t>(ty) * c->rect.width + tx] = TkColor{p[2], p[1], p[0]};
    });
}

void TkEndDraw(int id) {
    HeadlessControl* c = Area(id);
    if (!c || !c->drawing) return;
    c->drawing = false;
    // The off-screen picture is copied, not moved, so the next pass draws over what this one left.
    c->screen = c->offscreen;
}

TkEvent TkWaitEvent() {
    State& s = S();
    ++s.waits;
    while (!s.events.empty()) {
        QueuedEvent q = s.events.front();
        s.events.pop_front();
        if (q.asPlayer) {
            // Checked when the event is taken, not when it was queued: a press is dropped if the
            // game disabled its button in between. The loop then tries the next event within the
            // same counted wait.
            const HeadlessControl* c = Find(q.event.control);
            if (!c || !TakesPress(*c)) continue;
        }
        return q.event;
    }
    return TkEvent{TkEventKind::Close, 0};
}

void HeadlessReset() { Current() = std::make_unique<State>(); }
const HeadlessWindow& HeadlessMainWindow() { return S().window; }
const HeadlessControl* HeadlessFind(int id) { return Find(id); }
const std::vector<int>& HeadlessCreationOrder() { return S().controls.Ids(); }
const HeadlessFont* HeadlessFindFont(int fontId) {
    auto it = S().fonts.find(fontId);
    // A map's elements stay where they are as others are added, so the pointer holds until
    // HeadlessReset.
    return it == S().fonts.end() ? nullptr : &it->second;
}
const std::vector<HeadlessMessage>& HeadlessMessages() { return S().messages; }
const std::vector<std::u16string>& HeadlessAnnouncements() { return S().announcements; }
int HeadlessShutdownCount() { return S().shutdowns; }
int HeadlessWaitCount() { return S().waits; }
TkColor HeadlessScreenPixel(int id, int x, int y) {
    const HeadlessControl* c = Area(id);
    // Reads the shown picture, so drawing in an unfinished pass is not seen yet.
    return c ? Pixel(c->screen, c, x, y) : TkColor{0, 0, 0};
}
void HeadlessPress(int id) {
    S().events.push_back(QueuedEvent{TkEvent{TkEventKind::Control, id}, true});
}
void HeadlessPostControlEvent(int id) {
    S().events.push_back(QueuedEvent{TkEvent{TkEventKind::Control, id}, false});
}
void HeadlessRequestClose() {
    S().events.push_back(QueuedEvent{TkEvent{TkEventKind::Close, 0}, false});
}
void HeadlessOnContractBreach(void (*report)(const std::string& what)) { gBreach = report; }

void HeadlessFailInit(bool fail) { S().failInit = fail; }
void HeadlessFailWindow(bool fail) { S().failWindow = fail; }
void HeadlessFailFont(bool fail) { S().failFont = fail; }
// Numbers only accumulate here; HeadlessReset is what clears them.
void HeadlessFailControl(int id) { S().failControls.insert(id); }
