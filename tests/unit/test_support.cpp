// test_support.cpp: fixtures shared by the unit tests.
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "../support/png_craft.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "resources/stage_images.h"
#include "resources/word_list.h"
#include "window/main_window.h"
#include "play/play.h"
#include "text/utf.h"
#include "toolkit/headless/headless.h"

// A call the toolkit's contract does not allow fails the test that made it, though the headless
// toolkit, as every backend, ignores it.
static const bool gContractBreachFails = [] {
    // Runs during static initialisation, so the handler is in place before the first test.
    // ADD_FAILURE is not fatal: the test is marked as failed but carries on. The returned true
    // only gives the constant a value to be initialised with.
    HeadlessOnContractBreach(
        [](const std::string& what) { ADD_FAILURE() << "the contract does not allow " << what; });
    return true;
}();

// The three numbers are taken in the order red, green, blue, and each must lie within 0 to 255, as
// the narrowing to a byte would wrap a larger one.
TkColor expected::Color(const std::string& key) {
    const std::vector<int> rgb = facts::Numbers(key, 3);
    return TkColor{uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])};
}

TkRect expected::Rect(const std::string& control) {
    const facts::Control& c = facts::ControlOf(control);
    return TkRect{c.x, c.y, c.width, c.height};
}

// Copies by iterator range, so zero bytes inside the string are kept.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string ToUtf8String(const std::u16string& s) { return ToUtf8(s); }

// Keeps folder names distinct when two are made within one clock tick, as can happen when a test
// holds two ScratchDirs at once.
static std::atomic<int> gScratchCounter{0};

ScratchDir::ScratchDir(bool enter) : entered(enter) {
    path = std::filesystem::temp_directory_path() /
           ("gribanol-test-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
            std::to_string(gScratchCounter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    // Saved before the switch below, as the destructor needs the folder to return to.
    previous = std::filesystem::current_path();
    if (entered) std::filesystem::current_path(path);
}

ScratchDir::~ScratchDir() {
    // The process must step out of the folder before it is removed, since Windows refuses to
    // delete a current directory.
    if (entered) std::filesystem::current_path(previous);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // folder is then simply left behind.
    std::filesystem::remove_all(path, ec);
}

void ScratchDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // Binary mode keeps "\n" as one byte on Windows, where text mode would write two and also
    // corrupt PNG data.
    std::ofstream out(path / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ScratchDir::Write(const std::string& name, const std::string& text) const {
    Write(name, Bytes(text));
}

// Builds the optional chunks and hands them to the encoder along with the samples. PNG requires
// PLTE ahead of tRNS, hence the order of the pushes. One source at most fills tRNS: palette alpha
// first, then the grey key, then the red, green and blue key. A negative grey or red means no key,
// because 0 is a valid sample value. Each key sample takes two bytes whatever the bit depth.
std::vector<uint8_t> EncodePng(const PngPicture& pic) {
    std::vector<craft::Bytes> before;
    if (!pic.palette.empty()) {
        craft::Bytes plte;
        for (TkColor c : pic.palette) plte.insert(plte.end(), {c.r, c.g, c.b});
        before.push_back(craft::Chunk("PLTE", plte));
    }
    craft::Bytes trns;
    if (!pic.paletteAlpha.empty()) {
        trns = pic.paletteAlpha;
    } else if (pic.trnsGrey >= 0) {
        craft::PutBe(trns, static_cast<uint32_t>(pic.trnsGrey), 2);
    } else if (pic.trnsRed >= 0) {
        craft::PutBe(trns, static_cast<uint32_t>(pic.trnsRed), 2);
        craft::PutBe(trns, static_cast<uint32_t>(pic.trnsGreen), 2);
        craft::PutBe(trns, static_cast<uint32_t>(pic.trnsBlue), 2);
    }
    if (!trns.empty()) before.push_back(craft::Chunk("tRNS", trns));
    return craft::Picture(pic.width, pic.height, pic.colorType, pic.bitDepth, pic.interlaced, pic.sample, before);
}

std::vector<uint8_t> SolidPng(int width, int height, TkColor color) {
    return craft::SolidPicture(width, height, color.r, color.g, color.b);
}

std::string StageFile(int k) { return ToUtf8(StageFileName(k)); }

// Gives each stage its own colour so a test can tell which picture is shown: stage 1 is (20, 190,
// 90) and stage 7 is (140, 130, 90).
TkColor StageColor(int k) {
    return TkColor{static_cast<uint8_t>(20 * k), static_cast<uint8_t>(200 - 10 * k), 90};
}

// An empty dictionary string still creates dico.txt, so the file is present but without words.
void WriteGameFiles(const ScratchDir& dir, const std::string& dictionary) {
    dir.Write("dico.txt", dictionary);
    for (int k = 1; k <= STAGE_COUNT; ++k)
        dir.Write(StageFile(k), SolidPng(GALLOWS_WIDTH, GALLOWS_HEIGHT, StageColor(k)));
}

void FeedWords(WordList& list, const std::vector<std::u16string>& words) {
    std::string text;
    // Every word, the last included, ends in a newline, as in a dictionary file with one word per
    // line.
    for (const auto& w : words) text += ToUtf8String(w) + "\n";
    if (!WordListFeed(list, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        throw std::runtime_error("no memory for the word list");
    WordListFinish(list);
}

// Sets up a playable game without GameMain or any file: the toolkit and the state are reset first,
// so that the words and pictures loaded next are not wiped, and the window is created last, once
// its data is there.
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
        // Pixels are stored blue, green, red, alpha, so stage 1 is written as 90, 190, 20, 255.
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

// Sends one press per UTF-16 unit, through the same queue as the control ids.
void PressLetters(const std::u16string& letters) {
    for (char16_t c : letters) HeadlessPress(c);
    RunEventLoop();
}

std::u16string ControlText(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    // The placeholder makes a comparison fail with a readable text when the control does not
    // exist, and differs from a control whose text is empty.
    return c ? c->text : u"<no control>";
}

bool ControlEnabled(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    // A control that does not exist counts as disabled.
    return c && c->enabled;
}

bool ControlVisible(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    return c && c->visible;
}

std::optional<TkColor> FieldBackground(int id) {
    const HeadlessControl* c = HeadlessFind(id);
    // An empty result covers both a control that does not exist and one with no background of its
    // own.
    if (!c || !c->hasBackground) return std::nullopt;
    return c->background;
}

// The casts to int matter, as a stream would print uint8_t values as characters.
void PrintTo(const TkColor& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// Compares the screen with the colour over the full gallows area, so one pixel left from another
// stage is enough to return false.
bool GallowsAll(TkColor color) {
    for (int y = 0; y < GALLOWS_HEIGHT; ++y)
        for (int x = 0; x < GALLOWS_WIDTH; ++x)
            if (!(HeadlessScreenPixel(CTRL_GALLOWS, x, y) == color)) return false;
    return true;
}
