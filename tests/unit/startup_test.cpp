// startup_test.cpp: the whole program on the headless toolkit, from start-up to exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "game/controls.h"
#include "game/game_state.h"
#include "resources/word_list.h"
#include "game/rules.h"
#include "app/startup.h"
#include "test_support.h"
#include "toolkit/headless/headless.h"

namespace {

using expected::NO_DICTIONARY;
using expected::NO_PICTURES;

// Each test starts in a new scratch folder, because the dir member is built, and made the working
// directory, before SetUp runs. Its destructor goes back to the previous folder even when a failed
// ASSERT leaves the test early. A test lays out files and queues input first, then calls GameMain,
// then reads gGame and the headless records, which still hold their values after the program has
// ended.
class StartupTest : public testing::Test {
protected:
    void SetUp() override { HeadlessReset(); }
    ScratchDir dir;
};

TEST_F(StartupTest, AllFilesPresentOpensTheWindowAndExitsZero) {
    WriteGameFiles(dir, "CHAT\n");
    // Input has to be queued before GameMain, because the event loop runs inside that call and
    // returns once the queue is dry.
    HeadlessPress(CTRL_NEW_GAME);
    HeadlessPress('C');
    EXPECT_EQ(GameMain(), 0);
    EXPECT_TRUE(HeadlessMessages().empty());
    EXPECT_EQ(HeadlessMainWindow().caption, expected::CAPTION);
    // CHAT is the only word, so the round must pick it, and the guess C uncovers the first of its
    // four letters.
    EXPECT_EQ(ControlText(CTRL_MASK), u"C---");
    EXPECT_EQ(HeadlessShutdownCount(), 1);
    std::u16string dirText = dir.path.u16string();
    EXPECT_EQ(gGame.resourceDir,
              dirText + static_cast<char16_t>(std::filesystem::path::preferred_separator));
}

struct MissingCase {
    const char* name;
    bool dictionary;
    // Holds the stages that do exist on disk, not the missing ones, so an empty list means no
    // picture at all.
    std::vector<int> picturesPresent;
    std::u16string message;
};
// GoogleTest finds this by argument lookup and prints the case name in failures, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }


class MissingFilesTest : public StartupTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFilesTest, OneBoxThenExitZeroWithoutAWindow) {
    const MissingCase& c = GetParam();
    if (c.dictionary) dir.Write("dico.txt", "CHAT\n");
    for (int k : c.picturesPresent)
        dir.Write(StageFile(k), SolidPng(GALLOWS_WIDTH, GALLOWS_HEIGHT, StageColor(k)));
    EXPECT_EQ(GameMain(), 0);
    // ASSERT rather than EXPECT, since the lines below index the first message and must not run on
    // an empty list.
    ASSERT_EQ(HeadlessMessages().size(), 1u);
    EXPECT_EQ(HeadlessMessages()[0].title, expected::BOX_TITLE);
    EXPECT_EQ(HeadlessMessages()[0].text, c.message);
    EXPECT_FALSE(HeadlessMessages()[0].windowOpen);
    EXPECT_TRUE(HeadlessCreationOrder().empty());
    EXPECT_EQ(HeadlessMainWindow().caption, u"");
    EXPECT_EQ(HeadlessShutdownCount(), 1);
}

// The two cases without a dictionary expect the same text with and without pictures, so the
// dictionary message takes precedence and only one box appears. Removing picture 7 or picture 1
// covers both ends of the stage range, where a loop bound off by one would go unnoticed with a
// middle picture. The case names become test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Startup, MissingFilesTest,
    testing::Values(
        MissingCase{"dictionary_missing", false, {1, 2, 3, 4, 5, 6, 7}, NO_DICTIONARY},
        MissingCase{"everything_missing", false, {}, NO_DICTIONARY},
        MissingCase{"all_pictures_missing", true, {}, NO_PICTURES},
        MissingCase{"picture_7_missing", true, {1, 2, 3, 4, 5, 6}, NO_PICTURES},
        MissingCase{"picture_1_missing", true, {2, 3, 4, 5, 6, 7}, NO_PICTURES}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StartupTest, NothingIsReadOrShownWhenTheToolkitCannotStart) {
    // With the dictionary missing, reading the files would show a box.
    WriteGameFiles(dir, "CHAT\n");
    std::filesystem::remove(dir.path / "dico.txt");
    HeadlessFailInit(true);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_TRUE(HeadlessMessages().empty());
    EXPECT_FALSE(HeadlessMainWindow().open);
    EXPECT_TRUE(HeadlessCreationOrder().empty());
    // Shutdown is expected once even though initialisation failed.
    EXPECT_EQ(HeadlessShutdownCount(), 1);
}

