// bad_input_test.cpp: broken, odd and hostile dictionaries and pictures, through the whole
// start-up: each either plays as described or ends in the right "Erreur" box, never worse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/png_craft.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "app/startup.h"
#include "resources/stage_images.h"
#include "test_support.h"
#include "toolkit/headless/headless.h"

#if defined(__unix__)
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#endif

#if defined(__SANITIZE_ADDRESS__)  // GCC
#define GRIBANOL_ASAN 1
#elif defined(__has_feature)      // clang
#if __has_feature(address_sanitizer)
#define GRIBANOL_ASAN 1
#endif
#endif
#ifdef GRIBANOL_ASAN
// A request for memory that cannot be met returns null, as without the sanitizer, so that the
// tests with little memory see what the game does then. (A failed new still ends the process.)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

using craft::Bytes;

using expected::NO_DICTIONARY;
using expected::NO_PICTURES;
// Seven letters that none of the words below holds: pressing them all loses the game, and the
// status line then shows the word the game drew.
const std::u16string WRONG_LETTERS = u"QWXYKJV";

// A good 20 by 20 black RGB picture, with `extra` chunks before its image data.
Bytes GoodPicture(const std::vector<Bytes>& extra = {}) {
    std::vector<Bytes> chunks = extra;
    chunks.push_back(craft::Chunk("IDAT", craft::DeflateZeroRows(1 + 20 * 3, 20)));
    return craft::File(craft::IhdrData(20, 20, 8, 2, false), chunks);
}
const size_t IHDR_END = 33;  // signature, then IHDR's length, type, 13 bytes and CRC
const size_t IEND_SIZE = 12;

Bytes Cut(const Bytes& b, size_t size) { return Bytes(b.begin(), b.begin() + static_cast<ptrdiff_t>(size)); }
Bytes Flip(Bytes b, size_t at) {
    b[at] ^= 0x01;
    return b;
}

struct BadInput {
    const char* name;
    std::function<void(const ScratchDir&)> spoil;  // changes the good game files
    std::u16string message;  // the box shown, or empty when the window opens
    std::u16string word;     // when the window opens: the word the game draws...
    size_t times = 1;        // ...repeated this many times (made only when the test runs)
    std::u16string tail = u"";  // and what the status line shows after it
};
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

std::function<void(const ScratchDir&)> Dictionary(std::string bytes) {
    return [bytes](const ScratchDir& d) { d.Write("dico.txt", bytes); };
}
std::function<void(const ScratchDir&)> Picture3(std::function<Bytes()> make) {
    return [make](const ScratchDir& d) { d.Write("03.png", make()); };
}

