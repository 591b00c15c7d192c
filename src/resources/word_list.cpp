// word_list.cpp: reading dico.txt into the word list, and drawing a word at random.
#include "resources/word_list.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "toolkit/files.h"
#include "text/utf.h"

template <typename T>
RawArray<T>::RawArray(RawArray&& other) noexcept
    : data(std::exchange(other.data, nullptr)),
      size(std::exchange(other.size, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

template <typename T>
RawArray<T>& RawArray<T>::operator=(RawArray&& other) noexcept {
    std::swap(data, other.data);
    std::swap(size, other.size);
    std::swap(capacity, other.capacity);
    return *this;
}

template <typename T>
RawArray<T>::~RawArray() {
    std::free(data);
}

template <typename T>
bool RawArray<T>::Reserve(size_t count) {
    if (count <= capacity) return true;
    if (count > SIZE_MAX / sizeof(T)) return false;
    // Large blocks are mapped pages: the C library grows them by remapping, not copying, and
    // the system supplies each page only when it is first written.
    void* grown = std::realloc(data, count * sizeof(T));
    if (!grown) return false;
    data = static_cast<T*>(grown);
    capacity = count;
    return true;
}

template struct RawArray<char16_t>;
template struct RawArray<uint32_t>;

// Room for `count` values, growing geometrically so that appends stay amortised O(1).
template <typename T>
static bool EnsureRoom(RawArray<T>& array, size_t count) {
    return count <= array.capacity || array.Reserve(std::max(count, array.capacity * 2));
}

static constexpr size_t kGroupMask = (size_t{1} << WordList::kGroupShift) - 1;

static uint64_t EntryEnd(const WordList& list, size_t index) {
    const WordGroup& g = list.groups[index >> WordList::kGroupShift];
    if (g.wide == WordList::kNarrow) return g.base + list.ends.data[index];
    return list.wideEnds[g.wide + (index & kGroupMask)];
}

static uint64_t LastEnd(const WordList& list) {
    return list.ends.size == 0 ? 0 : EntryEnd(list, list.ends.size - 1);
}

// The first entry of a group, or an end that 32 bits relative to the group cannot hold.
// Requires room in list.ends.
static void PushEndSlow(WordList& list, uint64_t end) {
    size_t index = list.ends.size;
    if ((index & kGroupMask) == 0) {
        uint64_t base = LastEnd(list);
        list.groups.push_back(WordGroup{base, WordList::kNarrow});
        list.narrowLimit = base + list.maxRelativeEnd;
    }
    WordGroup& g = list.groups.back();
    if (g.wide == WordList::kNarrow && end - g.base > list.maxRelativeEnd) {
        // The group's text has outgrown 32-bit offsets: its ends so far move to 64 bits.
        g.wide = list.wideEnds.size();
        for (size_t k = index & ~kGroupMask; k < index; ++k)
            list.wideEnds.push_back(g.base + list.ends.data[k]);
        list.narrowLimit = 0;
    }
    if (g.wide == WordList::kNarrow) {
        list.ends.data[index] = static_cast<uint32_t>(end - g.base);
    } else {
        list.wideEnds.push_back(end);
        list.ends.data[index] = 0;
    }
    list.ends.size = index + 1;
}

// Records the end of a new entry. Requires room in list.ends.
static inline void PushEnd(WordList& list, uint64_t end) {
    size_t index = list.ends.size;
    if ((index & kGroupMask) != 0 && end <= list.narrowLimit) {
        list.ends.data[index] = static_cast<uint32_t>(end - list.groups.back().base);
        list.ends.size = index + 1;
    } else {
        PushEndSlow(list, end);
    }
}

bool WordListAppend(WordList& list, std::u16string_view entry) {
    if (!EnsureRoom(list.text, list.text.size + entry.size()) ||
        !EnsureRoom(list.ends, list.ends.size + 1))
        return false;
    if (!entry.empty())
        std::memcpy(list.text.data + list.text.size, entry.data(), entry.size() * sizeof(char16_t));
    list.text.size += entry.size();
    PushEnd(list, list.text.size);
    return true;
}

size_t WordListSize(const WordList& list) { return list.ends.size; }

std::u16string_view WordListEntry(const WordList& list, size_t index) {
    uint64_t begin = index == 0 ? 0 : EntryEnd(list, index - 1);
    return std::u16string_view(list.text.data + begin, EntryEnd(list, index) - begin);
}

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// control characters of the same value, as Windows itself does.
static const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static size_t DecodeCp1252To(const uint8_t* data, size_t size, char16_t* out) {
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = data[i];
        out[i] = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return size;
}

// Writes the decoded line at `out`, which has room for `size` units; returns the units written.
static size_t DecodeLineTo(const uint8_t* data, size_t size, char16_t* out) {
    ptrdiff_t n = DecodeUtf8(data, size, out);
    if (n >= 0) return static_cast<size_t>(n);
    return DecodeCp1252To(data, size, out);
}

void DecodeLine(const uint8_t* data, size_t size, std::vector<char16_t>& out) {
    size_t old = out.size();
    out.resize(old + size);  // a line never has more UTF-16 units than bytes
    out.resize(old + DecodeLineTo(data, size, out.data() + old));
}

// Copies bytes to `out` as UTF-16 up to the first CR, LF or byte >= 0x80 among the first `size`,
// and returns its position (`size` when there is none). May write units up to out + size.
static size_t WidenAscii(const uint8_t* data, size_t size, char16_t* out) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        // A terminator compares to all ones; a byte >= 0x80 has its top bit already.
        __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), v);
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < size; ++i) {
        uint8_t b = data[i];
        if (b == '\n' || b == '\r' || b >= 0x80) break;
        out[i] = b;
    }
    return i;
}

