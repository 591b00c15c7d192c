// check.h: gribanol-dico, the checker of a word list for players, and what each platform gives it.
//
// The portable half (check.cpp) reads the list with the game's own word-list code and judges
// every line; the platform half (check_linux.cpp, check_win32.cpp) measures text in the
// masked-word field's font as that platform's game lays the field out, and writes the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The masked-word field's font as the platform chose it.
struct FieldFont {
    std::u16string family;      // the face that stands for the one the game asks for
    long long unitsPerPixel;    // FieldTextWidth counts in these
    int room;                   // pixels of text the field shows without scrolling
};

// Opens the field's font; false when the platform cannot.
bool OpenFieldFont(FieldFont& font);
// The width of `text` laid out as one run in the field's font, in font units.
long long FieldTextWidth(std::u16string_view text);
void CloseFieldFont();

// One line of the report on standard output, and one message on standard error; each gets
// its line end.
void SayLine(std::u16string_view line);
void SayError(std::u16string_view line);

// The whole program past the platform's entry point: `args` are its arguments without the
// program's name. Returns the exit code: 0 for a clean list, 1 for a list with a fault,
// 2 when the file cannot be read or the arguments are wrong.
int CheckMain(const std::vector<std::u16string>& args);
