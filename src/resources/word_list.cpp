// word_list.cpp: reading dico.txt into the word list, and drawing a word at random.
#include "resources/word_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define GRIBANOL_SSE2 1
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#include <immintrin.h>
#define GRIBANOL_AVX2 1
#endif

#include "resources/random.h"
#include "text/utf.h"
#include "toolkit/files.h"

// --- finding line ends ---

// The CR and the LF bytes among 64, one bit each.
struct Ends {
    uint64_t cr, lf;
};

static inline Ends EndsPlain(const uint8_t* p) {
    Ends e{0, 0};
    for (unsigned k = 0; k < 64; ++k) {
        e.cr |= uint64_t{p[k] == '\r'} << k;
        e.lf |= uint64_t{p[k] == '\n'} << k;
    }
    return e;
}

#ifdef GRIBANOL_SSE2
static inline Ends EndsSse2(const uint8_t* p) {
    const __m128i crs = _mm_set1_epi8('\r'), lfs = _mm_set1_epi8('\n');
    Ends e{0, 0};
    for (unsigned k = 0; k < 4; ++k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        e.cr |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)))} << (16 * k);
        e.lf |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)))} << (16 * k);
    }
    return e;
}
static constexpr Ends (*EndsBase)(const uint8_t*) = EndsSse2;
#else
static constexpr Ends (*EndsBase)(const uint8_t*) = EndsPlain;
#endif

#ifdef GRIBANOL_AVX2
#define GRIBANOL_AVX2_TARGET __attribute__((target("avx2,popcnt,lzcnt,bmi")))
GRIBANOL_AVX2_TARGET static inline Ends EndsAvx2(const uint8_t* p) {
    const __m256i crs = _mm256_set1_epi8('\r'), lfs = _mm256_set1_epi8('\n');
    Ends e{0, 0};
    for (unsigned k = 0; k < 2; ++k) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        e.cr |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, crs)))} << (32 * k);
        e.lf |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lfs)))} << (32 * k);
    }
    return e;
}
#endif

// The line ends among the 64 bytes of text at `at` (fewer at the end of the text): every CR,
// and every LF that does not complete a CR LF. `crBefore` says whether the byte before `at` is
// a CR, and is set for the next 64 bytes.
template <Ends (*Find)(const uint8_t*)>
static inline uint64_t LineEndsAt(const uint8_t* text, size_t at, size_t size, uint64_t& crBefore) {
    Ends e;
    if (size - at >= 64) {
        e = Find(text + at);
    } else {
        uint8_t last[64] = {};
        std::memcpy(last, text + at, size - at);
        e = Find(last);
    }
    uint64_t ends = e.cr | (e.lf & ~((e.cr << 1) | crBefore));
    crBefore = e.cr >> 63;
    return ends;
}

void* (*gWordListRealloc)(void*, size_t) = std::realloc;

// Notes how many lines end before the next block boundary; false, and the list marked as
// incomplete, when there is no room for it.
static bool NoteBlock(WordList& list, uint64_t lines) {
    if (list.noted == list.notedCapacity) {
        const size_t grown = std::max<size_t>(64, list.notedCapacity * 2);
        void* moved = grown > SIZE_MAX / sizeof(uint64_t)
                          ? nullptr
                          : gWordListRealloc(list.endsBefore.get(), grown * sizeof(uint64_t));
        if (!moved) {
            list.outOfMemory = true;
            return false;
        }
        (void)list.endsBefore.release();
        list.endsBefore.reset(static_cast<uint64_t*>(moved));
        list.notedCapacity = grown;
    }
    list.endsBefore[list.noted++] = lines;
    return true;
}