const BadInput BAD_INPUTS[] = {
    // The dictionary (an empty one is in startup_test.cpp).
    {"dictionary_is_a_directory",
     [](const ScratchDir& d) {
         std::filesystem::remove(d.path / "dico.txt");
         std::filesystem::create_directory(d.path / "dico.txt");
     },
     NO_DICTIONARY, u""},
#if defined(__unix__)
    // Only a regular file is read: a FIFO would block the start, a device never ends.
    {"dictionary_is_a_fifo",
     [](const ScratchDir& d) {
         std::filesystem::remove(d.path / "dico.txt");
         mkfifo((d.path / "dico.txt").c_str(), 0600);
     },
     NO_DICTIONARY, u""},
    {"dictionary_links_to_a_device",
     [](const ScratchDir& d) {
         std::filesystem::remove(d.path / "dico.txt");
         std::filesystem::create_symlink("/dev/zero", d.path / "dico.txt");
     },
     NO_DICTIONARY, u""},
    {"picture_is_a_fifo",
     [](const ScratchDir& d) {
         std::filesystem::remove(d.path / "03.png");
         mkfifo((d.path / "03.png").c_str(), 0600);
     },
     NO_PICTURES, u""},
#endif
    // Control characters are kept in the word and show as the replacement character: a NUL would
    // end the text in the toolkits' fields. 0x81 is no UTF-8, and Windows-1252 leaves it U+0081.
    {"nul_bytes_are_characters", Dictionary(std::string("\0A\0B\0\n", 6)), u"", u"\uFFFDA\uFFFDB\uFFFD"},
    {"control_characters_show_as_placeholders", Dictionary("\tA\x7F\x81Z\x1B\n"), u"", u"\uFFFDA\uFFFD\uFFFDZ\uFFFD"},
    {"lone_cr_at_the_end", Dictionary("CHAT\r"), u"", u"CHAT"},
    {"invalid_utf8_is_windows_1252", Dictionary("\xE9t\xE9\x80\r\n"), u"", u"été€"},
    {"overlong_utf8_is_windows_1252", Dictionary("\xC0\xAF\xE0\x80\xAF\n"), u"", u"À¯à€¯"},
    {"encoded_surrogate_is_windows_1252", Dictionary("\xED\xA0\x80\n"), u"", u"í\u00A0€"},
    {"four_byte_utf8_is_a_surrogate_pair", Dictionary("\xF0\x9F\x98\x80\n"), u"", u"\U0001F600"},
    // The field shows the first 4,000 characters of a longer word, and an ellipsis.
    {"single_50_mb_line", [](const ScratchDir& d) { d.Write("dico.txt", std::string(50'000'000, 'Z')); }, u"",
     u"Z", 4000, u"\u2026"},

    // Picture 03.png.
    {"picture_empty", Picture3([] { return Bytes{}; }), NO_PICTURES, u""},
    {"picture_cut_after_signature", Picture3([] { return Cut(GoodPicture(), 8); }), NO_PICTURES, u""},
    {"picture_cut_in_header", Picture3([] { return Cut(GoodPicture(), 20); }), NO_PICTURES, u""},
    {"picture_cut_before_image_data", Picture3([] { return Cut(GoodPicture(), IHDR_END); }), NO_PICTURES, u""},
    {"picture_cut_in_image_data",
     Picture3([] { return Cut(GoodPicture(), IHDR_END + (GoodPicture().size() - IHDR_END) / 2); }), NO_PICTURES, u""},
    {"picture_cut_in_last_crc", Picture3([] { return Cut(GoodPicture(), GoodPicture().size() - IEND_SIZE - 2); }),
     NO_PICTURES, u""},
    // Nothing after the pixels is read, so a missing end chunk costs nothing.
    {"picture_without_end_chunk", Picture3([] { return Cut(GoodPicture(), GoodPicture().size() - IEND_SIZE); }),
     u"", u"CHAT"},
    // Nor is anything after the last row: image data that goes on past it, or bytes that are
    // no chunk after the image data.
    {"picture_image_data_longer_than_its_rows_loads",
     Picture3([] {
         return craft::File(craft::IhdrData(20, 20, 8, 2, false),
                            {craft::Chunk("IDAT", craft::DeflateZeroRows(1 + 20 * 3, 21))});
     }),
     u"", u"CHAT"},
    {"picture_junk_after_its_image_data_loads",
     Picture3([] {
         Bytes b = Cut(GoodPicture(), GoodPicture().size() - IEND_SIZE);
         b.insert(b.end(), {'j', 'u', 'n', 'k', '!'});
         return b;
     }),
     u"", u"CHAT"},
    {"picture_bad_header_crc", Picture3([] { return Flip(GoodPicture(), IHDR_END - 1); }), NO_PICTURES, u""},
    {"picture_bad_image_data_crc", Picture3([] { return Flip(GoodPicture(), GoodPicture().size() - IEND_SIZE - 1); }),
     NO_PICTURES, u""},
    // An ancillary chunk with a bad CRC is dropped, and the picture loads.
    {"picture_bad_text_crc",
     Picture3([] { return Flip(GoodPicture({craft::Chunk("tEXt", {'a', 0, 'b'})}), IHDR_END + 8); }), u"", u"CHAT"},
    {"picture_header_wider_than_its_data",
     Picture3([] { return Flip(GoodPicture(), 19); }),  // 20 wide becomes 21
     NO_PICTURES, u""},
    {"picture_16385_wide", Picture3([] { return craft::BlackPicture(16385, 1); }), NO_PICTURES, u""},
    {"picture_16384_wide_loads", Picture3([] { return craft::BlackPicture(16384, 1); }), u"", u"CHAT"},
    {"picture_9000_by_9000", Picture3([] { return craft::BlackPicture(9000, 9000); }), NO_PICTURES, u""},
    {"picture_8000_by_8000_loads", Picture3([] { return craft::BlackPicture(8000, 8000); }), u"", u"CHAT"},
    // Chunks read before the image data, the header among them: 64 load, 65 do not (a repeated
    // tRNS is warned about and passed over).
    {"picture_64_chunks_before_its_image_data_loads",
     Picture3([] { return GoodPicture(std::vector<Bytes>(63, craft::Chunk("tRNS", {0, 1, 0, 2, 0, 3}))); }), u"",
     u"CHAT"},
    {"picture_65_chunks_before_its_image_data",
     Picture3([] { return GoodPicture(std::vector<Bytes>(64, craft::Chunk("tRNS", {0, 1, 0, 2, 0, 3}))); }),
     NO_PICTURES, u""},
    {"picture_unknown_critical_chunk", Picture3([] { return GoodPicture({craft::Chunk("GRIB", {1, 2, 3})}); }),
     NO_PICTURES, u""},
    {"picture_unknown_ancillary_chunk_loads",
     Picture3([] { return GoodPicture({craft::Chunk("grIb", {1, 2, 3})}); }), u"", u"CHAT"},
    {"picture_is_text", Picture3([] { return Bytes{'p', 'a', 's', ' ', 'u', 'n', 'e', ' ', 'i', 'm', 'a', 'g', 'e'}; }),
     NO_PICTURES, u""},
    // A 1 by 1 Windows bitmap: the game decodes it itself, on every toolkit.
    {"picture_is_a_bitmap",
     Picture3([] {
         const uint8_t header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40,
                                   0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
         Bytes bmp(58, 0);
         std::memcpy(bmp.data(), header, sizeof header);
         bmp[54 + 2] = 255;  // one red pixel
         return bmp;
     }),
     u"", u"CHAT"},
};