static size_t FindTerminator(const uint8_t* data, size_t from, size_t size) {
    while (from < size && data[from] != '\n' && data[from] != '\r') ++from;
    return from;
}

// Decodes the rest of a line from its first byte >= 0x80 at data[from], searching for its
// terminator in the same pass, and writes it at `out`, which has room for the bytes from `from`
// to `size`. Returns the terminator's position and sets `units`, or returns `size` when the line
// has no terminator before it. Runs of ASCII and of two-byte sequences (the accented letters of
// Latin-1) go without a separate search; anything else falls back to the whole-line decoders.
static size_t DecodeRestOfLine(const uint8_t* data, size_t from, size_t size, char16_t* out,
                               size_t& units) {
    char16_t* o = out;
    size_t k = from;
    for (;;) {
        uint8_t b;
#ifdef __SSE2__
        if (k + 16 <= size) {
            // Up to 16 ASCII bytes at once; stops at a terminator or a byte >= 0x80.
            const __m128i zero = _mm_setzero_si128();
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
            __m128i stop = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                             _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                v);
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
            if (mask == 0) {
                o += 16;
                k += 16;
                continue;
            }
            unsigned t = static_cast<unsigned>(__builtin_ctz(mask));
            o += t;
            k += t;
            b = data[k];
            if (b < 0x80) break;  // the terminator
        } else
#endif
        {
            if (k == size) return size;
            b = data[k];
            if (b < 0x80) {
                if (b == '\n' || b == '\r') break;
                *o++ = b;
                ++k;
                continue;
            }
        }
        // C2..DF then a continuation byte is always a valid character from U+0080 to U+07FF.
        if (b >= 0xC2 && b <= 0xDF && k + 1 < size && (data[k + 1] & 0xC0) == 0x80) {
            *o++ = static_cast<char16_t>(((b & 0x1Fu) << 6) | (data[k + 1] & 0x3Fu));
            k += 2;
            continue;
        }
        // What was decoded so far ends at a character boundary, so the line is valid UTF-8 when
        // its rest is; otherwise the whole of it, from `from`, is Windows-1252.
        size_t end = FindTerminator(data, k, size);
        if (end == size) return size;
        ptrdiff_t n = DecodeUtf8(data + k, end - k, o);
        units = n >= 0 ? static_cast<size_t>(o - out + n)
                       : DecodeCp1252To(data + from, end - from, out);
        return end;
    }
    units = static_cast<size_t>(o - out);
    return k;
}

