// word_list_test.cpp: reading dico.txt into entries, decoding lines, drawing a word.
#include <gtest/gtest.h>

#include <set>

#include "app/game_state.h"
#include "resources/word_list.h"
#include "test_support.h"

namespace {

std::vector<std::u16string> Entries(const WordList& list) {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < WordListSize(list); ++i) out.emplace_back(WordListEntry(list, i));
    return out;
}

// Loads `bytes` as dico.txt from a scratch working directory.
std::vector<std::u16string> LoadBytes(const std::string& bytes) {
    ScratchDir dir;
    dir.Write("dico.txt", bytes);
    gGame = GameState{};
    EXPECT_NE(LoadWordList(), 0);
    return Entries(gGame.words);
}

struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> entries;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }


template <typename Text>
Text Times(const Text& text, int count) {
    Text out;
    for (int k = 0; k < count; ++k) out += text;
    return out;
}
// Forty two-byte sequences after `head`, long enough to fill 64-byte windows of the fast path.
std::string Accents(const std::string& head) { return head + Times<std::string>("\xC3\xA9", 40); }
const std::string kAsciiLine = std::string(100, 'B') + "\n";

const SplitCase kSplitCases[] = {
    {"crlf", "CHAT\r\nCHIEN\r\n", {u"CHAT", u"CHIEN"}},
    {"lf_no_final_terminator", "CHAT\nCHIEN", {u"CHAT", u"CHIEN"}},
    {"cr", "CHAT\rCHIEN\r", {u"CHAT", u"CHIEN"}},
    {"empty_line_between", "CHAT\n\nCHIEN\n", {u"CHAT", u"", u"CHIEN"}},
    {"cr_then_lf_is_one_terminator", "A\r\nB", {u"A", u"B"}},
    {"lf_then_cr_is_two", "A\n\rB", {u"A", u"", u"B"}},
    {"cr_cr", "A\r\rB", {u"A", u"", u"B"}},
    {"mixed_terminators", "A\rB\nC\r\nD", {u"A", u"B", u"C", u"D"}},
    {"only_terminators", "\n\r\n\r", {u"", u"", u""}},
    {"single_terminator", "\n", {u""}},
    {"zero_bytes", "", {}},
    {"no_terminator_at_all", "MAISON", {u"MAISON"}},
    {"bom_kept", "\xEF\xBB\xBF" "CHAT\n", {u"\uFEFFCHAT"}},
    {"case_and_spaces_kept", "\xC3\xA9t\xC3\xA9\n CHAT \n", {u"été", u" CHAT "}},
    {"duplicates_kept", "CHAT\nCHAT\n", {u"CHAT", u"CHAT"}},
    {"nul_byte_is_a_character", std::string("A\0B\n", 4), {std::u16string(u"A\0B", 3)}},
    {"accents_filling_windows", Accents("AB") + "\n" + kAsciiLine,
     {u"AB" + Times<std::u16string>(u"é", 40), std::u16string(100, u'B')}},
    {"accent_split_between_windows", Accents("A") + "\n" + kAsciiLine,
     {u"A" + Times<std::u16string>(u"é", 40), std::u16string(100, u'B')}},
    {"code_page_byte_after_windows_of_accents", Accents("AB") + "\xE9\n" + kAsciiLine,
     {u"AB" + Times<std::u16string>(u"Ã©", 40) + u"é", std::u16string(100, u'B')}},
    {"bad_continuation_after_accents", "\xC3\xA9\xC3\xA9\xC3" "A\n", {u"Ã©Ã©ÃA"}},
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, LoadsEntriesInFileOrder) {
    EXPECT_EQ(LoadBytes(GetParam().bytes), GetParam().entries);
}