class BadInputTest : public testing::TestWithParam<BadInput> {
protected:
    void SetUp() override { HeadlessReset(); }
    ScratchDir dir;
};

TEST_P(BadInputTest, PlaysOrEndsWithTheRightBox) {
    const BadInput& c = GetParam();
    WriteGameFiles(dir, "CHAT\n");
    c.spoil(dir);
    HeadlessPress(CTRL_NEW_GAME);
    for (char16_t letter : WRONG_LETTERS) HeadlessPress(letter);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_EQ(HeadlessShutdownCount(), 1);
    if (c.message.empty()) {
        EXPECT_TRUE(HeadlessMessages().empty());
        std::u16string word;
        for (size_t i = 0; i < c.times; ++i) word += c.word;
        word += c.tail;
        EXPECT_TRUE(ControlText(CTRL_STATUS) == expected::LOST + word)
            << "the status line does not show the one word of the dictionary";
    } else {
        ASSERT_EQ(HeadlessMessages().size(), 1u);
        EXPECT_EQ(HeadlessMessages()[0].title, expected::BOX_TITLE);
        EXPECT_EQ(HeadlessMessages()[0].text, c.message);
        EXPECT_TRUE(HeadlessCreationOrder().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Startup, BadInputTest, testing::ValuesIn(BAD_INPUTS),
                         [](const auto& p) { return std::string(p.param.name); });

#if defined(__unix__)
enum Verdict { LOADED = 10, REFUSED = 20, DIED = -1 };

// Runs `work` in a child process whose address space may grow by `headroom` bytes only, so that
// taking more memory than that kills it (or makes the allocator give up): its result (0 to
// 255), or DIED.
void* volatile heldFreeBlock;  // the child's blocks taken from its heap, never used

int InLittleMemory(size_t headroom, const std::function<int()>& work) {
    pid_t pid = fork();
    if (pid == 0) {
        // The room is the headroom only: the blocks the parent freed in its heap (over 100 MiB
        // in an optimised build) are taken first, and every large block is mapped on its own as
        // at a process's start (glibc raises that threshold as large blocks are freed).
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        for (size_t left = mallinfo2().fordblks; left >= 4096; left -= 4096)
            heldFreeBlock = malloc(4096);
        unsigned long long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        rlimit limit{now + headroom, now + headroom};
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        alarm(10);  // a report that finds no memory for itself may hang: that is a death too
        _exit(work());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return DIED;
    return WEXITSTATUS(status);
}

int DecodeWithLittleMemory(const Bytes& png, size_t headroom) {
    return InLittleMemory(headroom, [&] {
        TkBitmap out;
        return DecodePicture(png.data(), png.size(), out) ? LOADED : REFUSED;
    });
}

TEST(PictureMemoryTest, OversizedPictureIsRefusedBeforeItsPixelsAreTaken) {
    const size_t headroom = 64u << 20;
    // Within the side limit, over the pixel limit, and all of it honest image data: only the
    // check on the header refuses it, and 16000 x 16000 pixels would need 1 GB.
    EXPECT_EQ(DecodeWithLittleMemory(craft::BlackPicture(16000, 16000), headroom), REFUSED);
    // A picture at the pixel limit loads in the same room: what a load keeps does not grow with
    // the picture (8000 x 8000 pixels would need 256 MB).
    EXPECT_EQ(DecodeWithLittleMemory(craft::BlackPicture(8000, 8000), headroom), LOADED);
}

enum Start { OPENED = 10, DICTIONARY_BOX = 20, PICTURES_BOX = 30, WORD_BOX = 40 };

// The whole start-up, from the working directory, with `headroom` bytes of memory to take, and
// then, with `newGame`, a game of the one word of the dictionary, played to its end: what it
// showed (OPENED once the game was lost, with the word on the status line), or DIED.
int StartWithLittleMemory(size_t headroom, bool newGame = false) {
    return InLittleMemory(headroom, [newGame] {
        HeadlessReset();
        if (newGame) {
            HeadlessPress(CTRL_NEW_GAME);
            for (char16_t letter : WRONG_LETTERS) HeadlessPress(letter);
        }
        if (GameMain() != 0) return 4;
        const auto& shown = HeadlessMessages();
        if (shown.empty()) {
            if (HeadlessCreationOrder().empty()) return 5;
            return !newGame || ControlText(CTRL_STATUS).rfind(expected::LOST, 0) == 0 ? OPENED : 7;
        }
        return shown.size() == 1 && shown[0].text == NO_DICTIONARY ? DICTIONARY_BOX
               : shown.size() == 1 && shown[0].text == NO_PICTURES ? PICTURES_BOX
               : shown.size() == 1 && shown[0].text == expected::NO_MEMORY_FOR_WORD ? WORD_BOX
                                                                    : 6;
    });
}

struct MemoryCase {
    const char* name;
    std::function<void(const ScratchDir&)> spoil;
    int box;  // what shows when the files do not fit
};
void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

const MemoryCase MEMORY_CASES[] = {
    // 24 MiB of the text, then the index of its lines, 3 MiB for 24 million lines.
    {"dictionary_of_line_ends", Dictionary(std::string(24 << 20, '\n')), DICTIONARY_BOX},
    {"dictionary_of_one_line", Dictionary(std::string(24 << 20, 'A')), DICTIONARY_BOX},
    {"picture_of_64_mib",
     Picture3([] {
         Bytes b = GoodPicture();
         b.resize(64 << 20, 0);
         return b;
     }),
     PICTURES_BOX},
};

class LittleMemoryTest : public testing::TestWithParam<MemoryCase> {
protected:
    ScratchDir dir;
};

// Whichever allocation of the loaders runs out of memory, start-up shows the box and ends with
// code 0; nothing aborts. The room a start-up needs differs from one build to the next (the
// sanitizers, the optimisation), so it is measured here, in steps of COARSE mebibytes: first
// the room in which the game opens with good files; the spoilt file does not fit in it; then
// steps up from there until the game opens, and every mebibyte of the last step.
TEST_P(LittleMemoryTest, ShowsTheBoxOrPlaysWhateverAllocationFails) {
    const MemoryCase& c = GetParam();
    constexpr size_t COARSE = 8, MOST = 512;
    WriteGameFiles(dir, "CHAT\n");
    size_t good = 0;
    while (good <= MOST && StartWithLittleMemory(good << 20) != OPENED) good += COARSE;
    ASSERT_LE(good, MOST) << "the good files do not fit in " << MOST << " MiB more";
    c.spoil(dir);
    auto start = [&](size_t mib) {
        int seen = StartWithLittleMemory(mib << 20);
        EXPECT_TRUE(seen == c.box || seen == OPENED) << mib << " MiB more: " << seen;
        return seen;
    };
    ASSERT_EQ(start(good), c.box) << "the files fit in the room of good ones, " << good << " MiB";
    size_t fits = good + COARSE;
    while (fits <= MOST && start(fits) != OPENED) fits += COARSE;
    ASSERT_LE(fits, MOST) << "the files do not fit in " << MOST << " MiB more";
    for (size_t mib = fits - COARSE + 1; mib < fits; ++mib) start(mib);
}

// A game takes memory for its word and its mask alone, each in UTF-16, twice the bytes of its
// line: in less room a box says so and the window stays as it was; nothing aborts. Measured from
// the room in which the dictionary of the one 8 MiB word opens the window.
class GameMemoryTest : public testing::Test {
protected:
    ScratchDir dir;
};

TEST_F(GameMemoryTest, WordThatDoesNotFitShowsABoxAndTheGameGoesOn) {
    constexpr size_t WORD_MIB = 8, MOST = 512;
    WriteGameFiles(dir, "CHAT\n");
    Dictionary(std::string(WORD_MIB << 20, 'A'))(dir);
    size_t opens = 0;
    while (opens <= MOST && StartWithLittleMemory(opens << 20) != OPENED) ++opens;
    ASSERT_LE(opens, MOST) << "the dictionary does not fit in " << MOST << " MiB more";
    std::vector<int> seen;
    for (size_t mib = opens; mib <= opens + 4 * WORD_MIB + 2; ++mib) {
        seen.push_back(StartWithLittleMemory(mib << 20, true));
        EXPECT_TRUE(seen.back() == WORD_BOX || seen.back() == OPENED) << mib << " MiB more: " << seen.back();
    }
    EXPECT_EQ(seen.front(), WORD_BOX) << "the word fits in the room of the start-up, " << opens << " MiB";
    EXPECT_EQ(seen.back(), OPENED) << "the word and its mask do not fit in four times its size more";
}

INSTANTIATE_TEST_SUITE_P(Startup, LittleMemoryTest, testing::ValuesIn(MEMORY_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PictureMemoryTest, ChunkThatClaimsGigabytesTakesNone) {
    // A file of 53 bytes whose text chunk says it holds 2 GB: refused as cut short, without
    // first making room for what it claims.
    Bytes liar = Cut(GoodPicture(), IHDR_END);
    craft::PutBe(liar, 0x7FFF0000, 4);
    for (char c : std::string("tEXtComment\0Grib", 16)) liar.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(DecodeWithLittleMemory(liar, 64u << 20), REFUSED);
}
#endif

}  // namespace
