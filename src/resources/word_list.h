// word_list.h: the dictionary read from dico.txt, and the random draw of a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/words.h"
#include "memory/malloc_bytes.h"
#include "resources/load_fault.h"
#include "text/utf.h"


// The list's blocks grow through this function: realloc, unless a test makes memory run out.
extern void* (*gWordListRealloc)(void* block, size_t size);

size_t WordListSize(const WordList& list);
// Entry `index`, or an empty text when the list has no such entry; `windows1252`, when given, is
// set when its bytes were not UTF-8 and were read as Windows-1252.
std::u16string WordListEntry(const WordList& list, size_t index, bool* windows1252 = nullptr);
// The same into `out`, from memory that can be refused: false, and `out` empty, when there is
// not enough for it (a line may be as long as the dictionary).
bool WordListEntryText(const WordList& list, size_t index, Utf16Text& out);

// Reading a text into a list: WordListRoom gives room for `count` (at least 1) more bytes,
// nullptr when memory runs out; WordListAdd takes the first `count` of them into the text and
// ends the lines they end (LF, CR LF or CR, also when a CR LF is split between two additions),
// false when memory ran out for the index of lines (now or before: the list then keeps the
// lines it could index and takes no more); WordListFinish ends the last line when no terminator
// follows it.
uint8_t* WordListRoom(WordList& list, size_t count);
bool WordListAdd(WordList& list, size_t count);
void WordListFinish(WordList& list);
// WordListRoom, a copy of the bytes and WordListAdd; false when memory runs out.
bool WordListFeed(WordList& list, const uint8_t* data, size_t size);

// How the line ends are found: byte by byte, 16 bytes at a time (SSE2), or 32 (AVX2). The
// fastest path this processor can run is taken; tests force the others.
enum class LineEndPath { Plain, Sse2, Avx2 };
struct CpuFeatures {
    bool avx2 = false, popcnt = false, lzcnt = false, bmi1 = false;
};
// The path for a processor with these extensions (and what this build holds).
LineEndPath LineEndPathFor(const CpuFeatures& cpu);
// Takes `path` from now on; false, and nothing changes, when this build or processor lacks it.
bool ForceLineEndPath(LineEndPath path);

// Decodes one line: strict UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252, each
// byte one character. Appends the result to `out`; false when it was read as Windows-1252.
bool DecodeLine(const uint8_t* data, size_t size, std::u16string& out);

// Reads dir + "dico.txt" into `words`, which is empty. `dir` ends in a path separator, or is
// empty for the working directory itself. Non-zero when the file was opened and read to its
// end; zero when it cannot be opened, on a read error, and when the dictionary does not fit in
// memory, and then `words` is left empty.
int LoadWordList(const std::u16string& dir, WordList& words);
// The same for a file of any name: `path` names it whole.
int LoadWordListFile(const std::u16string& path, WordList& words);
// The same, saying why it failed: LoadFault::None when it was read.
LoadFault ReadWordListFile(const std::u16string& path, WordList& words);

// A copy of one entry of `words`, chosen uniformly at random; an empty text for an empty list.
std::u16string DrawRandomWord(const WordList& words);
