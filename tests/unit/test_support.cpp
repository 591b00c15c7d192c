// test_support.cpp: fixtures shared by the unit tests.
#include "test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "game/controls.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "window/main_window.h"
#include "play/play.h"
#include "text/utf.h"
#include "toolkit/headless/headless.h"

// A call the toolkit's contract does not allow fails the test that made it, though the headless
// toolkit, as every backend, ignores it.
static const bool gContractBreachFails = [] {
    HeadlessOnContractBreach(
        [](const std::string& what) { ADD_FAILURE() << "the contract does not allow " << what; });
    return true;
}();

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string ToUtf8String(const std::u16string& s) { return ToUtf8(s); }

static std::atomic<int> gScratchCounter{0};

ScratchDir::ScratchDir(bool enter) : entered(enter) {
    path = std::filesystem::temp_directory_path() /
           ("gribanol-test-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
            std::to_string(gScratchCounter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    previous = std::filesystem::current_path();
    if (entered) std::filesystem::current_path(path);
}

ScratchDir::~ScratchDir() {
    if (entered) std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void ScratchDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ScratchDir::Write(const std::string& name, const std::string& text) const {
    Write(name, Bytes(text));
}

static void AppendToVector(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
static void NoFlush(png_structp) {}

// What WritePng needs, all made before libpng runs: its errors leave with a longjmp, which must
// not skip the destructor of a C++ object.
struct PngToWrite {
    const PngPicture* pic;
    const png_color* palette;
    int paletteSize;
    png_bytepp rows;
    std::vector<uint8_t>* out;
};

static bool WritePng(const PngToWrite& w) {
    const PngPicture& pic = *w.pic;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    png_color_16 trns{};
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, w.out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pic.width), static_cast<png_uint_32>(pic.height),
                 pic.bitDepth, pic.colorType,
                 pic.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (w.paletteSize > 0) png_set_PLTE(png, info, w.palette, w.paletteSize);
    if (!pic.paletteAlpha.empty()) {
        png_set_tRNS(png, info, pic.paletteAlpha.data(), static_cast<int>(pic.paletteAlpha.size()), nullptr);
    } else if (pic.trnsGrey >= 0) {
        trns.gray = static_cast<png_uint_16>(pic.trnsGrey);
        png_set_tRNS(png, info, nullptr, 0, &trns);
    } else if (pic.trnsRed >= 0) {
        trns.red = static_cast<png_uint_16>(pic.trnsRed);
        trns.green = static_cast<png_uint_16>(pic.trnsGreen);
        trns.blue = static_cast<png_uint_16>(pic.trnsBlue);
        png_set_tRNS(png, info, nullptr, 0, &trns);
    }
    png_write_info(png, info);
    png_write_image(png, w.rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> EncodePng(const PngPicture& pic) {
    std::vector<png_color> plte;
    for (TkColor c : pic.palette) plte.push_back(png_color{c.r, c.g, c.b});
    int channels = pic.colorType == 0 || pic.colorType == 3 ? 1
                   : pic.colorType == 4                      ? 2
                   : pic.colorType == 2                      ? 3
                                                              : 4;
    size_t rowBits = static_cast<size_t>(pic.width) * channels * pic.bitDepth;
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(pic.height),
                                           std::vector<uint8_t>((rowBits + 7) / 8));
    for (int y = 0; y < pic.height; ++y) {
        size_t bit = 0;
        for (int x = 0; x < pic.width; ++x) {
            for (int ch = 0; ch < channels; ++ch) {
                unsigned v = pic.sample(x, y, ch);
                for (int b = pic.bitDepth - 1; b >= 0; --b, ++bit)
                    if ((v >> b) & 1) rows[y][bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    std::vector<uint8_t> out;
    out.reserve(1 << 16);
    if (!WritePng(PngToWrite{&pic, plte.data(), static_cast<int>(plte.size()), pointers.data(), &out}))
        throw std::runtime_error("EncodePng failed");
    return out;
}

std::vector<uint8_t> SolidPng(int width, int height, TkColor color) {
    PngPicture pic;
    pic.width = width;
    pic.height = height;
    pic.sample = [color](int, int, int ch) -> unsigned { return ch == 0 ? color.r : ch == 1 ? color.g : color.b; };
    return EncodePng(pic);
}

std::string StageFile(int k) { return ToUtf8(StageFileName(k)); }

TkColor StageColor(int k) {
    return TkColor{static_cast<uint8_t>(20 * k), static_cast<uint8_t>(200 - 10 * k), 90};
}

void WriteGameFiles(const ScratchDir& dir, const std::string& dictionary) {
    dir.Write("dico.txt", dictionary);
    for (int k = 1; k <= STAGE_COUNT; ++k)
        dir.Write(StageFile(k), SolidPng(GALLOWS_WIDTH, GALLOWS_HEIGHT, StageColor(k)));
}

void FeedWords(WordList& list, const std::vector<std::u16string>& words) {
    std::string text;
    for (const auto& w : words) text += ToUtf8String(w) + "\n";
    if (!WordListFeed(list, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        throw std::runtime_error("no memory for the word list");
    WordListFinish(list);
}

void PrepareGame(const std::vector<std::u16string>& words) {
    HeadlessReset();
    ResetGameState();
    FeedWords(gGame.words, words);
    for (int k = 1; k <= STAGE_COUNT; ++k) {
        TkBitmap& b = gGame.stages.image[k];
        b.width = GALLOWS_WIDTH;
        b.height = GALLOWS_HEIGHT;
        TkColor c = StageColor(k);
        if (!b.pixels.Allocate(size_t{GALLOWS_WIDTH} * GALLOWS_HEIGHT * 4))
            throw std::runtime_error("no memory for the stage pictures");
        for (size_t i = 0; i < b.pixels.size(); i += 4) {
            b.pixels[i] = c.b;
            b.pixels[i + 1] = c.g;
            b.pixels[i + 2] = c.r;
            b.pixels[i + 3] = 255;
        }
    }
    TkInit();
    if (!CreateMainWindow()) throw std::runtime_error("the headless window did not open");
}

void Press(std::initializer_list<int> controls) {
    for (int c : controls) HeadlessPress(c);
    RunEventLoop();  // returns when the queue runs dry
}

void PressLetters(const std::u16string& letters) {
    for (char16_t c : letters) HeadlessPress(c);
    RunEventLoop();
}

std::u16string ControlText(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    return c ? c->text : u"<no control>";
}

bool ControlEnabled(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    return c && c->enabled;
}

bool ControlVisible(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    return c && c->visible;
}

std::optional<TkColor> FieldBackground(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    if (!c || !c->hasBackground) return std::nullopt;
    return c->background;
}

void PrintTo(const TkColor& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

bool GallowsAll(TkColor color) {
    for (int y = 0; y < GALLOWS_HEIGHT; ++y)
        for (int x = 0; x < GALLOWS_WIDTH; ++x)
            if (!(HeadlessScreenPixel(CTRL_GALLOWS, x, y) == color)) return false;
    return true;
}