// Ends the line at a terminator at data[i]; returns where the next line starts.
static size_t ConsumeTerminator(WordListReader& reader, const uint8_t* data, size_t i, size_t size) {
    if (data[i++] == '\r') {
        if (i == size) {
            reader.lastWasCr = true;
        } else if (data[i] == '\n') {
            ++i;
        }
    }
    return i;
}

// Ends the line whose first byte >= 0x80 and what follows it wait in reader.pending; its ASCII
// start is already in list.text. Returns where the next line starts, `size` with the line
// still pending when no terminator comes, or SIZE_MAX when memory runs out.
static size_t ContinuePendingLine(WordList& list, WordListReader& reader, const uint8_t* data,
                                  size_t i, size_t size) {
    size_t j = FindTerminator(data, i, size);
    reader.pending.insert(reader.pending.end(), data + i, data + j);
    if (j == size) return size;
    if (!EnsureRoom(list.text, list.text.size + reader.pending.size())) return SIZE_MAX;
    list.text.size +=
        DecodeLineTo(reader.pending.data(), reader.pending.size(), list.text.data + list.text.size);
    PushEnd(list, list.text.size);
    reader.pending.clear();
    return ConsumeTerminator(reader, data, j, size);
}

// The hot fields of the list while a chunk is fed, kept in locals and written back at its end.
struct FeedCursor {
    char16_t* text;
    uint32_t* ends;
    size_t at;  // text units written
    size_t count;  // entries ended
    uint64_t groupBase;
    uint64_t narrowLimit;
};

// Ends an entry at c.at. Requires room in list.ends.
static inline void PushCursorEnd(WordList& list, FeedCursor& c) {
    if ((c.count & kGroupMask) != 0 && c.at <= c.narrowLimit) {
        c.ends[c.count++] = static_cast<uint32_t>(c.at - c.groupBase);
        return;
    }
    list.ends.size = c.count;
    PushEndSlow(list, c.at);
    c.ends = list.ends.data;
    c.count = list.ends.size;
    c.groupBase = list.groups.back().base;
    c.narrowLimit = list.narrowLimit;
}

#ifdef __SSE2__
static constexpr size_t kWindow = 64;

// Writes `count` bytes from `data` at `out` as UTF-16, 16 at a time: it may read and write up to
// 15 beyond them.
static inline void WidenRun(const uint8_t* data, size_t count, char16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    for (size_t k = 0; k < count; k += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(v, zero));
    }
}

// The bits of 64 bytes that `pick` sets in the top bit of each byte.
template <typename Pick>
static inline uint64_t WindowMask(const uint8_t* data, Pick pick) {
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
        mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(pick(v))))
                << (16 * k);
    }
    return mask;
}

