// make_seeds.cpp: writes the fuzz seed corpora: pictures of every PNG colour type and bit depth,
// plain and interlaced, with and without tRNS, broken ones, bitmaps and icons of every layout,
// and dictionary cases.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/controls.h"
#include "support/bitmap_craft.h"
#include "support/png_craft.h"

namespace {

using craft::Bytes;
namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in its failed state and the write then does nothing, so this
    // one check reports it too. Nothing catches the exception, so the program ends there.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes Picture(int width, int height, int colorType, int depth, bool interlaced, bool trns,
              const std::vector<Bytes>& extra = {}) {
    std::vector<Bytes> chunks = extra;
    if (colorType == 3) {
        Bytes plte;
        for (int i = 0; i < (1 << depth); ++i) {
            plte.push_back(static_cast<uint8_t>(i * 40));
            plte.push_back(static_cast<uint8_t>(255 - i));
            plte.push_back(static_cast<uint8_t>(i * 7));
        }
        chunks.push_back(craft::Chunk("PLTE", plte));
    }
    if (trns) {
        Bytes t;
        if (colorType == 3) t = {0, 128, 255};
        else if (colorType == 0) t = {0, 1};
        else t = {0, 1, 0, 2, 0, 3};
        chunks.push_back(craft::Chunk("tRNS", t));
    }
    // Samples spread over the whole range of the depth.
    const unsigned maxSample = depth == 16 ? 0xFFFFu : (1u << depth) - 1;
    return craft::Picture(
        width, height, colorType, depth, interlaced,
        [maxSample](int x, int y, int ch) {
            return ((static_cast<unsigned>(x * 37 + y * 11 + ch * 71) * 2654435761u) >> 7) & maxSample;
        },
        chunks);
}

void MakePictureSeeds(const fs::path& dir) {
    struct Kind { int colorType; std::vector<int> depths; };
    const Kind kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const Kind& k : kinds)
        for (int depth : k.depths)
            for (bool interlaced : {false, true})
                for (bool trns : {false, true}) {
                    if (trns && (k.colorType == 4 || k.colorType == 6)) continue;  // alpha already
                    std::string name = "ct" + std::to_string(k.colorType) + "_d" + std::to_string(depth) +
                                       (interlaced ? "_adam7" : "") + (trns ? "_trns" : "") + ".png";
                    WriteFile(dir / name, Picture(5, 3, k.colorType, depth, interlaced, trns));
                }
    // Larger than the drawing area, so that the cut is exercised.
    WriteFile(dir / "large_palette.png", Picture(170, 140, 3, 8, false, false));
    WriteFile(dir / "large_adam7.png", Picture(165, 131, 2, 8, true, false));
    // Ancillary chunks libpng reads on the way.
    Bytes gama = {0, 0, 0xB1, 0x8F};
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'G', 'r', 'i', 'b'};
    Bytes phys = {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1};
    WriteFile(dir / "ancillary.png",
              Picture(4, 4, 2, 8, false, false,
                      {craft::Chunk("gAMA", gama), craft::Chunk("tEXt", text), craft::Chunk("pHYs", phys)}));
    // Broken files: cut at several points, a bad CRC, a wrong size in the header.
    Bytes good = Picture(6, 6, 2, 8, false, false);
    for (size_t cut : {size_t(8), size_t(20), size_t(33), good.size() / 2, good.size() - 12, good.size() - 1})
        WriteFile(dir / ("cut_" + std::to_string(cut) + ".png"), Bytes(good.begin(), good.begin() + cut));
    Bytes badCrc = good;
    badCrc[29] ^= 0x01;  // the first byte of IHDR's CRC
    WriteFile(dir / "bad_ihdr_crc.png", badCrc);
    Bytes liar = good;
    liar[19] = 60;  // the header says 60 wide, the data holds 6
    WriteFile(dir / "wrong_width.png", liar);
    WriteFile(dir / "bitmap.bmp", Bytes{'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                         1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 255, 0});
    // Bitmaps and icons at the bound their headers set, for the checks before any decoder.
    WriteFile(dir / "rle8.bmp", bitmap_craft::BitmapFile(bitmap_craft::Info{4, 4, 8, 1, 2}, 8, 4 * (2 * 4 + 2) + 2));
    WriteFile(dir / "icon_bitmap.ico", bitmap_craft::IconFile({bitmap_craft::IconImage(4, 4)}));
    WriteFile(dir / "icon_png.ico", bitmap_craft::IconFile({Picture(5, 3, 2, 8, false, false), good}));
    // Each layout of a bitmap or an icon that the game's decoder reads.
    for (const bitmap_craft::PixelCase& c : bitmap_craft::PixelCases(GALLOWS_WIDTH, GALLOWS_HEIGHT))
        WriteFile(dir / (std::string(c.name) + (c.icon ? ".ico" : ".bmp")), c.bytes);
}

// A list past two boundaries of the word list's blocks (WordList::BLOCK, 1 KiB): one between the
// CR and the LF of a CR LF, one just after a lone CR.
std::string PastBlockBoundaries() {
    std::string text;
    while (text.size() < 1000) text += "MAISON\n";
    text += std::string(1023 - text.size(), 'A') + "\r\n";
    while (text.size() < 2030) text += "CHAT\r";
    return text + std::string(2047 - text.size(), 'B') + "\rCHIEN\r\n";
}

// A dictionary seed: two bytes choosing how the target cuts the rest into reads, then the file.
void MakeWordListSeeds(const fs::path& dir) {
    const std::string cases[] = {
        "CHAT\r\nCHIEN\r\n",
        "CHAT\nCHIEN",
        "CHAT\rCHIEN\r",
        "CHAT\n\nCHIEN\n",
        "A\n\rB\r\rC",
        "\n\r\n\r",
        "\xEF\xBB\xBF" "CHAT\n",
        "\xC3\xA9t\xC3\xA9\n CHAT \n",
        "\xE9t\xE9\r\n\x80\x81\x9C\x9F\n",
        std::string("A\0B\n\0", 5),
        "\xF0\x9F\x98\x80\n\xF4\x8F\xBF\xBF\n",
        "\xC0\xAF\n\xE0\x80\xAF\n\xED\xA0\x80\n\xF4\x90\x80\x80\n",
        "A\xC3\nB\xA9\r\n\xE2\x82",
        "MAISON\r",
        PastBlockBoundaries(),
    };
    const uint8_t cuts[][2] = {{0, 0}, {1, 9}, {3, 77}, {16, 200}};
    int n = 0;
    for (const std::string& c : cases) {
        const uint8_t* cut = cuts[n % 4];
        Bytes seed = {cut[0], cut[1]};
        seed.insert(seed.end(), c.begin(), c.end());
        WriteFile(dir / ("dico_" + std::to_string(n++) + ".txt"), seed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE_DIR WORD_LIST_DIR\n", argv[0]);
        return 2;
    }
    // WriteFile creates no directories, so both must exist before the seeds are written.
    // Directories already there are left as they are, and seeds of the same name are overwritten.
    fs::create_directories(argv[1]);
    fs::create_directories(argv[2]);
    MakePictureSeeds(argv[1]);
    MakeWordListSeeds(argv[2]);
    return 0;
}
