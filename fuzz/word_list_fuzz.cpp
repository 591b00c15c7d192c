// word_list_fuzz.cpp: dictionary bytes, fed in reads of fuzzer-chosen sizes, give one entry a line,
// each the line's decoding, and none past the last line.
//
// Input: one byte for the longest read (0: the whole file in one read), one byte seeding the
// read sizes, then the bytes of the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/word_list.h"
#include "text/utf.h"

namespace {

[[noreturn]] void Broken(const char* what, size_t line) {
    std::fprintf(stderr, "invariant broken: %s (line %zu)\n", what, line);
    std::abort();
}

// Well-formed UTF-8 after the Unicode standard's table of byte sequences, written apart from the
// decoder under test so that the two check each other.
bool IsUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        uint8_t b = p[i];
        if (b <= 0x7F) {
            ++i;
            continue;
        }
        size_t len = 0;
        uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b == 0xE0) len = 3, lo = 0xA0;
        else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) len = 3;
        else if (b == 0xED) len = 3, hi = 0x9F;
        else if (b == 0xF0) len = 4, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) len = 4;
        else if (b == 0xF4) len = 4, hi = 0x8F;
        else return false;
        if (n - i < len || p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

// Whether `entry` is the line's decoding: for UTF-8, what re-encodes to its bytes (the encoder
// is checked against them below); otherwise Windows-1252, each byte one character.
bool DecodedRight(const std::u16string& entry, const uint8_t* p, size_t n) {
    static const char16_t CP1252_HIGH[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (IsUtf8(p, n)) return ToUtf8(entry) == std::string(p, p + n);
    if (entry.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (entry[i] != (p[i] >= 0x80 && p[i] < 0xA0 ? CP1252_HIGH[p[i] - 0x80] : char16_t{p[i]}))
            return false;
    return true;
}

struct Line {
    size_t begin, size;
};

// The lines of a whole file in the plainest way: up to CR or LF, CR LF counting as one, and no
// entry for a terminator at the very end.
std::vector<Line> ReferenceLines(const uint8_t* p, size_t n) {
    std::vector<Line> lines;
    size_t i = 0;
    while (i < n) {
        size_t j = i;
        while (j < n && p[j] != '\r' && p[j] != '\n') ++j;
        lines.push_back({i, j - i});
        if (j + 1 < n && p[j] == '\r' && p[j + 1] == '\n') ++j;
        i = j + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned longestRead = data[0];
    uint32_t state = data[1] * 2654435761u + 1;
    const uint8_t* file = data + 2;
    const size_t n = size - 2;

    WordList list;
    size_t pos = 0;
    do {  // an empty file still gets one empty read
        size_t piece = n - pos;
        if (longestRead != 0) {
            state = state * 1103515245u + 12345u;
            piece = std::min<size_t>(piece, (state >> 16) % (longestRead + 1));
        }
        // Each read from a buffer of its own exact size, so that reading past it is caught.
        std::vector<uint8_t> read(file + pos, file + pos + piece);
        WordListFeed(list, read.data(), read.size());
        pos += piece;
    } while (pos < n);
    WordListFinish(list);

    std::vector<Line> lines = ReferenceLines(file, n);
    if (WordListSize(list) != lines.size()) Broken("not one entry a line", lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        if (!DecodedRight(WordListEntry(list, k), file + lines[k].begin, lines[k].size))
            Broken("entry is not the line's decoding", k);
    }
    if (!WordListEntry(list, lines.size()).empty()) Broken("an entry past the last line", lines.size());

    // The decoder on the whole file, terminators and all, against the reference.
    std::vector<char16_t> units(n);
    ptrdiff_t got = DecodeUtf8(file, n, units.data());
    if ((got >= 0) != IsUtf8(file, n)) Broken("DecodeUtf8 disagrees on validity", 0);
    if (got >= 0 && ToUtf8(std::u16string_view(units.data(), static_cast<size_t>(got))) !=
                        std::string(file, file + n))
        Broken("whole file does not re-encode", 0);
    return 0;
}