// Feeds the bytes from data[i] on in windows of 64 bytes, while a window and 16 bytes after it
// lie before `size` and each window holds only ASCII and whole two-byte sequences (C2..DF then
// a continuation byte: always valid UTF-8, the accented letters of Latin-1). Each window's line
// ends and sequences are found from bit masks first, so that no line waits for the search
// through the one before it. Returns where it stopped, at a line start or inside a line whose
// start is all ASCII, never inside a CR LF; `stop` is the start of the window it stopped at.
static size_t FeedWindows(WordList& list, FeedCursor& cursor, const uint8_t* data, size_t i,
                          size_t size, size_t& stop) {
    FeedCursor c = cursor;  // a copy of its own stays in registers
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    // As signed bytes, continuation bytes 80..BF lie below -64 and the leads C2..DF between -63
    // and -32, both ends excluded.
    const __m128i contLimit = _mm_set1_epi8(-64);
    const __m128i leadLow = _mm_set1_epi8(-63);
    const __m128i leadHigh = _mm_set1_epi8(-32);
    uint64_t crBefore = 0;  // the byte before the window is a CR
    // Where the open line starts, to go back to when it holds a sequence but a later window
    // cannot be taken: whether the line is UTF-8 or Windows-1252 is decided on all of it.
    size_t lineIn = i, lineAt = c.at;
    bool lineWide = false;
    for (; i + kWindow + 16 <= size; i += kWindow) {
        const uint8_t* w = data + i;
        uint64_t high = WindowMask(w, [](__m128i v) { return v; });
        uint64_t leads = 0;
        if (high != 0) {
            uint64_t conts =
                WindowMask(w, [&](__m128i v) { return _mm_cmplt_epi8(v, contLimit); });
            leads = WindowMask(w, [&](__m128i v) {
                return _mm_and_si128(_mm_cmpgt_epi8(v, leadLow), _mm_cmplt_epi8(v, leadHigh));
            });
            // Every continuation byte right after a lead and nothing else above 0x7F; a
            // sequence split between two windows goes the slow way.
            if (conts != leads << 1 || (leads | conts) != high || (leads >> 63) != 0) break;
        }
        uint64_t lf = WindowMask(w, [&](__m128i v) { return _mm_cmpeq_epi8(v, lfs); });
        uint64_t cr = WindowMask(w, [&](__m128i v) { return _mm_cmpeq_epi8(v, crs); });
        // A line ends at each CR, and at each LF that does not complete a CR LF.
        uint64_t lineEnds = cr | (lf & ~((cr << 1) | crBefore));
        size_t from = static_cast<size_t>(crBefore & lf);  // where the current line resumes
        if (lineIn == i) lineIn += from;
        if (leads == 0 && lineEnds != 0) {
            // All ASCII: no line of the window needs to be gone back to.
            do {
                size_t end = static_cast<size_t>(__builtin_ctzll(lineEnds));
                lineEnds &= lineEnds - 1;
                WidenRun(w + from, end - from, c.text + c.at);
                c.at += end - from;
                PushCursorEnd(list, c);
                from = end + 1 + ((cr >> end) & (lf >> end >> 1) & 1);
            } while (lineEnds != 0);
            lineIn = i + from;
            lineAt = c.at;
            lineWide = false;
        }
        for (uint64_t events = lineEnds | leads; events != 0; events &= events - 1) {
            size_t at = static_cast<size_t>(__builtin_ctzll(events));
            WidenRun(w + from, at - from, c.text + c.at);
            c.at += at - from;
            if ((leads >> at) & 1) {
                c.text[c.at++] =
                    static_cast<char16_t>(((w[at] & 0x1Fu) << 6) | (w[at + 1] & 0x3Fu));
                from = at + 2;
                lineWide = true;
                continue;
            }
            PushCursorEnd(list, c);
            from = at + 1 + ((cr >> at) & (lf >> at >> 1) & 1);
            lineIn = i + from;
            lineAt = c.at;
            lineWide = false;
        }
        if (from < kWindow) {
            WidenRun(w + from, kWindow - from, c.text + c.at);
            c.at += kWindow - from;
        }
        crBefore = cr >> 63;
    }
    stop = i;
    if (lineWide) {
        i = lineIn;
        c.at = lineAt;
    } else if (crBefore != 0 && data[i] == '\n') {
        ++i;
    }
    cursor = c;
    return i;
}
#endif

bool WordListFeed(WordList& list, WordListReader& reader, const uint8_t* data, size_t size) {
    if (size == 0) return true;
    size_t i = 0;
    if (reader.lastWasCr) {
        reader.lastWasCr = false;
        if (data[0] == '\n') i = 1;  // the LF of a CR LF split between two reads
    }
    // Each byte ends at most one line, and no line has more UTF-16 units than bytes.
    if (!EnsureRoom(list.ends, list.ends.size + size + 1)) return false;
    if (!reader.pending.empty()) {
        i = ContinuePendingLine(list, reader, data, i, size);
        if (i == SIZE_MAX) return false;
        if (!reader.pending.empty()) return true;
    }
    if (!EnsureRoom(list.text, list.text.size + size)) return false;
    // after the ASCII start of a line left open by an earlier read
    FeedCursor c{list.text.data, list.ends.data, list.text.size, list.ends.size,
                 list.groups.empty() ? 0 : list.groups.back().base, list.narrowLimit};
    [[maybe_unused]] size_t windowsFrom = i;  // where the window loop may take over again
    while (i < size) {
#ifdef __SSE2__
        if (i >= windowsFrom) {
            size_t stop = i;
            i = FeedWindows(list, c, data, i, size, stop);
            // The window at `stop` holds other bytes >= 0x80, or lies too near the end: lines
            // until past it go one at a time.
            windowsFrom = stop + kWindow;
        }
#endif
        size_t n = WidenAscii(data + i, size - i, c.text + c.at);
        i += n;
        c.at += n;
        if (i == size) break;
        if (data[i] >= 0x80) {
            // The ASCII start of a line is the same in UTF-8 and in Windows-1252, so only the
            // rest, from the first byte >= 0x80, needs choosing between the two.
            size_t units = 0;
            size_t j = DecodeRestOfLine(data, i, size, c.text + c.at, units);
            if (j == size) {
                reader.pending.assign(data + i, data + size);
                break;
            }
            c.at += units;
            i = j;
        }
        PushCursorEnd(list, c);
        i = ConsumeTerminator(reader, data, i, size);
    }
    list.text.size = c.at;
    list.ends.size = c.count;
    return true;
}