// Counts the lines that the text's bytes from `from` to `to` end, 64 bytes at a time in windows
// that begin at multiples of 64 of the text (a window the bytes only partly fill is copied out
// first), and notes the count at each block boundary. When a boundary finds no room, the list
// ends with the lines that end before it.
template <Ends (*Find)(const uint8_t*)>
static inline void EndLines(WordList& list, size_t from, size_t to) {
    static_assert(WordList::BLOCK % 64 == 0, "a block boundary is a window boundary");
    const uint8_t* text = list.bytes.get();
    uint64_t crBefore = from > 0 && text[from - 1] == '\r';
    size_t lines = list.lines;
    size_t at = from;
    while (at < to) {
        if (at % 64 != 0 || to - at < 64) {
            const size_t end = std::min(to, at - at % 64 + 64);
            lines += static_cast<size_t>(std::popcount(LineEndsAt<Find>(text, at, end, crBefore)));
            crBefore = text[end - 1] == '\r';
            at = end;
        } else {
            // Whole windows, up to the next block boundary or the last whole window here: no
            // branch in the loop but its own.
            const size_t windows = std::min(to - at, WordList::BLOCK - at % WordList::BLOCK) / 64;
            for (const size_t stop = at + 64 * windows; at != stop; at += 64) {
                const Ends e = Find(text + at);
                lines += static_cast<size_t>(std::popcount(e.cr | (e.lf & ~((e.cr << 1) | crBefore))));
                crBefore = e.cr >> 63;
            }
        }
        if (at % WordList::BLOCK == 0 && !NoteBlock(list, lines)) break;
    }
    list.lines = lines;
}

#ifdef GRIBANOL_AVX2
// Built for every extension its instructions come from: AVX2 for the comparisons, POPCNT,
// LZCNT and BMI1 (blsr, tzcnt) for the bit counts. A processor may have AVX2 without the others.
GRIBANOL_AVX2_TARGET __attribute__((flatten)) static void EndLinesAvx2(WordList& list, size_t from,
                                                                      size_t to) {
    EndLines<EndsAvx2>(list, from, to);
}
#endif

LineEndPath LineEndPathFor(const CpuFeatures& cpu) {
#ifdef GRIBANOL_AVX2
    if (cpu.avx2 && cpu.popcnt && cpu.lzcnt && cpu.bmi1) return LineEndPath::Avx2;
#endif
    (void)cpu;
#ifdef GRIBANOL_SSE2
    return LineEndPath::Sse2;
#else
    return LineEndPath::Plain;
#endif
}

static CpuFeatures ThisProcessor() {
    CpuFeatures cpu;
#ifdef GRIBANOL_AVX2
    __builtin_cpu_init();
    cpu.avx2 = __builtin_cpu_supports("avx2");  // also that the system saves the AVX registers
    cpu.popcnt = __builtin_cpu_supports("popcnt");
    cpu.bmi1 = __builtin_cpu_supports("bmi");
    unsigned a, b, c, d;  // LZCNT: extended leaf 0x80000001, ECX bit 5 (ABM)
    cpu.lzcnt = __get_cpuid(0x80000001, &a, &b, &c, &d) && ((c >> 5) & 1) != 0;
#endif
    return cpu;
}

static LineEndPath gLineEndPath = LineEndPathFor(ThisProcessor());

bool ForceLineEndPath(LineEndPath path) {
    // Each path needs what the one before it needs, and more.
    if (path > LineEndPathFor(ThisProcessor())) return false;
    gLineEndPath = path;
    return true;
}

using EndLinesFn = void (*)(WordList&, size_t, size_t);
static EndLinesFn EndLinesWith(LineEndPath path) {
    switch (path) {
#ifdef GRIBANOL_AVX2
        case LineEndPath::Avx2:
            return EndLinesAvx2;
#endif
#ifdef GRIBANOL_SSE2
        case LineEndPath::Sse2:
            return EndLines<EndsSse2>;
#endif
        default:
            return EndLines<EndsPlain>;
    }
}

