// word_list.cpp: reading dico.txt into the word list, and drawing a word at random.
#include "resources/word_list.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "app/game_state.h"
#include "toolkit/toolkit.h"
#include "toolkit/utf.h"

void WordListAppend(WordList& list, std::u16string_view entry) {
    list.text.insert(list.text.end(), entry.begin(), entry.end());
    list.ends.push_back(list.text.size());
}

size_t WordListSize(const WordList& list) { return list.ends.size(); }

std::u16string_view WordListEntry(const WordList& list, size_t index) {
    size_t begin = index == 0 ? 0 : list.ends[index - 1];
    return std::u16string_view(list.text.data() + begin, list.ends[index] - begin);
}

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// control characters of the same value, as Windows itself does.
static const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void DecodeLine(const uint8_t* data, size_t size, std::vector<char16_t>& out) {
    size_t old = out.size();
    out.resize(old + size);  // a line never has more UTF-16 units than bytes
    char16_t* dst = out.data() + old;
    ptrdiff_t n = DecodeUtf8(data, size, dst);
    if (n >= 0) {
        out.resize(old + static_cast<size_t>(n));
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = data[i];
        dst[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
}

static void EmitLine(WordList& list, const uint8_t* data, size_t size) {
    DecodeLine(data, size, list.text);
    list.ends.push_back(list.text.size());
}

void WordListFeed(WordList& list, WordListReader& reader, const uint8_t* data, size_t size) {
    if (size == 0) return;
    size_t i = 0;
    if (reader.lastWasCr) {
        reader.lastWasCr = false;
        if (data[0] == '\n') i = 1;  // the LF of a CR LF split between two reads
    }
    while (i < size) {
        size_t j = i;
        while (j < size && data[j] != '\n' && data[j] != '\r') ++j;
        if (j == size) {
            reader.pending.insert(reader.pending.end(), data + i, data + size);
            return;
        }
        if (reader.pending.empty()) {
            EmitLine(list, data + i, j - i);
        } else {
            reader.pending.insert(reader.pending.end(), data + i, data + j);
            EmitLine(list, reader.pending.data(), reader.pending.size());
            reader.pending.clear();
        }
        if (data[j] == '\r') {
            if (j + 1 < size) {
                if (data[j + 1] == '\n') ++j;
            } else {
                reader.lastWasCr = true;
            }
        }
        i = j + 1;
    }
}

void WordListFinish(WordList& list, WordListReader& reader) {
    // A last line that ends at the end of the file, without a terminator.
    if (!reader.pending.empty()) {
        EmitLine(list, reader.pending.data(), reader.pending.size());
        reader.pending.clear();
    }
    reader.lastWasCr = false;
}

int LoadWordList() {
    int file = TkOpenFile(gGame.resourceDir + u"dico.txt");
    if (file < 0) return 0;
    long long fileSize = TkFileSize(file);
    if (fileSize > 0) gGame.words.text.reserve(static_cast<size_t>(fileSize));
    std::vector<uint8_t> block(1 << 20);
    WordListReader reader;
    for (;;) {
        long long got = TkReadFile(file, block.data(), block.size());
        if (got < 0) {
            // A read error part-way: report the dictionary as unreadable rather than play on
            // with half of it.
            TkCloseFile(file);
            gGame.words = WordList{};
            return 0;
        }
        if (got == 0) break;
        WordListFeed(gGame.words, reader, block.data(), static_cast<size_t>(got));
    }
    WordListFinish(gGame.words, reader);
    TkCloseFile(file);
    return 1;
}

// xoshiro256** seeded through splitmix64: small, fast and of good statistical quality.
static uint64_t gRandomState[4];
static bool gRandomSeeded = false;

static uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

static uint64_t NextRandom() {
    if (!gRandomSeeded) {
        // Time-varying values: two clocks, the thread's identity and where the stack lies.
        int onStack = 0;
        uint64_t seed = static_cast<uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
        seed ^= Rotl(static_cast<uint64_t>(
                         std::chrono::steady_clock::now().time_since_epoch().count()), 21);
        seed ^= Rotl(std::hash<std::thread::id>{}(std::this_thread::get_id()), 42);
        seed ^= reinterpret_cast<uintptr_t>(&onStack);
        for (uint64_t& s : gRandomState) s = SplitMix64(seed);
        gRandomSeeded = true;
    }
    uint64_t* s = gRandomState;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

uint64_t RandomBelow(uint64_t bound) {
    // Reject the lowest (2^64 mod bound) values so that every result is equally likely.
    uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        uint64_t r = NextRandom();
        if (r >= threshold) return r % bound;
    }
}

std::u16string DrawRandomWord() {
    size_t n = WordListSize(gGame.words);
    if (n == 0) return std::u16string();
    return std::u16string(WordListEntry(gGame.words, RandomBelow(n)));
}
