// announce_test.cpp: what a screen reader hears of games played through the headless toolkit.
#include <gtest/gtest.h>

#include <vector>

#include "game/controls.h"
#include "test_support.h"
#include "toolkit/headless/headless.h"

namespace {

struct HeardCase {
    const char* name;
    std::vector<std::u16string> words;
    std::vector<int> presses;  // buttons, in order; letters by their character
    std::vector<std::u16string> heard;
};
void PrintTo(const HeardCase& c, std::ostream* os) { *os << c.name; }

class HeardTest : public testing::TestWithParam<HeardCase> {};

// Each played guess is one utterance: the mask after a right guess, the mask and the picture's
// state after a wrong one, the ending alone when it ends the game.
TEST_P(HeardTest, EachStepIsOneUtterance) {
    const HeardCase& c = GetParam();
    PrepareGame(c.words);
    for (int control : c.presses) Press({control});
    EXPECT_EQ(HeadlessAnnouncements(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Play, HeardTest,
    testing::Values(
        HeardCase{"RightWrongThenWin", {u"CHAT"}, {CTRL_NEW_GAME, 'A', 'Z', 'C', 'H', 'T'},
                  {u"----", u"--A-", u"--A-, " + facts::StageName(1), u"C-A-", u"CHA-",
                   expected::WON + u"CHAT"}},
        // The seventh wrong guess says only the loss, with the word.
        HeardCase{"Loss", {u"OS"}, {CTRL_NEW_GAME, 'A', 'B', 'C', 'D', 'E', 'F', 'G'},
                  {u"--", u"--, " + facts::StageName(1), u"--, " + facts::StageName(2),
                   u"--, " + facts::StageName(3), u"--, " + facts::StageName(4),
                   u"--, " + facts::StageName(5), u"--, " + facts::StageName(6),
                   expected::LOST + u"OS"}},
        HeardCase{"Stop", {u"OS"}, {CTRL_NEW_GAME, 'O', CTRL_STOP},
                  {u"--", u"O-", expected::WELCOME}},
        HeardCase{"EmptyDictionary", {}, {CTRL_NEW_GAME}, {expected::EMPTY_DICTIONARY}},
        // Presses that do nothing say nothing: a letter between games, a letter tried already.
        HeardCase{"NothingPlayed", {u"OS"}, {'A', CTRL_NEW_GAME, 'O', 'O'}, {u"--", u"O-"}}),
    [](const testing::TestParamInfo<HeardCase>& row) { return row.param.name; });

}  // namespace