// Where the `count`-th line end (count >= 1) from `from` on lies, or the text's size when there
// are fewer.
static size_t FindLineEnd(const WordList& list, size_t from, size_t count) {
    const uint8_t* text = list.bytes.get();
    uint64_t crBefore = from > 0 && text[from - 1] == '\r';
    for (size_t at = from; at < list.size; at += 64) {
        uint64_t ends = LineEndsAt<EndsBase>(text, at, list.size, crBefore);
        size_t found = static_cast<size_t>(std::popcount(ends));
        if (found < count) {
            count -= found;
            continue;
        }
        while (--count != 0) ends &= ends - 1;
        return at + static_cast<size_t>(std::countr_zero(ends));
    }
    return list.size;
}

// Where the line that follows a line end begins, given the position just past the end: past
// the LF too when the end is the CR of a CR LF.
static size_t LineStart(const WordList& list, size_t pos) {
    const uint8_t* text = list.bytes.get();
    return pos + (pos > 0 && pos < list.size && text[pos] == '\n' && text[pos - 1] == '\r');
}

// --- the list ---

uint8_t* WordListRoom(WordList& list, size_t count) {
    if (list.capacity - list.size < count) {
        if (count > SIZE_MAX - list.size) return nullptr;
        // Large blocks are mapped pages: the C library grows them by remapping, not copying.
        size_t grown = std::max(list.size + count, list.capacity + list.capacity / 2);
        void* moved = gWordListRealloc(list.bytes.get(), grown);
        if (!moved) return nullptr;
        (void)list.bytes.release();
        list.bytes.reset(static_cast<uint8_t*>(moved));
        list.capacity = grown;
    }
    return list.bytes.get() + list.size;
}

bool WordListAdd(WordList& list, size_t count) {
    if (list.outOfMemory) return false;
    size_t from = list.size;
    list.size += count;
    EndLinesWith(gLineEndPath)(list, from, list.size);
    return !list.outOfMemory;
}

void WordListFinish(WordList& list) {
    const size_t size = list.size;
    if (list.outOfMemory || size == list.finishedAt) return;
    list.finishedAt = size;
    if (list.bytes[size - 1] != '\r' && list.bytes[size - 1] != '\n') list.lines += 1;
}

bool WordListFeed(WordList& list, const uint8_t* data, size_t size) {
    if (size == 0) return !list.outOfMemory;  // nothing to make room for
    uint8_t* room = WordListRoom(list, size);
    if (!room) return false;
    std::memcpy(room, data, size);
    return WordListAdd(list, size);
}

size_t WordListSize(const WordList& list) { return list.lines; }

// Where line `index` of the text begins, and its size without its terminator: the line after the
// index-th line end, found from the start of the block that holds that end.
static size_t LineOf(const WordList& list, size_t index, size_t& size) {
    size_t begin = 0;
    if (index > 0) {
        const uint64_t* before = list.endsBefore.get();
        // The first block boundary with `index` line ends or more before it closes the block.
        const size_t block =
            static_cast<size_t>(std::lower_bound(before, before + list.noted, index) - before);
        const size_t skipped = block == 0 ? 0 : static_cast<size_t>(before[block - 1]);
        begin = LineStart(list, FindLineEnd(list, block * WordList::BLOCK, index - skipped) + 1);
    }
    size = FindLineEnd(list, begin, 1) - begin;
    return begin;
}

std::u16string WordListEntry(const WordList& list, size_t index, bool* windows1252) {
    if (windows1252) *windows1252 = false;
    if (index >= list.lines) return std::u16string();
    size_t size = 0;
    const size_t begin = LineOf(list, index, size);
    std::u16string out;
    bool utf8 = DecodeLine(list.bytes.get() + begin, size, out);
    if (windows1252) *windows1252 = !utf8;
    return out;
}

static void DecodeWindows1252(const uint8_t* data, size_t size, char16_t* out);

