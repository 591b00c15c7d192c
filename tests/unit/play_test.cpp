// play_test.cpp: games played through the headless toolkit, as a player sees them.
#include <gtest/gtest.h>

#include "game/controls.h"
#include "game/game_state.h"
#include "test_support.h"
#include "toolkit/headless/headless.h"

namespace {

using expected::CHOOSE;
using expected::GREEN;
using expected::LOST;
using expected::RED;
using expected::WELCOME;
using expected::WHITE;
using expected::WON;

// What the player sees between games.
void ExpectIdle(const std::u16string& status) {
    EXPECT_EQ(gGame.gameOver, 1);
    EXPECT_EQ(ControlText(CTRL_STATUS), status);
    EXPECT_TRUE(ControlEnabled(CTRL_NEW_GAME));
    EXPECT_FALSE(ControlEnabled(CTRL_STOP));
    EXPECT_FALSE(ControlVisible(CTRL_MASK));
    for (int c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(ControlEnabled(c)) << char(c);
    EXPECT_TRUE(gGame.targetWord.empty());
    EXPECT_TRUE(gGame.maskedWord.empty());
    EXPECT_EQ(gGame.triedLetters, 0u);
    EXPECT_EQ(gGame.wrongGuesses, 0);
}

// What the player sees during a game, with these letters tried.
void ExpectPlaying(const std::u16string& mask, const std::u16string& tried) {
    EXPECT_EQ(gGame.gameOver, 0);
    EXPECT_EQ(ControlText(CTRL_STATUS), CHOOSE);
    EXPECT_EQ(FieldBackground(CTRL_STATUS), WHITE);
    EXPECT_FALSE(ControlEnabled(CTRL_NEW_GAME));
    EXPECT_TRUE(ControlEnabled(CTRL_STOP));
    EXPECT_TRUE(ControlVisible(CTRL_MASK));
    EXPECT_EQ(ControlText(CTRL_MASK), mask);
    for (int c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(ControlEnabled(c), tried.find(static_cast<char16_t>(c)) == std::u16string::npos) << char(c);
}

TEST(PlayTest, NewGameShowsOneDashPerCharacter) {
    PrepareGame({u"PORTE-CLE"});
    Press({CTRL_NEW_GAME});
    ExpectPlaying(u"---------", u"");
    EXPECT_EQ(gGame.targetWord.view(), u"PORTE-CLE");
    EXPECT_TRUE(GallowsAll(WHITE));
}

// Games that end won: only a right guess completes the word, the status line turns green with
// the word, and whatever picture the wrong guesses left stays on the drawing area.
struct WonCase {
    const char* name;
    std::u16string word;
    std::u16string before;  // letters pressed before the last one
    std::u16string maskBefore;
    std::u16string last;
    int wrong;  // wrong guesses among them: the picture that stays (0: the area stays white)
};
void PrintTo(const WonCase& c, std::ostream* os) { *os << c.name; }

class WonGameTest : public testing::TestWithParam<WonCase> {};

TEST_P(WonGameTest, LastRightGuessWins) {
    const WonCase& c = GetParam();
    PrepareGame({c.word});
    Press({CTRL_NEW_GAME});
    PressLetters(c.before);
    ExpectPlaying(c.maskBefore, c.before);
    EXPECT_EQ(gGame.wrongGuesses, c.wrong);
    PressLetters(c.last);
    ExpectIdle(WON + c.word);
    EXPECT_EQ(gGame.statusText, WON + c.word);
    EXPECT_EQ(FieldBackground(CTRL_STATUS), GREEN);
    EXPECT_TRUE(GallowsAll(c.wrong == 0 ? WHITE : StageColor(c.wrong)));
}

INSTANTIATE_TEST_SUITE_P(
    Play, WonGameTest,
    testing::Values(
        // One guess reveals every occurrence of its letter.
        WonCase{"abba", u"ABBA", u"B", u"-BB-", u"A", 0},
        // The hyphen shows from the start and never needs guessing.
        WonCase{"hyphen_never_guessed", u"PORTE-CLE", u"PORTEC", u"PORTE-C-E", u"L", 0},
        // Six wrong guesses are allowed; picture 6 stays after the win.
        WonCase{"six_wrong_then_win", u"OUI", u"OABUCDEF", u"OU-", u"I", 6}),
    [](const auto& p) { return std::string(p.param.name); });

// Games that end lost: the sixth wrong guess still plays on, the seventh loses, picture 7 stays
// and the word is shown only in the red status line.
struct LostCase {
    const char* name;
    std::u16string word;
    std::u16string sixWrongAndSomeRight;  // letters pressed before the seventh wrong guess
    std::u16string maskAfterThem;
};
void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

class LostGameTest : public testing::TestWithParam<LostCase> {};

TEST_P(LostGameTest, SeventhWrongGuessLoses) {
    const LostCase& c = GetParam();
    PrepareGame({c.word});
    Press({CTRL_NEW_GAME});
    PressLetters(c.sixWrongAndSomeRight);
    ExpectPlaying(c.maskAfterThem, c.sixWrongAndSomeRight);
    EXPECT_EQ(gGame.wrongGuesses, 6);
    EXPECT_TRUE(GallowsAll(StageColor(6)));
    PressLetters(u"Z");
    ExpectIdle(LOST + c.word);
    EXPECT_EQ(FieldBackground(CTRL_STATUS), RED);
    EXPECT_TRUE(GallowsAll(StageColor(7)));
}

INSTANTIATE_TEST_SUITE_P(
    Play, LostGameTest,
    testing::Values(
        // Lower-case letters never match the capital letter buttons.
        LostCase{"lower_case_word", u"maison", u"MAISON", u"------"},
        // An empty word from an empty line: the field shows nothing, every letter is wrong.
        LostCase{"empty_word", u"", u"ABCDEF", u""},
        // One letter still hidden does not save the game.
        LostCase{"one_letter_still_hidden", u"OUI", u"OUABCDEF", u"OU-"}),
    [](const auto& p) { return std::string(p.param.name); });

// What the fields show of a word: a control character or an unpaired surrogate as U+FFFD, and
// of a word longer than 4,000 characters (a surrogate pair is one) its first 4,000 and an
// ellipsis. The mask has one dash a unit of the word.
struct ShownCase {
    const char* name;
    std::u16string word;  // none of the letters QWXYKJV
    std::u16string mask;  // at the start of the game
    std::u16string lost;  // the status line once it is lost
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownTextTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, FieldsShowTheShownForm) {
    const ShownCase& c = GetParam();
    PrepareGame({c.word});
    Press({CTRL_NEW_GAME});
    EXPECT_EQ(ControlText(CTRL_MASK), c.mask);
    PressLetters(u"QWXYKJV");
    EXPECT_EQ(ControlText(CTRL_STATUS), LOST + c.lost);
}

std::u16string Times(size_t n, std::u16string_view s) {
    std::u16string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}
std::u16string Unit(char16_t u) { return std::u16string(1, u); }
const std::u16string PAIR = u"\U0001F600";

INSTANTIATE_TEST_SUITE_P(
    Play, ShownTextTest,
    testing::Values(
        ShownCase{"controls", std::u16string(u"A\0B\tC\u007F\u009F\u00A0", 8), u"--------",
                  u"A\uFFFDB\uFFFDC\uFFFD\uFFFD\u00A0"},
        ShownCase{"unpaired_surrogates", Unit(0xD800) + u"A" + Unit(0xDC00) + PAIR, u"-----", u"\uFFFDA\uFFFD" + PAIR},
        ShownCase{"4000_letters_whole", Times(4000, u"B"), Times(4000, u"-"), Times(4000, u"B")},
        ShownCase{"4001_letters_cut", Times(4001, u"B"), Times(4000, u"-") + u"\u2026",
                  Times(4000, u"B") + u"\u2026"},
        ShownCase{"pair_is_one_character", Times(3999, u"B") + PAIR, Times(4000, u"-") + u"\u2026",
                  Times(3999, u"B") + PAIR},
        ShownCase{"cut_after_a_pair", Times(3999, u"B") + PAIR + u"C", Times(4000, u"-") + u"\u2026",
                  Times(3999, u"B") + PAIR + u"\u2026"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PlayTest, LongWordIsWonWithItsLettersBeyondTheCut) {
    // Letters past what the field shows still count: the word is won once they are all found.
    PrepareGame({Times(4500, u"A") + u"-Z"});
    Press({CTRL_NEW_GAME});
    PressLetters(u"A");
    EXPECT_EQ(ControlText(CTRL_MASK), Times(4000, u"A") + u"\u2026");
    EXPECT_EQ(gGame.gameOver, 0);
    PressLetters(u"Z");
    ExpectIdle(WON + Times(4000, u"A") + u"\u2026");
}

// The drawing area's accessible name says the stage it shows, and follows it through a game:
// kept with the picture after a win or a loss, emptied with the picture by Stop and a new game.
struct StageNameCase {
    const char* name;
    std::vector<int> presses;  // after PrepareGame({"ABBA"})
    std::u16string expected;
};
void PrintTo(const StageNameCase& c, std::ostream* os) { *os << c.name; }

class StageNameTest : public testing::TestWithParam<StageNameCase> {};

TEST_P(StageNameTest, NameFollowsThePicture) {
    const StageNameCase& c = GetParam();
    PrepareGame({u"ABBA"});
    for (int id : c.presses) Press({id});
    EXPECT_EQ(HeadlessFind(CTRL_GALLOWS)->accessibleName, c.expected);
}

constexpr int N = CTRL_NEW_GAME, S = CTRL_STOP;
INSTANTIATE_TEST_SUITE_P(
    Play, StageNameTest,
    testing::Values(
        StageNameCase{"before_any_game", {}, u""},
        StageNameCase{"new_game", {N}, u""},
        StageNameCase{"first_wrong_guess", {N, 'Z'}, facts::StageName(1)},
        StageNameCase{"right_guess_keeps_it", {N, 'X', 'Y', 'B'}, facts::StageName(2)},
        StageNameCase{"three_wrong", {N, 'X', 'Y', 'Z'}, facts::StageName(3)},
        StageNameCase{"won_keeps_the_stage", {N, 'Z', 'B', 'A'}, facts::StageName(1)},
        StageNameCase{"won_without_a_wrong_guess", {N, 'B', 'A'}, u""},
        StageNameCase{"lost", {N, 'C', 'D', 'E', 'F', 'G', 'H', 'I'}, facts::StageName(7)},
        StageNameCase{"letter_after_the_loss", {N, 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'},
                      facts::StageName(7)},
        StageNameCase{"stop", {N, 'X', 'Y', 'Z', S}, u""},
        StageNameCase{"new_game_after_a_loss", {N, 'C', 'D', 'E', 'F', 'G', 'H', 'I', N}, u""},
        StageNameCase{"wrong_after_a_new_game", {N, 'C', 'D', 'E', 'F', 'G', 'H', 'I', N, 'Q'},
                      facts::StageName(1)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PlayTest, EachWrongGuessShowsTheNextPicture) {
    PrepareGame({u"OUI"});
    Press({CTRL_NEW_GAME});
    const std::u16string wrong = u"ABCDEF";
    for (int k = 1; k <= 6; ++k) {
        PressLetters(wrong.substr(k - 1, 1));
        EXPECT_EQ(gGame.wrongGuesses, k);
        EXPECT_TRUE(GallowsAll(StageColor(k))) << k;
        EXPECT_EQ(ControlText(CTRL_MASK), u"---");
    }
}

TEST(PlayTest, LettersDoNothingOutsideAGame) {
    PrepareGame({u"ABBA"});
    PressLetters(u"ABZ");
    ExpectIdle(WELCOME);
    EXPECT_FALSE(FieldBackground(CTRL_STATUS).has_value());

    // After a game too: letters are enabled again but change nothing.
    Press({CTRL_NEW_GAME});
    PressLetters(u"AB");
    PressLetters(u"CDE");
    ExpectIdle(WON + u"ABBA");
    EXPECT_EQ(FieldBackground(CTRL_STATUS), GREEN);
}

TEST(PlayTest, ALetterCanBeTriedOncePerGame) {
    PrepareGame({u"OUI"});
    Press({CTRL_NEW_GAME});
    PressLetters(u"AAA");  // the button is disabled after the first press
    EXPECT_EQ(gGame.wrongGuesses, 1);
    EXPECT_TRUE(GallowsAll(StageColor(1)));
    PressLetters(u"OO");
    EXPECT_EQ(gGame.wrongGuesses, 1);
    EXPECT_EQ(ControlText(CTRL_MASK), u"O--");
}

TEST(PlayTest, StopAfterThreeWrongGuesses) {
    PrepareGame({u"SECRET"});
    Press({CTRL_NEW_GAME});
    PressLetters(u"ABD");
    EXPECT_TRUE(GallowsAll(StageColor(3)));
    Press({CTRL_STOP});
    ExpectIdle(WELCOME);
    EXPECT_EQ(FieldBackground(CTRL_STATUS), WHITE);
    EXPECT_TRUE(GallowsAll(WHITE));
    for (int id : HeadlessCreationOrder())
        EXPECT_EQ(ControlText(id).find(u"SECRET"), std::u16string::npos) << id;
}

TEST(PlayTest, NewGameAfterALossStartsClean) {
    PrepareGame({u"OUI"});
    Press({CTRL_NEW_GAME});
    PressLetters(u"ABCDEFG");
    ExpectIdle(LOST + u"OUI");
    Press({CTRL_NEW_GAME});
    ExpectPlaying(u"---", u"");
    EXPECT_TRUE(GallowsAll(WHITE));
    PressLetters(u"Z");
    EXPECT_TRUE(GallowsAll(StageColor(1)));
}

TEST(PlayTest, EmptyDictionaryStartsNoGame) {
    PrepareGame({});
    Press({CTRL_NEW_GAME});
    EXPECT_EQ(ControlText(CTRL_STATUS), expected::EMPTY_DICTIONARY);
    EXPECT_EQ(gGame.gameOver, 1);
    EXPECT_TRUE(ControlEnabled(CTRL_NEW_GAME));
    EXPECT_FALSE(ControlEnabled(CTRL_STOP));
    EXPECT_FALSE(ControlVisible(CTRL_MASK));
    EXPECT_FALSE(FieldBackground(CTRL_STATUS).has_value());
    PressLetters(u"A");
    EXPECT_EQ(ControlText(CTRL_STATUS), expected::EMPTY_DICTIONARY);
}

TEST(PlayTest, EventsThatButtonStatesForbidChangeNothing) {
    // Activations that reach the game even though the button is disabled, and unknown numbers.
    PrepareGame({u"ABBA"});
    HeadlessPostControlEvent(CTRL_STOP);
    for (int id : {0, 1, CTRL_STATUS, CTRL_MASK, CTRL_GALLOWS, 7, 64, 91, 97, -1})
        HeadlessPostControlEvent(id);
    Press({});
    ExpectIdle(WELCOME);

    Press({CTRL_NEW_GAME, 'B'});
    HeadlessPostControlEvent(CTRL_NEW_GAME);
    Press({});
    ExpectPlaying(u"-BB-", u"B");
    EXPECT_EQ(gGame.targetWord.view(), u"ABBA");
}

TEST(PlayTest, CloseEndsTheLoopAtOnce) {
    PrepareGame({u"ABBA"});
    HeadlessPress(CTRL_NEW_GAME);
    HeadlessRequestClose();
    HeadlessPress('A');
    Press({});
    EXPECT_EQ(gGame.gameOver, 0);
    EXPECT_EQ(ControlText(CTRL_MASK), u"----");  // the A after the close request was not taken
}

}  // namespace
