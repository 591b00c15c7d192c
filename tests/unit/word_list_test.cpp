// word_list_test.cpp: reading dico.txt into entries, decoding lines, drawing a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#endif
#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include "game/game_state.h"
#include "resources/game_loaders.h"
#include "resources/random.h"
#include "resources/word_list.h"
#include "test_support.h"

namespace {

std::vector<std::u16string> Entries(const WordList& list) {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < WordListSize(list); ++i) out.push_back(WordListEntry(list, i));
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

// Whether this build holds the path and this processor has every extension its instructions
// come from, told by the compiler's own processor checks.
bool BuildAndProcessorRun(LineEndPath path) {
    if (path == LineEndPath::Plain) return true;
#if defined(__GNUC__) && defined(__x86_64__)
    if (path == LineEndPath::Sse2) return true;  // every x86-64 processor has SSE2
    __builtin_cpu_init();
    unsigned a = 0, b = 0, c = 0, d = 0;
    const bool lzcnt = __get_cpuid(0x80000001, &a, &b, &c, &d) && ((c >> 5) & 1) != 0;
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi") && lzcnt;
#else
    return false;
#endif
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
const std::string ASCII_LINE = std::string(100, 'B') + "\n";

// Lines past several block boundaries of the list's index, with a boundary at each kind of place:
// between the CR and the LF of a CR LF, just after an LF, just after a lone CR, and inside a word.
// Around each boundary, short lines whose ends cycle through CR LF, LF and CR; between two, one
// long line.
SplitCase PastBlockBoundaries() {
    SplitCase c{"past_several_block_boundaries", "", {}};
    const char* ends[] = {"\r\n", "\n", "\r"};
    size_t i = 0;
    auto line = [&](const std::string& word, const char* end) {
        c.bytes += word + end;
        c.entries.emplace_back(word.begin(), word.end());
    };
    // Short lines, the first ending in CR LF (an empty line with a lone LF after a CR would make
    // one CR LF of them), while the text is shorter than `to`.
    auto shortLines = [&](size_t to) {
        for (i += (3 - i % 3) % 3; c.bytes.size() < to; ++i)
            line(std::string(i % 5, static_cast<char>('A' + i % 26)), ends[i % 3]);
    };
    // Lines up to one whose `end` begins at byte `at`.
    auto endAt = [&](size_t at, const char* end) {
        shortLines(c.bytes.size() + 24);
        if (c.bytes.size() + 64 < at) line(std::string(at - 48 - c.bytes.size(), 'L'), "\n");
        shortLines(at - 16);
        line(std::string(at - c.bytes.size(), 'W'), end);
    };
    const size_t block = WordList::BLOCK;
    endAt(block - 1, "\r\n");
    endAt(2 * block - 1, "\n");
    endAt(3 * block - 1, "\r");
    endAt(4 * block + 3, "\n");
    shortLines(c.bytes.size() + 24);
    return c;
}

const SplitCase SPLIT_CASES[] = {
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
    {"accents_filling_windows", Accents("AB") + "\n" + ASCII_LINE,
     {u"AB" + Times<std::u16string>(u"é", 40), std::u16string(100, u'B')}},
    {"accent_split_between_windows", Accents("A") + "\n" + ASCII_LINE,
     {u"A" + Times<std::u16string>(u"é", 40), std::u16string(100, u'B')}},
    {"code_page_byte_after_windows_of_accents", Accents("AB") + "\xE9\n" + ASCII_LINE,
     {u"AB" + Times<std::u16string>(u"Ã©", 40) + u"é", std::u16string(100, u'B')}},
    {"bad_continuation_after_accents", "\xC3\xA9\xC3\xA9\xC3" "A\n", {u"Ã©Ã©ÃA"}},
    PastBlockBoundaries(),
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, LoadsEntriesInFileOrder) {
    EXPECT_EQ(LoadBytes(GetParam().bytes), GetParam().entries);
}

// The loader reads in blocks; a line or a CR LF may straddle two of them. Each way of finding
// the line ends gives the same entries.
TEST_P(SplitTest, SameEntriesWhateverTheReadBoundariesAndThePath) {
    const std::string& bytes = GetParam().bytes;
    const std::pair<LineEndPath, const char*> paths[] = {
        {LineEndPath::Plain, "plain"}, {LineEndPath::Sse2, "SSE2"}, {LineEndPath::Avx2, "AVX2"}};
    for (const auto& [path, pathName] : paths) {
        if (!ForceLineEndPath(path)) {
            // Only a processor or a build without the path's instructions may lack it.
            EXPECT_FALSE(BuildAndProcessorRun(path)) << "the " << pathName << " path is missing";
            continue;
        }
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            WordList list;
            auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            EXPECT_TRUE(WordListFeed(list, data, cut));
            EXPECT_TRUE(WordListFeed(list, data + cut, 0));
            EXPECT_TRUE(WordListFeed(list, data + cut, bytes.size() - cut));
            WordListFinish(list);
            EXPECT_EQ(Entries(list), GetParam().entries) << pathName << ", cut at byte " << cut;
        }
    }
    ForceLineEndPath(LineEndPath::Sse2);  // back to the fastest path this processor runs
    ForceLineEndPath(LineEndPath::Avx2);
}

INSTANTIATE_TEST_SUITE_P(Dictionary, SplitTest, testing::ValuesIn(SPLIT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }


const DecodeCase DECODE_CASES[] = {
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
    std::u16string out = u"x";
    DecodeLine(reinterpret_cast<const uint8_t*>(b.data()), b.size(), out);
    EXPECT_EQ(out, u"x" + GetParam().text);  // appended after what was there
}

INSTANTIATE_TEST_SUITE_P(Dictionary, DecodeTest, testing::ValuesIn(DECODE_CASES),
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

// Inputs far larger than one read block, in the shapes that stress the reader: the first, the
// middle and the last entries are checked.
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
        if (c.count > 1) {
            EXPECT_TRUE(WordListEntry(gGame.words, c.count / 2) == u"");
        }
    }
    gGame = GameState{};
}

// An index past the last entry gives an empty text, whatever the list holds.
TEST(WordListTest, NoEntryPastTheLast) {
    WordList empty;
    EXPECT_EQ(WordListEntry(empty, 0), u"");
    WordList list;
    std::vector<std::u16string> words(3 * WordList::BLOCK / 4, u"MOT");  // three blocks
    FeedWords(list, words);
    for (size_t past : {words.size(), words.size() + 1, words.size() + WordList::BLOCK,
                        size_t{1} << 40, SIZE_MAX}) {
        bool windows1252 = true;
        EXPECT_EQ(WordListEntry(list, past, &windows1252), u"") << past;
        EXPECT_FALSE(windows1252) << past;
    }
}

// Memory runs out after `grants` blocks have grown: the first request of the text's room, then
// the index of blocks (a count at each block boundary, in room for 64, 128, ... of them).
int gGrantsLeft = -1;
void* RationedRealloc(void* block, size_t size) {
    if (gGrantsLeft == 0) return nullptr;
    if (gGrantsLeft > 0) --gGrantsLeft;
    return std::realloc(block, size);
}
struct Rationed {
    explicit Rationed(int grants) { gGrantsLeft = grants, gWordListRealloc = RationedRealloc; }
    ~Rationed() { gGrantsLeft = -1, gWordListRealloc = std::realloc; }
};

std::u16string Numbered(size_t i) {
    const std::string n = std::to_string(i);
    return std::u16string(n.begin(), n.end());
}

struct OutOfMemoryCase {
    const char* name;
    int grants;
    size_t boundary;  // the list keeps the lines that end before byte `boundary` * BLOCK
};
void PrintTo(const OutOfMemoryCase& c, std::ostream* os) { *os << c.name; }

// The lines are fed one at a time, so that the list runs out while a word is added; it keeps
// every line it can find again, says so, takes nothing more and reads nothing wrong.
const OutOfMemoryCase OUT_OF_MEMORY_CASES[] = {
    {"no_room_for_the_text", 0, 0},
    {"no_room_for_the_first_block_count", 1, 1},
    // 64 counts fit in the first room: the 65th boundary finds none.
    {"no_room_to_grow_the_index", 2, 65},
};

// "0\n1\n2\n...", past the 65th block boundary.
std::string NumberLines() {
    std::string text;
    for (size_t i = 0; text.size() < 70 * WordList::BLOCK; ++i) text += std::to_string(i) + "\n";
    return text;
}

class WordListOutOfMemoryTest : public testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(WordListOutOfMemoryTest, KeepsTheLinesItCanFindAndTakesNoMore) {
    const std::string text = NumberLines();
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    const size_t kept = static_cast<size_t>(
        std::count(text.begin(), text.begin() + GetParam().boundary * WordList::BLOCK, '\n'));
    WordList list;
    bool refused = false;
    {
        Rationed ration(GetParam().grants);
        // One word at a time, so that the text's room is asked for once and then grows in
        // place: the room for all of it comes first.
        ASSERT_EQ(WordListRoom(list, text.size()) != nullptr, GetParam().grants > 0);
        size_t at = 0;
        for (size_t i = 0; i < lines; ++i) {
            const size_t end = text.find('\n', at) + 1;
            if (!WordListFeed(list, reinterpret_cast<const uint8_t*>(text.data()) + at, end - at)) {
                refused = true;
                break;
            }
            at = end;
        }
        WordListFinish(list);
        EXPECT_FALSE(WordListFeed(list, reinterpret_cast<const uint8_t*>("9999\n"), 5));
    }
    EXPECT_TRUE(refused);
    ASSERT_EQ(WordListSize(list), kept);
    for (size_t i = 0; i < kept; ++i) ASSERT_EQ(WordListEntry(list, i), Numbered(i)) << i;
    EXPECT_EQ(WordListEntry(list, kept), u"");
}

// A dictionary that runs out of memory on the way is no dictionary at all.
TEST_P(WordListOutOfMemoryTest, LoadingFailsAndLeavesTheListEmpty) {
    ScratchDir dir;
    dir.Write("dico.txt", NumberLines());
    gGame = GameState{};
    {
        Rationed ration(GetParam().grants);
        EXPECT_EQ(LoadWordList(), 0);
    }
    EXPECT_EQ(WordListSize(gGame.words), 0u);
    EXPECT_EQ(DrawRandomWord(), u"");
}

// A failed load says why, while LoadWordList keeps its flag.
TEST(WordListTest, AFailedLoadSaysWhy) {
    ScratchDir dir;
    dir.Write("dico.txt", "CHAT\n");
    dir.Write("fichier", "X");
    std::string many;
    for (size_t i = 0; i < 2 * WordList::BLOCK / 4; ++i) many += "MOT\n";  // two blocks
    dir.Write("grand.txt", many);
    std::filesystem::create_directory(dir.path / "dossier");
    struct Case {
        const char* name;
        std::filesystem::path path;
        LoadFault fault;
    };
    std::vector<Case> cases = {
        {"a_list", dir.path / "dico.txt", LoadFault::None},
        {"nothing_under_the_name", dir.path / "absent.txt", LoadFault::Absent},
        {"in_a_folder_that_is_not_there", dir.path / "absent" / "dico.txt", LoadFault::Absent},
        {"under_a_file", dir.path / "fichier" / "dico.txt", LoadFault::Absent},
        {"a_folder", dir.path / "dossier", LoadFault::NotAFile},
#ifdef __linux__
        {"a_device", "/dev/null", LoadFault::NotAFile},
#endif
    };
    for (const Case& c : cases) {
        WordList words;
        EXPECT_EQ(ReadWordListFile(c.path.u16string(), words), c.fault) << c.name;
        EXPECT_EQ(LoadWordListFile(c.path.u16string(), words), c.fault == LoadFault::None ? 1 : 0)
            << c.name;
    }
    for (int grants : {0, 1}) {  // no room for the text, then none for the index of its lines
        Rationed ration(grants);
        WordList words;
        EXPECT_EQ(ReadWordListFile((dir.path / "grand.txt").u16string(), words), LoadFault::OutOfMemory)
            << grants << " blocks granted";
        EXPECT_EQ(WordListSize(words), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Dictionary, WordListOutOfMemoryTest, testing::ValuesIn(OUT_OF_MEMORY_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

#ifdef __linux__
// The read calls the process has made so far, as the kernel counts them; -1 when not told.
long long ReadCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value;
    while (io >> key >> value)
        if (key == "syscr:") return value;
    return -1;
}

// A file that reports size 0, as /proc files do, is read in blocks as large as the system
// serves, not a few bytes at a time: /proc/kallsyms holds megabytes, a page per read.
TEST(WordListReadTest, FileReportingSizeZeroIsReadInLargeBlocks) {
    std::ifstream in("/proc/kallsyms", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.size() < (1u << 20) || ReadCalls() < 0)
        GTEST_SKIP() << "no /proc/kallsyms of a megabyte or no /proc/self/io here";
    ScratchDir dir;
    std::filesystem::create_symlink("/proc/kallsyms", dir.path / "dico.txt");
    ASSERT_EQ(std::filesystem::file_size(dir.path / "dico.txt"), 0u);
    gGame = GameState{};
    long long before = ReadCalls();
    ASSERT_NE(LoadWordList(), 0);
    long long reads = ReadCalls() - before;
    EXPECT_LE(reads, static_cast<long long>(all.size() / 2048 + 4));
    ASSERT_EQ(WordListSize(gGame.words), static_cast<size_t>(std::count(all.begin(), all.end(), '\n')));
    std::string last = all.substr(all.rfind('\n', all.size() - 2) + 1);
    last.pop_back();
    EXPECT_EQ(ToUtf8String(WordListEntry(gGame.words, WordListSize(gGame.words) - 1)), last);
    EXPECT_EQ(ToUtf8String(WordListEntry(gGame.words, 0)), all.substr(0, all.find('\n')));
    gGame = GameState{};
}

// A file that grows while it is read is read to its end in large blocks: a thread lengthens
// "A\n" by steps of 2 MiB of NULs (each step at once) while the load runs. However many steps
// the load sees, each costs at most one short read.
TEST(WordListReadTest, FileGrowingWhileReadIsReadInLargeBlocks) {
    if (ReadCalls() < 0) GTEST_SKIP() << "no /proc/self/io here";
    ScratchDir dir;
    dir.Write("dico.txt", "A\n");
    const int steps = 32;
    const off_t step = 2 << 20;
    int fd = open((dir.path / "dico.txt").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::atomic<bool> go{false};
    std::thread grower([&] {
        while (!go) std::this_thread::yield();
        for (int k = 1; k <= steps; ++k) EXPECT_EQ(ftruncate(fd, 2 + k * step), 0);
    });
    gGame = GameState{};
    long long before = ReadCalls();
    go = true;
    int loaded = LoadWordList();
    long long reads = ReadCalls() - before;
    grower.join();
    close(fd);
    ASSERT_NE(loaded, 0);
    size_t n = WordListSize(gGame.words);
    ASSERT_GE(n, 1u);
    ASSERT_LE(n, 2u);
    EXPECT_EQ(WordListEntry(gGame.words, 0), u"A");
    size_t grown = n == 2 ? WordListEntry(gGame.words, 1).size() : 0;
    if (n == 2) {
        EXPECT_EQ(WordListEntry(gGame.words, 1), std::u16string(grown, u'\0'));
    }
    EXPECT_LE(reads, static_cast<long long>(grown / 65536 + steps + 4)) << grown << " bytes grown";
    gGame = GameState{};
}
#endif

TEST(DrawRandomWordTest, SingleEntryIsAlwaysDrawn) {
    gGame = GameState{};
    FeedWords(gGame.words, {u"SEUL"});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawRandomWord(), u"SEUL");
}

TEST(DrawRandomWordTest, EveryIndexComesUpIncludingTheLast) {
    gGame = GameState{};
    const int n = 7;
    for (int i = 0; i < n; ++i) FeedWords(gGame.words, {std::u16string(1, u'A' + i)});
    std::set<std::u16string> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(DrawRandomWord());
    EXPECT_EQ(seen.size(), static_cast<size_t>(n));
}

// A fixed-seed source of 64-bit values (splitmix64), so that the counts below are the same on
// every run.
uint64_t gFixedState = 0;
uint64_t FixedSource() {
    uint64_t z = (gFixedState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Each third of the range comes up a third of the time. With a bound of 3 * 2^62, taking the
// 64-bit value modulo the bound would give the lowest third half of the draws: the values of
// [0, 2^62) and those of [3 * 2^62, 2^64) would both land there.
TEST(RandomBelowTest, EachThirdOfALargeRangeComesUpAsOften) {
    const uint64_t bound = 3ULL << 62, third = 1ULL << 62;
    const int draws = 30000;
    int counts[3] = {};
    gFixedState = 2027;
    for (int i = 0; i < draws; ++i) {
        const uint64_t r = UniformBelow(bound, FixedSource);
        ASSERT_LT(r, bound);
        ++counts[r / third];
    }
    // The standard deviation of each count is about 82: 500 is six of them, and a modulo draw
    // would be 5,000 off.
    for (int c : counts) EXPECT_NEAR(c, draws / 3, 500) << counts[0] << " " << counts[1] << " " << counts[2];
}

#if defined(__linux__) || defined(_WIN32)
#ifdef _WIN32
// Under Windows, draw_words.exe beside this program, through the command interpreter.
std::string DrawWords() {
    char path[MAX_PATH] = {};
    const std::string self(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return self.substr(0, self.find_last_of('\\') + 1) + "draw_words.exe";
}
FILE* OpenPipe(const std::string& command) { return _popen(command.c_str(), "r"); }
void ClosePipe(FILE* p) { _pclose(p); }
#else
std::string DrawWords() { return GRIBANOL_DRAW_WORDS; }
FILE* OpenPipe(const std::string& command) { return popen(command.c_str(), "r"); }
void ClosePipe(FILE* p) { pclose(p); }
#endif

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = OpenPipe(command)) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        ClosePipe(p);
    }
    return out;
}

// Two runs of the game started one after the other draw different words, on Linux and on
// Windows: the generator is seeded from values that change from one run to the next.
TEST(DrawRandomWordTest, TwoFreshProcessesDrawDifferentSequences) {
    const std::string first = Output(DrawWords()), second = Output(DrawWords());
    ASSERT_EQ(std::count(first.begin(), first.end(), '\n'), 32) << first;
    ASSERT_EQ(std::count(second.begin(), second.end(), '\n'), 32) << second;
    EXPECT_NE(first, second);  // 32 draws out of 1,000 are the same by chance once in 10^96
}
#endif

TEST(RandomBelowTest, NoRangeOrARangeOfOneGivesZero) {
    EXPECT_EQ(RandomBelow(0), 0u);
    EXPECT_EQ(RandomBelow(1), 0u);
}

TEST(DrawRandomWordTest, EmptyListGivesAnEmptyTextWithoutCrashing) {
    gGame = GameState{};
    EXPECT_EQ(DrawRandomWord(), u"");
}

}  // namespace