TEST_F(StartupTest, DictionaryMissingLoadsNoPicture) {
    WriteGameFiles(dir, "");
    std::filesystem::remove(dir.path / "dico.txt");
    EXPECT_EQ(GameMain(), 0);
    // All the pictures are on disk here, so a width of 0 shows that loading was skipped, not that
    // a file was absent.
    for (int k = 1; k <= STAGE_COUNT; ++k) EXPECT_EQ(gGame.stages.image[k].width, 0) << k;
}

// A dictionary that exists but has no words is not a start-up error: no box appears, and the
// player learns of it from the status line on asking for a new game.
TEST_F(StartupTest, EmptyDictionaryStillOpensTheWindow) {
    WriteGameFiles(dir, "");
    HeadlessPress(CTRL_NEW_GAME);
    EXPECT_EQ(GameMain(), 0);
    EXPECT_TRUE(HeadlessMessages().empty());
    EXPECT_EQ(ControlText(CTRL_STATUS), expected::EMPTY_DICTIONARY);
}

TEST_F(StartupTest, FilesComeFromTheWorkingDirectoryOnly) {
    // The files in another folder (as if beside the program) are not looked at.
    ScratchDir beside(false);
    WriteGameFiles(beside, "LOIN\n");
    EXPECT_EQ(GameMain(), 0);
    ASSERT_EQ(HeadlessMessages().size(), 1u);
    EXPECT_EQ(HeadlessMessages()[0].text, NO_DICTIONARY);
}

// The folder the files are read from ends in exactly one separator: the root's own ("/", or
// "C:\" on Windows) gets no second one before "dico.txt".
TEST_F(StartupTest, WorkingDirectoryEndsInOneSeparator) {
    const std::filesystem::path scratch = std::filesystem::current_path();
    const std::u16string separator(1, std::filesystem::path::preferred_separator);
    // A root such as "/" already ends in its separator and is expected unchanged, while a folder
    // such as "/tmp/x" must become "/tmp/x/".
    const std::pair<std::filesystem::path, std::u16string> rows[] = {
        {scratch.root_path(), scratch.root_path().u16string()},
        {scratch, scratch.u16string() + separator}};
    for (const auto& [folder, expected] : rows) {
        std::filesystem::current_path(folder);
        EXPECT_EQ(GameMain(), 0);  // no dictionary in either: the box, then the end
        EXPECT_EQ(gGame.resourceDir, expected) << folder;
    }
    std::filesystem::current_path(scratch);
}

TEST_F(StartupTest, StartsFromAZeroedStateEachRun) {
    WriteGameFiles(dir, "CHAT\n");
    // These lines leave a word, a count and a list entry behind in the global state, as an earlier
    // run could.
    ASSERT_TRUE(gGame.targetWord.Allocate(5));
    gGame.wrongGuesses = 5;
    FeedWords(gGame.words, {u"VIEUX"});
    EXPECT_EQ(GameMain(), 0);
    // One word means only CHAT is left; had VIEUX survived, the size would be 2.
    EXPECT_EQ(WordListSize(gGame.words), 1u);
    EXPECT_TRUE(gGame.targetWord.empty());
    EXPECT_EQ(gGame.wrongGuesses, 0);
    // No press was queued, so no round has begun and the state still counts as game over.
    EXPECT_EQ(gGame.gameOver, 1);
    EXPECT_EQ(gGame.statusText, expected::WELCOME);
    EXPECT_EQ(ControlText(CTRL_STATUS), expected::WELCOME);
}

}  // namespace
