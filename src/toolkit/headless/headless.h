// headless.h: what the in-memory toolkit lets a test see and do.
//
// The headless toolkit keeps every control as a record a test can read, keeps the drawing
// area's picture as pixels, records message boxes (each dismissed at once), and takes its events
// from a queue the test fills. When the queue is empty, waiting returns the close request.
#pragma once

#include <string>
#include <vector>

#include "toolkit/common/control_registry.h"
#include "toolkit/toolkit.h"

using HeadlessKind = TkKind;

// A control: its number, kind, rectangle, and whether it is enabled and shown (RegisteredControl),
// and what the game gave it.
struct HeadlessControl : RegisteredControl {
    std::u16string text;
    std::u16string accessibleName;  // what a screen reader calls it; empty: none set
    bool hasBackground = false;  // false: the toolkit's default background
    TkColor background{};
    int font = 0;                // 0: the default font
    std::vector<TkColor> offscreen;  // drawing areas: the off-screen picture, row by row
    std::vector<TkColor> screen;     // drawing areas: what the last ended pass put on screen
    bool drawing = false;            // inside a drawing pass
};

struct HeadlessFont {
    int id = 0;
    std::u16string face;
    int points = 0;
    int pixelHeight = 0;  // at the headless display's 96 dots per inch
};

struct HeadlessMessage {
    std::u16string title;
    std::u16string text;
    bool windowOpen;  // whether a window of the game existed while it was shown
};

struct HeadlessWindow {
    bool open = false;
    std::u16string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    bool hasBackground = false;
    TkColor background{};
};

// Forgets every control, font, message, event and injected failure, as at process start.
void HeadlessReset();

const HeadlessWindow& HeadlessMainWindow();
const HeadlessControl* HeadlessFind(int id);  // nullptr when no control has that number
const std::vector<int>& HeadlessCreationOrder();
const HeadlessFont* HeadlessFindFont(int fontId);
const std::vector<HeadlessMessage>& HeadlessMessages();
const std::vector<std::u16string>& HeadlessAnnouncements();  // what TkAnnounce said, in order
int HeadlessShutdownCount();
int HeadlessWaitCount();  // how many times the game waited for an event

// The colour a player sees at (x, y) of a drawing area.
TkColor HeadlessScreenPixel(int id, int x, int y);

// A player's press of a button: when the game takes it from the queue it reaches the game only
// if the control is then an existing, enabled and visible button, as with a real pointer.
void HeadlessPress(int id);
// A control event exactly as given, whatever the control's state.
void HeadlessPostControlEvent(int id);
void HeadlessRequestClose();

// Called with what was asked when the game makes a call the contract does not allow (a
// background or a font on a button or the drawing area, a text on the drawing area: KindTakes),
// which then changes nothing, as on every backend; by default it is said on the standard error
// stream.
void HeadlessOnContractBreach(void (*report)(const std::string& what));

// Failure injection for the tests.
void HeadlessFailInit(bool fail);  // TkInit fails, as GTK's does without a display
void HeadlessFailWindow(bool fail);
void HeadlessFailFont(bool fail);
void HeadlessFailControl(int id);
