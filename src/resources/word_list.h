// word_list.h: the dictionary read from dico.txt, and the random draw of a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A growable array of plain values on the C heap. Unlike std::vector it does not zero-fill what
// it reserves: room beyond the size costs no memory until written.
template <typename T>
struct RawArray {
    T* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;

    RawArray() = default;
    RawArray(const RawArray& other) = delete;
    RawArray(RawArray&& other) noexcept;
    RawArray& operator=(RawArray&& other) noexcept;
    ~RawArray();
    // Makes room for at least `count` values; false when memory runs out.
    bool Reserve(size_t count);
};

// An ordered sequence of UTF-16 entries, stored back to back in one buffer. The end of entry i
// is kept in 32 bits, relative to the start of its group of entries: a few bytes per word. A
// group whose text outgrows 32-bit offsets keeps its ends in 64 bits instead.
struct WordGroup {
    uint64_t base;  // where the group's first entry begins in text
    size_t wide;    // index of the group's first end in WordList::wideEnds, or kNarrow
};
struct WordList {
    static constexpr size_t kGroupShift = 12;
    static constexpr size_t kNarrow = SIZE_MAX;
    RawArray<char16_t> text;     // the entries, then the start of a line still being read
    RawArray<uint32_t> ends;     // ends.size is the number of entries
    std::vector<WordGroup> groups;
    std::vector<uint64_t> wideEnds;
    uint64_t narrowLimit = 0;    // past this end, the current group needs its slow path
    uint64_t maxRelativeEnd = UINT32_MAX;  // what a 32-bit end can hold; lowered by the tests
};

// Appends one entry; false, with the list unchanged, when memory runs out.
bool WordListAppend(WordList& list, std::u16string_view entry);
size_t WordListSize(const WordList& list);
std::u16string_view WordListEntry(const WordList& list, size_t index);

// Splits the bytes of a dictionary file into lines (LF, CR LF or CR) and appends each line,
// decoded, to `list`. A line not yet terminated waits for a later call or WordListFinish: its
// ASCII start at the end of list.text, the rest from its first byte >= 0x80 in `pending`.
struct WordListReader {
    std::vector<uint8_t> pending;  // an unterminated line from its first byte >= 0x80 on
    bool lastWasCr = false;        // the previous chunk ended in CR: a leading LF belongs to it
};
// Both return false when memory runs out; the list then holds only whole entries read so far.
bool WordListFeed(WordList& list, WordListReader& reader, const uint8_t* data, size_t size);
bool WordListFinish(WordList& list, WordListReader& reader);

// Decodes one line: strict UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252, each
// byte one character. Appends the result to `out`.
void DecodeLine(const uint8_t* data, size_t size, std::vector<char16_t>& out);

// Reads dir + "dico.txt" into `words`, which is empty. `dir` ends in a path separator, or is
// empty for the working directory itself. Non-zero when the file was opened and read; on a read
// error `words` is left empty.
int LoadWordList(const std::u16string& dir, WordList& words);

// A copy of one entry of `words`, chosen uniformly at random; an empty text for an empty list.
std::u16string DrawRandomWord(const WordList& words);

// A uniformly distributed integer in [0, bound - 1] from the program-wide generator, which is
// seeded once per run at its first use. `bound` must be at least 1.
uint64_t RandomBelow(uint64_t bound);
