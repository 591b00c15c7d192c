// check.h: gribanol-dico, the checker of a word list for players, and what each platform gives it.
//
// The portable half (check.cpp) reads the list with the game's own word-list code, judges every
// line against the masked-word field of every platform the game ships on, and can write the
// list cleaned; the platform half (check_linux.cpp, check_win32.cpp) measures text in the
// field's font as that platform lays it out, and writes the report and the clean list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The masked-word field's font as the platform chose it.
struct FieldFont {
    std::u16string family;    // the face that stands for the one the game asks for
    long long unitsPerPixel;  // FieldTextWidth counts in these
};

// Opens the field's font; false when the platform cannot.
bool OpenFieldFont(FieldFont& font);
// The width of `text` laid out as one run in the field's font, at fractions of a pixel (as the
// page lays text out), with the font's kerning where the platform applies it, in font units.
long long FieldTextWidth(std::u16string_view text);
// The advance of `c` in whole pixels, as the desktop's text layout places characters (GTK at
// rounded glyph positions, GDI in whole pixels).
long long FieldWholeAdvance(char16_t c);
void CloseFieldFont();

// One line of the report on standard output, and one message on standard error; each gets
// its line end.
void SayLine(std::u16string_view line);
void SayError(std::u16string_view line);

// Writes `bytes` as the whole of the file `path`, made or replaced; false when it cannot.
bool WriteWholeFile(const std::u16string& path, const std::string& bytes);

// The exit codes, which the manual page gives to players.
enum ExitCode {
    EXIT_READY = 0,        // the list is ready, or the clean list is written
    EXIT_FAULTS = 1,       // the list has a fault, or no word of it can be kept
    EXIT_UNREADABLE = 2,   // the file cannot be read, the arguments are wrong, or no font
    EXIT_UNWRITABLE = 3,   // the report or the clean list cannot be written
};

// The whole program past the platform's entry point: `args` are its arguments without the
// program's name. Returns the exit code, EXIT_UNWRITABLE only for the clean list: the platform
// half sees whether its report was written.
int CheckMain(const std::vector<std::u16string>& args);