bool WordListFinish(WordList& list, WordListReader& reader) {
    reader.lastWasCr = false;
    // A last line that ends at the end of the file, without a terminator.
    bool open = !reader.pending.empty() || list.text.size > LastEnd(list);
    if (!open) return true;
    if (!EnsureRoom(list.text, list.text.size + reader.pending.size()) ||
        !EnsureRoom(list.ends, list.ends.size + 1))
        return false;
    list.text.size += DecodeLineTo(reader.pending.data(), reader.pending.size(),
                                   list.text.data + list.text.size);
    reader.pending.clear();
    PushEnd(list, list.text.size);
    return true;
}

// Asks for the pages just ahead of where an array is being filled before they are written: in
// bulk they cost the system less than one fault each. Only a little ahead, because the text is
// reserved for the worst case and what is never written must stay unsupplied.
static constexpr size_t kTextAhead = size_t{2} << 20;
static constexpr size_t kEndsAhead = size_t{512} << 10;
struct PrepareAhead {
    size_t ready = 0;  // bytes from the array's start already asked for
    template <typename T>
    void Advance(RawArray<T>& array, size_t window) {
        size_t used = array.size * sizeof(T), room = array.capacity * sizeof(T);
        if (ready >= used + window / 2) return;
        size_t from = std::max(ready, used), to = std::min(room, used + window);
        if (from < to) TkPrepareWrite(reinterpret_cast<char*>(array.data) + from, to - from);
        ready = to;
    }
};

// Reads the open file to its end into `words`; false on a read error, or when the
// dictionary does not fit in memory.
static bool ReadDictionary(int file, WordList& words) {
    long long fileSize = TkFileSize(file);
    size_t blockSize = 1 << 20;
    if (fileSize >= 0) {
        // The whole text fits in as many units as the file has bytes, so it never moves; the
        // ends start with room for lines of four bytes on average.
        if (!words.text.Reserve(static_cast<size_t>(fileSize)) ||
            !words.ends.Reserve(static_cast<size_t>(fileSize) / 4 + 16))
            return false;
        blockSize = std::min<size_t>(blockSize, static_cast<size_t>(fileSize) + 1);
    }
    std::unique_ptr<uint8_t[]> block(new uint8_t[blockSize]);
    WordListReader reader;
    PrepareAhead textAhead, endsAhead;
    for (;;) {
        long long got = TkReadFile(file, block.get(), blockSize);
        if (got < 0) return false;
        if (got == 0) return WordListFinish(words, reader);
        textAhead.Advance(words.text, kTextAhead);
        endsAhead.Advance(words.ends, kEndsAhead);
        if (!WordListFeed(words, reader, block.get(), static_cast<size_t>(got))) return false;
    }
}

int LoadWordList(const std::u16string& dir, WordList& words) {
    int file = TkOpenFile(dir + u"dico.txt");
    if (file < 0) return 0;
    bool ok = ReadDictionary(file, words);
    TkCloseFile(file);
    if (!ok) {
        // Report the dictionary as unreadable rather than play on with part of it.
        words = WordList{};
        return 0;
    }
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

std::u16string DrawRandomWord(const WordList& words) {
    size_t n = WordListSize(words);
    if (n == 0) return std::u16string();
    return std::u16string(WordListEntry(words, RandomBelow(n)));
}