// The loader reads in blocks; a line or a CR LF may straddle two of them.
TEST_P(SplitTest, SameEntriesWhateverTheReadBoundaries) {
    const std::string& bytes = GetParam().bytes;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        WordList list;
        WordListReader reader;
        auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        WordListFeed(list, reader, data, cut);
        WordListFeed(list, reader, data + cut, 0);
        WordListFeed(list, reader, data + cut, bytes.size() - cut);
        WordListFinish(list, reader);
        EXPECT_EQ(Entries(list), GetParam().entries) << "cut at byte " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Dictionary, SplitTest, testing::ValuesIn(kSplitCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }


const DecodeCase kDecodeCases[] = {
    {"ascii", "MAISON", u"MAISON"},
    {"utf8_two_bytes", "\xC3\xA9" "COLE", u"éCOLE"},
    {"utf8_three_bytes", "\xE2\x82\xAC", u"€"},
    {"utf8_four_bytes_becomes_a_pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"cp1252_accent", "\xE9t\xE9", u"été"},
    {"cp1252_high_range", "\x80\x9C\x9F", u"€œŸ"},
    {"cp1252_undefined_bytes_kept", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
    {"overlong_slash_is_not_utf8", "\xC0\xAF", u"À¯"},
    {"encoded_surrogate_is_not_utf8", "\xED\xA0\x80", u"í\u00A0€"},
    {"above_u10ffff_is_not_utf8", "\xF4\x90\x80\x80", u"ô\u0090€€"},
    {"truncated_sequence_is_not_utf8", "A\xC3", u"AÃ"},
    {"lone_continuation_is_not_utf8", "\xA9", u"©"},
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesTheLine) {
    const std::string& b = GetParam().bytes;
    std::vector<char16_t> out = {u'x'};
    DecodeLine(reinterpret_cast<const uint8_t*>(b.data()), b.size(), out);
    EXPECT_EQ(std::u16string(out.begin() + 1, out.end()), GetParam().text);
    EXPECT_EQ(out[0], u'x');  // what was there before stays
}

INSTANTIATE_TEST_SUITE_P(Dictionary, DecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WordListTest, EachLineIsDecodedOnItsOwn) {
    // A file mixing a code-page line with UTF-8 lines keeps the good lines intact.
    EXPECT_EQ(LoadBytes("\xC3\xA9t\xC3\xA9\n\xE9t\xE9\r\nNO\xC3\x8BL\n"),
              (std::vector<std::u16string>{u"été", u"été", u"NOËL"}));
}

TEST(WordListTest, MissingFileFailsAndReadsNothing) {
    ScratchDir dir;
    gGame = GameState{};
    EXPECT_EQ(LoadWordList(), 0);
    EXPECT_EQ(WordListSize(gGame.words), 0u);
}

TEST(WordListTest, DirectoryUnderTheNameFails) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "dico.txt");
    gGame = GameState{};
    EXPECT_EQ(LoadWordList(), 0);
}

TEST(WordListTest, ReadsFromResourceDirNotTheWorkingDirectory) {
    ScratchDir elsewhere(false);
    elsewhere.Write("dico.txt", "LOIN\n");
    ScratchDir here;
    here.Write("dico.txt", "ICI\n");
    gGame = GameState{};
    gGame.resourceDir = std::u16string(elsewhere.path.u16string()) + u"/";
    ASSERT_NE(LoadWordList(), 0);
    EXPECT_EQ(Entries(gGame.words), (std::vector<std::u16string>{u"LOIN"}));
}

TEST(WordListTest, LinesLongerThanOneReadBlock) {
    std::string big(3 * (1 << 20) + 17, 'Z');
    EXPECT_EQ(LoadBytes("A\r" + big + "\r\nB"),
              (std::vector<std::u16string>{u"A", std::u16string(big.size(), u'Z'), u"B"}));
}

// Inputs far larger than one read block, in the shapes that stress the reader: the last entry
// is checked in place, without copying it.
struct BigCase {
    const char* name;
    std::string bytes;
    size_t count;
    std::u16string last;
};

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(WordListTest, BigInputShapes) {
    const size_t mib = 1 << 20;
    const BigCase cases[] = {
        {"one_100_mb_line", std::string(100'000'000, 'Q') + "\r\n", 1,
         std::u16string(100'000'000, u'Q')},
        {"only_terminators", Repeat("\r\n\n\r", mib), 3 * mib, u""},
        {"no_terminator_utf8_past_a_block",
         std::string(mib + 5, 'A') + "\xC3\x89" + std::string(2 * mib, 'B'), 1,
         std::u16string(mib + 5, u'A') + u"É" + std::u16string(2 * mib, u'B')},
        // The line's last byte makes it Windows-1252: what came blocks earlier changes too.
        {"no_terminator_cp1252_decided_at_the_end",
         std::string(mib + 5, 'A') + "\xC3\x89" + std::string(2 * mib, 'B') + "\xE9", 1,
         std::u16string(mib + 5, u'A') + u"Ã‰" + std::u16string(2 * mib, u'B') + u"é"},
    };
    for (const BigCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.Write("dico.txt", c.bytes);
        gGame = GameState{};
        ASSERT_NE(LoadWordList(), 0);
        ASSERT_EQ(WordListSize(gGame.words), c.count);
        EXPECT_TRUE(WordListEntry(gGame.words, c.count - 1) == c.last);
        EXPECT_TRUE(WordListEntry(gGame.words, 0) == (c.count == 1 ? c.last : u""));
    }
    gGame = GameState{};
}

// Ends are kept in 32 bits relative to a group of entries; a group whose text outgrows that
// switches to 64-bit ends. A low limit shows the switch without gigabytes of text.
TEST(WordListTest, GroupsWhoseTextOutgrowsTheirOffsets) {
    WordList list;
    list.maxRelativeEnd = 1000;
    std::string bytes;
    std::vector<std::u16string> expected;
    for (size_t i = 0; i < 10000; ++i) {
        size_t len = (i * 7919) % 23;  // empty entries too
        std::string word(len, static_cast<char>('A' + i % 26));
        bytes += word + "\n";
        expected.emplace_back(word.begin(), word.end());
    }
    WordListReader reader;
    WordListFeed(list, reader, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    WordListFinish(list, reader);
    WordListAppend(list, u"FIN");
    expected.push_back(u"FIN");
    EXPECT_EQ(Entries(list), expected);
}

TEST(DrawRandomWordTest, SingleEntryIsAlwaysDrawn) {
    gGame = GameState{};
    WordListAppend(gGame.words, u"SEUL");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawRandomWord(), u"SEUL");
}

TEST(DrawRandomWordTest, EveryIndexComesUpIncludingTheLast) {
    gGame = GameState{};
    const int n = 7;
    for (int i = 0; i < n; ++i) WordListAppend(gGame.words, std::u16string(1, u'A' + i));
    std::set<std::u16string> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(DrawRandomWord());
    EXPECT_EQ(seen.size(), static_cast<size_t>(n));
}

TEST(DrawRandomWordTest, RoughlyUniform) {
    // 3 is not a power of two: a modulo-biased draw from a small range would show here only for
    // huge ranges, so check the counts stay within a wide band of the expected third.
    const int draws = 30000;
    int counts[3] = {};
    for (int i = 0; i < draws; ++i) ++counts[RandomBelow(3)];
    for (int c : counts) {
        EXPECT_GT(c, draws / 3 - 600);
        EXPECT_LT(c, draws / 3 + 600);
    }
}

TEST(DrawRandomWordTest, EmptyListGivesAnEmptyTextWithoutCrashing) {
    gGame = GameState{};
    EXPECT_EQ(DrawRandomWord(), u"");
}

}  // namespace