bool WordListEntryText(const WordList& list, size_t index, Utf16Text& out) {
    if (index >= list.lines) return out.Allocate(0);
    size_t size = 0;
    const uint8_t* data = list.bytes.get() + LineOf(list, index, size);
    // Either decoding gives at most one unit a byte.
    if (!out.Allocate(size)) return false;
    ptrdiff_t units = DecodeUtf8(data, size, out.data());
    if (units < 0) {
        DecodeWindows1252(data, size, out.data());
        units = static_cast<ptrdiff_t>(size);
    }
    out.Shrink(static_cast<size_t>(units));
    return true;
}

// --- decoding ---

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// control characters of the same value, as Windows itself does.
static const char16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static void DecodeWindows1252(const uint8_t* data, size_t size, char16_t* out) {
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = data[i];
        out[i] = (b >= 0x80 && b < 0xA0) ? CP1252_HIGH[b - 0x80] : static_cast<char16_t>(b);
    }
}

bool DecodeLine(const uint8_t* data, size_t size, std::u16string& out) {
    if (AppendUtf8AsUtf16(data, size, out)) return true;
    size_t old = out.size();
    out.resize(old + size);
    DecodeWindows1252(data, size, out.data() + old);
    return false;
}

// --- loading ---

// A read asks for this much once the file has given what it reports (it grew, or it reports
// 0 as /proc files do).
static constexpr size_t READ_BLOCK = size_t{1} << 20;
// Up to the size the file reports, a read asks for what is left of it and this much more, which
// shows at once whether the file ends there. Wine touches every page of the room a read is
// given, whatever the file holds: a read of 1 MiB into fresh room took 1.8 ms there for a
// 9 KB dictionary, against 0.03 ms for one of its size.
static constexpr size_t READ_PAST_END = 4096;

static size_t ReadAsk(const WordList& list, long long reported) {
    if (reported <= 0 || list.size > static_cast<unsigned long long>(reported)) return READ_BLOCK;
    return std::min(READ_BLOCK, static_cast<size_t>(reported) - list.size + READ_PAST_END);
}

// Reads the open file to its end into `list`: a read error, or a dictionary that does not fit
// in memory or in the address space, is its fault.
static LoadFault ReadDictionary(int file, WordList& list) {
    // Room for the file at the size it reports and one read more, so that the text does not
    // move while a file of that size is read; a file that grows or reports 0 gets more room.
    long long reported = TkFileSize(file);
    if (reported > 0) {
        if (static_cast<unsigned long long>(reported) > SIZE_MAX - READ_BLOCK) return LoadFault::TooLarge;
        if (!WordListRoom(list, static_cast<size_t>(reported) + READ_BLOCK)) return LoadFault::OutOfMemory;
    }
    for (;;) {
        const size_t ask = ReadAsk(list, reported);
        uint8_t* room = WordListRoom(list, ask);
        if (!room) return LoadFault::OutOfMemory;
        long long got = TkReadFile(file, room, ask);
        if (got < 0) return LoadFault::Unreadable;
        if (got == 0) break;
        if (!WordListAdd(list, static_cast<size_t>(got))) return LoadFault::OutOfMemory;
    }
    WordListFinish(list);
    return LoadFault::None;
}

int LoadWordList(const std::u16string& dir, WordList& words) {
    return LoadWordListFile(dir + u"dico.txt", words);
}

int LoadWordListFile(const std::u16string& path, WordList& words) {
    return ReadWordListFile(path, words) == LoadFault::None ? 1 : 0;
}

LoadFault ReadWordListFile(const std::u16string& path, WordList& words) {
    TkOpenFault opening = TkOpenFault::Unreadable;
    int file = TkOpenFile(path, &opening);
    if (file < 0) return LoadFaultOf(opening);
    const LoadFault fault = ReadDictionary(file, words);
    TkCloseFile(file);
    // Report the dictionary as unreadable rather than play on with part of it.
    if (fault != LoadFault::None) words = WordList{};
    return fault;
}

std::u16string DrawRandomWord(const WordList& words) {
    size_t n = WordListSize(words);
    if (n == 0) return std::u16string();
    return WordListEntry(words, RandomBelow(n));
}
