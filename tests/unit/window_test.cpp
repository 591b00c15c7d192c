// window_test.cpp: the main window and its controls as the player first sees them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "game/controls.h"
#include "game/game_state.h"
#include "window/main_window.h"
#include "app/startup.h"
#include "play/play.h"
#include "test_support.h"
#include "toolkit/headless/headless.h"

namespace {

// Checks the main window that the headless toolkit records against the game's facts, then how it
// behaves when the toolkit refuses a call or cannot supply a font, a window or a control. KindOf
// turns a fact's kind into the toolkit's enum; an unknown kind records a failure and is treated as
// the drawing area, so the test goes on. The tests share the toolkit's state and gGame, so each
// starts by rebuilding both. PrepareGame does this for the ordinary cases, while the failure cases
// reset the toolkit, set the failure and only then create the window.
HeadlessKind KindOf(const facts::Control& c) {
    if (c.kind == "button") return HeadlessKind::Button;
    if (c.kind == "field") return HeadlessKind::Field;
    EXPECT_EQ(c.kind, "area") << c.key;
    return HeadlessKind::DrawingArea;
}

TEST(MainWindowTest, WindowAndControlTable) {
    PrepareGame({u"MOT"});
    const HeadlessWindow& w = HeadlessMainWindow();
    EXPECT_EQ(w.caption, expected::CAPTION);
    const std::vector<int> client = facts::Numbers("window.client", 2);
    EXPECT_EQ(w.clientWidth, client[0]);
    EXPECT_EQ(w.clientHeight, client[1]);
    ASSERT_TRUE(w.hasBackground);
    EXPECT_EQ(w.background, expected::WHITE);

    // Gathers the numbers in row order, so the comparison after the loop catches an extra control
    // or a swapped pair, which looking up each row cannot.
    std::vector<int> order;
    for (const facts::Control& row : facts::Controls()) {
        order.push_back(row.number);
        const HeadlessControl* c = HeadlessFind(row.number);
        // A null pointer would be dereferenced just below, so a missing control ends the whole
        // test here, not just its row.
        ASSERT_NE(c, nullptr) << row.key;
        EXPECT_EQ(c->kind, KindOf(row)) << row.key;
        EXPECT_EQ(c->rect.x, row.x) << row.key;
        EXPECT_EQ(c->rect.y, row.y) << row.key;
        EXPECT_EQ(c->rect.width, row.width) << row.key;
        EXPECT_EQ(c->rect.height, row.height) << row.key;
        EXPECT_EQ(c->text, row.text) << row.key;
        EXPECT_EQ(c->enabled, row.enabled) << row.key;
        EXPECT_EQ(c->visible, row.visible) << row.key;
        EXPECT_EQ(c->accessibleName, row.name) << row.key;
    }
    // Created in this order, and nothing else.
    EXPECT_EQ(HeadlessCreationOrder(), order);
    // The fields start on the toolkit's default background.
    EXPECT_FALSE(FieldBackground(CTRL_STATUS).has_value());
    EXPECT_FALSE(FieldBackground(CTRL_MASK).has_value());
    EXPECT_TRUE(GallowsAll(expected::WHITE));
}

TEST(MainWindowTest, EdgesOfTheLayout) {
    PrepareGame({u"MOT"});
    // Letter buttons use their character code as control number. The edge is x + width, the first
    // column past the control, and the control must exist since the lookup is not checked.
    auto right = [](int id) { return HeadlessFind(id)->rect.x + HeadlessFind(id)->rect.width; };
    auto bottom = [](int id) { return HeadlessFind(id)->rect.y + HeadlessFind(id)->rect.height; };
    EXPECT_EQ(right('M'), 390);
    EXPECT_EQ(right('Z'), 390);
    EXPECT_EQ(right(CTRL_STATUS), 391);
    EXPECT_EQ(bottom(CTRL_GALLOWS), 242);
    // As the right edge is exclusive, the strict comparison leaves at least one free column
    // between the two.
    EXPECT_LT(right(CTRL_GALLOWS), HeadlessFind(CTRL_MASK)->rect.x);  // no overlap
}

TEST(MainWindowTest, MaskFieldUsesArial24) {
    PrepareGame({u"MOT"});
    const HeadlessControl* mask = HeadlessFind(CTRL_MASK);
    ASSERT_EQ(mask->font, facts::Number("font.mask.number"));
    const HeadlessFont* font = HeadlessFindFont(mask->font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face, facts::Text("font.mask.face"));
    // For 24 points the height expected below is 24 * 96 / 72 = 32 pixels. The multiplication
    // comes first because 96 / 72 alone is 1 in integers.
    EXPECT_EQ(font->points, facts::Number("font.mask.points"));
    // The headless display has 96 dots per inch.
    EXPECT_EQ(font->pixelHeight, facts::Number("font.mask.points") * 96 / 72);
    // Every other control keeps the default font.
    for (int id : HeadlessCreationOrder()) {
        if (id != CTRL_MASK) {
            EXPECT_EQ(HeadlessFind(id)->font, 0) << id;
        }
    }
}

// The headless toolkit is as strict as the strictest backend: a background or a font on a button
// or the drawing area, or a text on the drawing area, fails the test and changes nothing.
TEST(MainWindowTest, ACallTheContractDoesNotAllowFailsTheTest) {
    PrepareGame({u"CHAT"});
    // The macro passes only if the call records one non-fatal failure containing this text, so a
    // silently accepted call fails the test.
    EXPECT_NONFATAL_FAILURE(TkSetBackground(CTRL_NEW_GAME, TkColor{255, 0, 0}),
                            "TkSetBackground on control 2, a button");
    EXPECT_NONFATAL_FAILURE(TkSetBackground(CTRL_GALLOWS, TkColor{255, 0, 0}),
                            "TkSetBackground on control 6, the drawing area");
    EXPECT_NONFATAL_FAILURE(TkSetFont(CTRL_STOP, FONT_MASK), "TkSetFont on control 3, a button");
    EXPECT_NONFATAL_FAILURE(TkSetText(CTRL_GALLOWS, u"Potence"), "TkSetText on control 6");
    EXPECT_FALSE(HeadlessFind(CTRL_NEW_GAME)->hasBackground);
    EXPECT_FALSE(HeadlessFind(CTRL_GALLOWS)->hasBackground);
    EXPECT_EQ(HeadlessFind(CTRL_STOP)->font, 0);
    EXPECT_EQ(HeadlessFind(CTRL_GALLOWS)->text, u"");
    // What the contract allows passes.
    TkSetBackground(CTRL_STATUS, TkColor{0, 255, 0});
    // No expectation is needed for acceptance: a refusal would itself record a failure, and no
    // macro catches it here.
    TkSetText(CTRL_NEW_GAME, u"Nouvelle partie");
    EXPECT_TRUE(HeadlessFind(CTRL_STATUS)->hasBackground);
}

TEST(MainWindowTest, WithoutTheFontTheWordStillShows) {
    HeadlessReset();
    // Must come before CreateMainWindow, which is why PrepareGame, which creates the window
    // itself, is not used.
    HeadlessFailFont(true);
    ResetGameState();
    FeedWords(gGame.words, {u"CHAT"});
    ASSERT_TRUE(CreateMainWindow());
    EXPECT_EQ(HeadlessFind(CTRL_MASK)->font, 0);
    Press({CTRL_NEW_GAME, 'A'});
    EXPECT_TRUE(ControlVisible(CTRL_MASK));
    // A is the third letter of CHAT, so only that place is uncovered.
    EXPECT_EQ(ControlText(CTRL_MASK), u"--A-");
}

TEST(MainWindowTest, WindowThatCannotOpenCreatesNothing) {
    HeadlessReset();
    HeadlessFailWindow(true);
    gGame = GameState{};
    HeadlessPress(CTRL_NEW_GAME);
    RunMainWindow();
    EXPECT_TRUE(HeadlessCreationOrder().empty());
    // Zero waits show that RunMainWindow returned without waiting for events, although a press was
    // made beforehand.
    EXPECT_EQ(HeadlessWaitCount(), 0);
}

TEST(MainWindowTest, AMissingControlDoesNotStopTheGame) {
    HeadlessReset();
    HeadlessFailControl('E');
    gGame = GameState{};
    gGame.gameOver = 1;
    // ABBA needs only A and B, so the game can still be won without the E button: B uncovers the
    // middle pair and A the outer one.
    FeedWords(gGame.words, {u"ABBA"});
    ASSERT_TRUE(CreateMainWindow());
    EXPECT_EQ(HeadlessFind('E'), nullptr);
    Press({CTRL_NEW_GAME});
    PressLetters(u"EBA");  // E cannot be pressed: there is no such button
    EXPECT_EQ(ControlText(CTRL_STATUS), expected::WON + u"ABBA");
}

}  // namespace
