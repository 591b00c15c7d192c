// word_list.h: the dictionary read from dico.txt, and the random draw of a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An ordered sequence of UTF-16 entries, stored back to back in one buffer.
// ends[i] is the offset just past entry i in text.
struct WordList {
    std::vector<char16_t> text;
    std::vector<size_t> ends;
};

void WordListAppend(WordList& list, std::u16string_view entry);
size_t WordListSize(const WordList& list);
std::u16string_view WordListEntry(const WordList& list, size_t index);

// Splits the bytes of a dictionary file into lines (LF, CR LF or CR) and appends each line,
// decoded, to `list`. `atEnd` says whether these are the file's last bytes; until then a
// partial last line is kept in `pending` for the next call.
struct WordListReader {
    std::vector<uint8_t> pending;  // bytes of the line not yet terminated
    bool lastWasCr = false;        // the previous chunk ended in CR: a leading LF belongs to it
};
void WordListFeed(WordList& list, WordListReader& reader, const uint8_t* data, size_t size);
void WordListFinish(WordList& list, WordListReader& reader);

// Decodes one line: strict UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252, each
// byte one character. Appends the result to `out`.
void DecodeLine(const uint8_t* data, size_t size, std::vector<char16_t>& out);

// Reads resourceDir + "dico.txt" into gGame.words. Non-zero when the file was opened and read.
int LoadWordList();

// A copy of one entry of gGame.words, chosen uniformly at random. Requires a non-empty list.
std::u16string DrawRandomWord();

// A uniformly distributed integer in [0, bound - 1] from the program-wide generator, which is
// seeded once per run at its first use. `bound` must be at least 1.
uint64_t RandomBelow(uint64_t bound);
