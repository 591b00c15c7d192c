// test_support.h: fixtures shared by the unit tests: scratch folders, PNG files, a ready game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_facts.h"
#include "toolkit/toolkit.h"

// The game's facts as the tests expect them, from tests/facts/game_facts.txt, in the toolkit's
// types. (Inline, so that a table of cases in any test file may use them as it is built.)
namespace expected {
TkColor Color(const std::string& key);  // "color.white"
TkRect Rect(const std::string& control);  // "status", "A"
inline const TkColor WHITE = Color("color.white"), GREEN = Color("color.green"),
                     RED = Color("color.red");
inline const std::u16string CAPTION = facts::Text("window.caption");
inline const std::u16string WELCOME = facts::ControlOf("status").text;
inline const std::u16string CHOOSE = facts::Text("text.choose");
inline const std::u16string WON = facts::Text("text.won"), LOST = facts::Text("text.lost");
inline const std::u16string EMPTY_DICTIONARY = facts::Text("text.empty_dictionary");
inline const std::u16string BOX_TITLE = facts::Text("box.title");
inline const std::u16string NO_DICTIONARY = facts::Text("box.no_dictionary");
inline const std::u16string NO_PICTURES = facts::Text("box.no_pictures");
inline const std::u16string NO_MEMORY_FOR_WORD = facts::Text("box.no_memory_for_word");
}  // namespace expected

std::vector<uint8_t> Bytes(const std::string& s);
std::string ToUtf8String(const std::u16string& s);

// A fresh empty folder under the system's temporary folder, removed by the destructor. While
// `enter` is true it is also the working directory.
struct ScratchDir {
    explicit ScratchDir(bool enter = true);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void Write(const std::string& name, const std::string& text) const;
    std::filesystem::path path;
    std::filesystem::path previous;
    bool entered;
};

// Writes a PNG through libpng. `sample(x, y, channel)` gives each raw sample at the file's bit
// depth; channels follow the colour type (palette index, grey, grey+alpha, RGB, RGBA).
struct PngPicture {
    int width = 1;
    int height = 1;
    int colorType = 2;  // PNG_COLOR_TYPE_RGB
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<TkColor> palette;
    std::vector<uint8_t> paletteAlpha;  // tRNS for palette pictures
    int trnsGrey = -1;                  // tRNS for grey pictures
    int trnsRed = -1, trnsGreen = -1, trnsBlue = -1;  // tRNS for RGB pictures
    std::function<unsigned(int x, int y, int channel)> sample;
};
std::vector<uint8_t> EncodePng(const PngPicture& pic);
// An opaque RGB picture of one colour.
std::vector<uint8_t> SolidPng(int width, int height, TkColor color);

// The colour the tests give to stage picture k.
TkColor StageColor(int k);

// The k-th stage picture's file name, as the game spells it.
std::string StageFile(int k);

// Writes dico.txt with `dictionary` and the seven 159 by 128 stage pictures into `dir`.
void WriteGameFiles(const ScratchDir& dir, const std::string& dictionary);

// Feeds `list` the words as the lines of a UTF-8 text, each ended by LF, as a dico.txt holds them.
struct WordList;
void FeedWords(WordList& list, const std::vector<std::u16string>& words);

// A game ready to play on the headless toolkit, without files: the given words, solid stage
// pictures of StageColor(k), the welcome state, and the main window created.
void PrepareGame(const std::vector<std::u16string>& words);
// Presses the buttons as a player would, one after another, and lets the game handle them.
void Press(std::initializer_list<int> controls);
// Presses the letter buttons of each character of `letters`.
void PressLetters(const std::u16string& letters);

std::u16string ControlText(int id);
bool ControlEnabled(int id);
bool ControlVisible(int id);
// The background set on field `id`; nothing while it has the toolkit's default background.
std::optional<TkColor> FieldBackground(int id);
// Lets GoogleTest print colours in its messages.
void PrintTo(const TkColor& c, std::ostream* os);
// Whether every pixel a player sees on the drawing area has colour `c`.
bool GallowsAll(TkColor c);
