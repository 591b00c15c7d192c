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

struct ControlRow {
    int id;
    HeadlessKind kind;
    TkRect rect;
    std::u16string text;
    bool enabled;
    bool visible;
    std::u16string name = u"";  // the accessible name the game gives it; buttons have their text
};

std::vector<ControlRow> ExpectedControls() {
    std::vector<ControlRow> rows = {
        {2, HeadlessKind::Button, {1, 1, 300, 30}, u"Nouvelle partie", true, true},
        {3, HeadlessKind::Button, {301, 1, 90, 30}, u"Stop", false, true},
        {4, HeadlessKind::Field, {1, 93, 390, 20}, u"Bienvenue sur le Gribanol X) !", true, true,
         u"Message"},
    };
    const int xs[13] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
    for (int c = 'A'; c <= 'Z'; ++c) {
        int i = c - 'A';
        rows.push_back({c, HeadlessKind::Button, {xs[i % 13], i < 13 ? 31 : 62, 30, 30},
                        std::u16string(1, static_cast<char16_t>(c)), true, true});
    }
    rows.push_back({6, HeadlessKind::DrawingArea, {1, 114, 159, 128}, u"", true, true});
    rows.push_back({5, HeadlessKind::Field, {162, 160, 228, 40}, u"", true, false, u"Mot à deviner"});
    return rows;
}

TEST(MainWindowTest, WindowAndControlTable) {
    PrepareGame({u"MOT"});
    const HeadlessWindow& w = HeadlessMainWindow();
    EXPECT_EQ(w.caption, u"TORVANEX - LE GRIBANOL ! v1");
    EXPECT_EQ(w.clientWidth, 392);
    EXPECT_EQ(w.clientHeight, 245);
    ASSERT_TRUE(w.hasBackground);
    EXPECT_EQ(w.background, (TkColor{255, 255, 255}));

    std::vector<int> order;
    for (const ControlRow& row : ExpectedControls()) {
        order.push_back(row.id);
        const HeadlessControl* c = HeadlessFind(row.id);
        ASSERT_NE(c, nullptr) << row.id;
        EXPECT_EQ(c->kind, row.kind) << row.id;
        EXPECT_EQ(c->rect.x, row.rect.x) << row.id;
        EXPECT_EQ(c->rect.y, row.rect.y) << row.id;
        EXPECT_EQ(c->rect.width, row.rect.width) << row.id;
        EXPECT_EQ(c->rect.height, row.rect.height) << row.id;
        EXPECT_EQ(c->text, row.text) << row.id;
        EXPECT_EQ(c->enabled, row.enabled) << row.id;
        EXPECT_EQ(c->visible, row.visible) << row.id;
        EXPECT_EQ(c->accessibleName, row.name) << row.id;
    }
    // Created in this order, and nothing else.
    EXPECT_EQ(HeadlessCreationOrder(), order);
    // The fields start on the toolkit's default background.
    EXPECT_FALSE(FieldBackground(CTRL_STATUS).has_value());
    EXPECT_FALSE(FieldBackground(CTRL_MASK).has_value());
    EXPECT_TRUE(GallowsAll(TkColor{255, 255, 255}));
}

TEST(MainWindowTest, EdgesOfTheLayout) {
    PrepareGame({u"MOT"});
    auto right = [](int id) { return HeadlessFind(id)->rect.x + HeadlessFind(id)->rect.width; };
    auto bottom = [](int id) { return HeadlessFind(id)->rect.y + HeadlessFind(id)->rect.height; };
    EXPECT_EQ(right('M'), 390);
    EXPECT_EQ(right('Z'), 390);
    EXPECT_EQ(right(CTRL_STATUS), 391);
    EXPECT_EQ(bottom(CTRL_GALLOWS), 242);
    EXPECT_LT(right(CTRL_GALLOWS), HeadlessFind(CTRL_MASK)->rect.x);  // no overlap
}

TEST(MainWindowTest, MaskFieldUsesArial24) {
    PrepareGame({u"MOT"});
    const HeadlessControl* mask = HeadlessFind(CTRL_MASK);
    ASSERT_EQ(mask->font, FONT_MASK);
    const HeadlessFont* font = HeadlessFindFont(FONT_MASK);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face, u"Arial");
    EXPECT_EQ(font->points, 24);
    EXPECT_EQ(font->pixelHeight, 32);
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
    TkSetText(CTRL_NEW_GAME, u"Nouvelle partie");
    EXPECT_TRUE(HeadlessFind(CTRL_STATUS)->hasBackground);
}

TEST(MainWindowTest, WithoutTheFontTheWordStillShows) {
    HeadlessReset();
    HeadlessFailFont(true);
    ResetGameState();
    FeedWords(gGame.words, {u"CHAT"});
    ASSERT_TRUE(CreateMainWindow());
    EXPECT_EQ(HeadlessFind(CTRL_MASK)->font, 0);
    Press({CTRL_NEW_GAME, 'A'});
    EXPECT_TRUE(ControlVisible(CTRL_MASK));
    EXPECT_EQ(ControlText(CTRL_MASK), u"--A-");
}

TEST(MainWindowTest, WindowThatCannotOpenCreatesNothing) {
    HeadlessReset();
    HeadlessFailWindow(true);
    gGame = GameState{};
    HeadlessPress(CTRL_NEW_GAME);
    RunMainWindow();
    EXPECT_TRUE(HeadlessCreationOrder().empty());
    EXPECT_EQ(HeadlessWaitCount(), 0);
}

TEST(MainWindowTest, AMissingControlDoesNotStopTheGame) {
    HeadlessReset();
    HeadlessFailControl('E');
    gGame = GameState{};
    gGame.gameOver = 1;
    FeedWords(gGame.words, {u"ABBA"});
    ASSERT_TRUE(CreateMainWindow());
    EXPECT_EQ(HeadlessFind('E'), nullptr);
    Press({CTRL_NEW_GAME});
    PressLetters(u"EBA");  // E cannot be pressed: there is no such button
    EXPECT_EQ(ControlText(CTRL_STATUS), u"BRAVO ! mot : ABBA");
}

}  // namespace
