// measure_pictures.cpp: the time and the peak memory of decoding the costliest pictures we can
// make within the limits, each in a child process of its own.
//
//   measure_pictures [ROUNDS]
//
// Prints one row per picture: its file size, whether it loads, the median wall time of ROUNDS
// decodes (3 by default) and the largest rise of the resident set over the decode.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/child_measure.h"
#include "../support/hostile_files.h"
#include "resources/stage_images.h"
#include "toolkit/pictures.h"

namespace {

using hostile::Bytes;

// A case holds a function that builds its file rather than the file itself, so the table of cases
// stays small and main holds the bytes of one case at a time.
struct Case {
    // Printed as the first cell of a Markdown table row, so it must not contain a '|'.
    const char* name;
    std::function<Bytes()> make;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    // The largest cases are sized from this limit, less room for what wraps the filler. An empty
    // PNG chunk takes 12 bytes (length, type, checksum), so cap / 12 - 400 chunks leave at least
    // 4,800 bytes for the rest of the file. An icon of one image adds 6 + 16 = 22 bytes of
    // directory, which the 64 taken off cover.
    const size_t cap = static_cast<size_t>(MAX_PICTURE_FILE_BYTES);
    const Case cases[] = {
        {"20 x 20 PNG, image data inflating to 61 GiB of zeros", [&] { return hostile::DrainPng(cap); }},
        {"20 x 20 PNG, a 64 MiB ancillary chunk", [&] { return hostile::GiantChunkPng(cap - 4096); }},
        {"20 x 20 PNG, 5.6 million empty ancillary chunks", [&] { return hostile::ManyChunksPng(cap / 12 - 400, "grIb"); }},
        {"20 x 20 PNG, 5.6 million empty IDAT chunks", [&] { return hostile::ManyChunksPng(cap / 12 - 400, "IDAT"); }},
        {"20 x 20 PNG, 6 million empty dynamic deflate blocks", [&] { return hostile::EmptyBlocksPng(cap); }},
        {"16384 x 3906 RGBA 16-bit PNG", [] { return hostile::ZeroPng(16384, 3906, 16, 6, false); }},
        {"16384 x 3906 RGBA 16-bit PNG, interlaced", [] { return hostile::ZeroPng(16384, 3906, 16, 6, true); }},
        {"8000 x 8000 RGBA 16-bit PNG, interlaced", [] { return hostile::ZeroPng(8000, 8000, 16, 6, true); }},
        {"8000 x 8000 RGBA 16-bit PNG, interlaced, Paeth filter", [] { return hostile::PaethPng(8000, 8000, 16, 6, true); }},
        {"8000 x 8000 RGB 8-bit PNG, interlaced, Paeth filter", [] { return hostile::PaethPng(8000, 8000, 8, 2, true); }},
        {"16384 x 3906 RGBA 16-bit PNG, Paeth filter", [] { return hostile::PaethPng(16384, 3906, 16, 6, false); }},
        {"20 x 20 PNG, 3.9 million IDAT chunks of one empty block", [&] { return hostile::TinyIdatsPng(cap / 17 - 400); }},
        {"8000 x 8000 palette 1-bit PNG, interlaced", [] { return hostile::ZeroPng(8000, 8000, 1, 3, true); }},
        {"8000 x 8000 grey 8-bit PNG, interlaced", [] { return hostile::ZeroPng(8000, 8000, 8, 0, true); }},
        {"2048 x 2048 RGBA 16-bit PNG, interlaced, Paeth filter", [] { return hostile::PaethPng(2048, 2048, 16, 6, true); }},
        {"20 x 20 PNG, 2 MiB of empty dynamic deflate blocks, then its rows", [] { return hostile::EmptyBlocksPng(2 << 20); }},
        {"RLE8 bitmap declaring 512 x 512", [] { return hostile::Rle8Bitmap(512, 512); }},
        {"icon of 512 x 512 at 32 bits", [] { return hostile::BigIcon(512, 512, 512 * 512 * 4 + 512 * 512 / 8); }},
        {"64 MiB RLE8 bitmap declaring 512 x 512, runs of 255 pixels", [&] { return hostile::LongRle8Bitmap(cap); }},
        {"RLE8 bitmap declaring 512 x 512, runs of 255 pixels, at its bound", [] { return hostile::LongRle8Bitmap(14 + 40 + 1024 + 512 * 1026 + 2); }},
        {"icon holding a 20 x 20 PNG whose image data inflates to 61 GiB", [&] { return bitmap_craft::IconFile({hostile::DrainPng(cap - 64)}); }},
        {"1,080-byte RLE8 bitmap declaring 8000 x 8000", [] { return hostile::Rle8Bitmap(8000, 8000); }},
        {"icon declaring 8000 x 8000", [] { return hostile::BigIcon(8000, 8000, 64); }},
    };
    std::printf("| picture | file | loads | time (median of %d) | peak memory rise |\n|---|---|---|---|---|\n", rounds);
    for (const Case& c : cases) {
        // Built once per case and outside the measured call, so the cost of making the file is not
        // in the decode's time, and all rounds decode the same bytes.
        Bytes file = c.make();
        std::vector<measure::Outcome> runs;
        for (int i = 0; i < rounds; ++i)
            runs.push_back(measure::InChild([] {}, [&] {
                // The bitmap lives only inside the measured call; what comes back is whether the
                // decode succeeded, which fills the "loads" column.
                TkBitmap out;
                return DecodePicture(file.data(), file.size(), out);
            }));
        // Orders the runs by time alone, so that the middle element is the median.
        std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
        // With an even number of rounds this is the upper of the two middle runs: of 4, index 2,
        // the third fastest. The "loads" cell is taken from this same run.
        const measure::Outcome& m = runs[runs.size() / 2];
        long long peak = 0;
        // The peak is taken over all the runs, since the median run need not be the one that used
        // the most memory.
        for (const auto& r : runs) peak = std::max(peak, r.peakRiseBytes);
        // Sizes are in millions of bytes, not MiB: a file of 64 MiB shows as 67.1 MB.
        std::printf("| %s | %.1f MB | %s | %.3f s | %.1f MB |\n", c.name, file.size() / 1e6,
                    !m.ran ? "died" : m.result ? "yes" : "no", m.seconds, peak / 1e6);
        // Output to a pipe or a file is buffered in blocks; flushing shows each row before the
        // next slow case starts.
        std::fflush(stdout);
    }
    // A picture that is refused or whose child died does not change the exit status: the table
    // reports it, and nothing here passes or fails.
    return 0;
}
