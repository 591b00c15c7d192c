// hostile_files_test.cpp: files made to cost as much time or memory as they can, through the
// whole start-up on the headless toolkit, each in a child process with bounds on its wall time
// and on how far its resident memory rises. The bounds leave room for the sanitizers, a zlib
// built with the fuzzers' instrumentation (about 13 times slower on empty deflate blocks) and a
// busy machine; each fault they guard against costs one to three orders of magnitude more, and
// a picture that should be refused and loads fails whatever the time.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../support/child_measure.h"
#include "../support/hostile_files.h"
#include "app/startup.h"
#include "resources/stage_images.h"
#include "test_support.h"
#include "toolkit/headless/headless.h"
#include "game/controls.h"
#include "game/rules.h"
#include "toolkit/pictures.h"

namespace {

using hostile::Bytes;

struct Hostile {
    const char* name;
    std::function<Bytes()> picture;  // written as 03.png; nothing when empty
    bool opens;                      // the window opens; else the pictures message shows
    double seconds;                  // bound on the start-up's wall time
    bool deepDirectory = false;      // start in a directory deeper than PATH_MAX
};
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

constexpr size_t CAP = static_cast<size_t>(MAX_PICTURE_FILE_BYTES);

const Hostile HOSTILES[] = {
    // 63.5 GiB of zeros after the last row: 150 s when decoding inflated the rest of the stream.
    {"drain_after_the_rows", [] { return hostile::DrainPng(CAP); }, true, 30},
    // 2 GB of zlib's slowest input, empty dynamic blocks: 13 s to inflate, refused after 2 MiB.
    {"empty_deflate_blocks", [] { return hostile::EmptyBlocksPng(CAP); }, false, 30},
    {"giant_ancillary_chunk", [] { return hostile::GiantChunkPng(CAP - 4096); }, true, 5},
    {"interlaced_at_its_limit", [] { return hostile::ZeroPng(2048, 2048, 16, 6, true); }, true, 5},
    {"interlaced_over_its_limit", [] { return hostile::ZeroPng(2049, 2048, 16, 6, true); }, false, 5},
    // 1,080 bytes that made a platform decoder take 500 MB.
    {"rle8_bitmap_declaring_8000_by_8000", [] { return hostile::Rle8Bitmap(8000, 8000); }, false, 5},
    {"icon_declaring_8000_by_8000", [] { return hostile::BigIcon(8000, 8000, 64); }, false, 5},
    // A PNG inside an icon goes through the game's own decoder and its limits.
    {"icon_png_drain_after_the_rows", [] { return bitmap_craft::IconFile({hostile::DrainPng(CAP - 64)}); }, true, 30},
    {"icon_png_empty_deflate_blocks", [] { return bitmap_craft::IconFile({hostile::EmptyBlocksPng(CAP - 64)}); }, false, 30},
    // 22 folders of 200 characters: the whole name of a file is longer than PATH_MAX.
    {"working_directory_deeper_than_path_max", nullptr, true, 5, true},
};

class HostileFileTest : public testing::TestWithParam<Hostile> {};

std::string DeepName(int i) { return std::to_string(i) + std::string(200 - std::to_string(i).size(), 'd'); }

// Makes 22 nested folders of 200 characters under the working directory and enters them, one
// relative step at a time (no call can take their whole name at once).
void EnterDeepDirectory() {
    for (int i = 0; i < 22; ++i)
        if (mkdir(DeepName(i).c_str(), 0700) != 0 || chdir(DeepName(i).c_str()) != 0) _exit(3);
    if (std::filesystem::current_path().string().size() <= PATH_MAX) _exit(4);
}

// Removes what EnterDeepDirectory made under the working directory, by relative names too.
void RemoveDeepDirectory() {
    int depth = 0;
    while (depth < 22 && chdir(DeepName(depth).c_str()) == 0) ++depth;
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e.path().filename());
    while (depth-- > 0)
        if (chdir("..") != 0 || rmdir(DeepName(depth).c_str()) != 0) break;
}

void WriteHere(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

TEST_P(HostileFileTest, StartsWithinItsBounds) {
    const Hostile& c = GetParam();
    ScratchDir dir;  // the working directory
    const Bytes picture = c.picture ? c.picture() : Bytes{};
    ASSERT_LE(picture.size(), CAP);
    measure::Outcome o = measure::InChild(
        [&] {
            if (c.deepDirectory) EnterDeepDirectory();
            WriteHere("dico.txt", {'C', 'H', 'A', 'T', '\n'});
            for (int k = 1; k <= STAGE_COUNT; ++k)
                WriteHere(StageFile(k), k == 3 && c.picture ? picture
                                                                 : SolidPng(GALLOWS_WIDTH, GALLOWS_HEIGHT, StageColor(k)));
            HeadlessReset();
        },
        [] {
            GameMain();
            return HeadlessMessages().empty() && !HeadlessCreationOrder().empty();
        });
    if (c.deepDirectory) RemoveDeepDirectory();
    ASSERT_TRUE(o.ran) << "the start-up died";
    EXPECT_EQ(o.result, c.opens) << (c.opens ? "the window did not open" : "the picture was not refused");
    EXPECT_LT(o.seconds, c.seconds);
    // The file is read whole (at most 64 MiB); beyond it, a load takes little.
    EXPECT_LT(o.peakRiseBytes, static_cast<long long>(picture.size()) + (32LL << 20));
}

INSTANTIATE_TEST_SUITE_P(Startup, HostileFileTest, testing::ValuesIn(HOSTILES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
#endif
