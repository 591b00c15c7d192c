// gribanol_bench.cpp: micro-benchmarks of the word list (splitting and decoding, the random
// draw) and of the stage picture decoder.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "resources/game_loaders.h"
#include "resources/stage_images.h"
#include "resources/word_list.h"

namespace {

// `count` pseudo-random words of 3 to 14 letters from `alphabet`, each followed by `eol`.
std::string MakeWords(size_t count, const std::vector<std::string>& alphabet, const char* eol) {
    std::string out;
    // The fixed start makes every run measure the same words. It must not be 0, from which
    // xorshift never leaves.
    uint64_t x = 88172645463325252ULL;
    for (size_t i = 0; i < count; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        size_t len = 3 + x % 12;
        // One 64-bit state serves the whole word: the shift runs from 4 to 54, and from the
        // twelfth letter on it starts again, so letter 12 equals letter 1. The remainder allows an
        // alphabet of any size except 0.
        for (size_t k = 0; k < len; ++k) out += alphabet[(x >> (4 + 5 * (k % 11))) % alphabet.size()];
        out += eol;
    }
    return out;
}

std::vector<std::string> Capitals() {
    std::vector<std::string> a;
    for (char c = 'A'; c <= 'Z'; ++c) a.emplace_back(1, c);
    return a;
}

// Feeds `bytes` in 1 MiB pieces, as LoadWordList reads the file.
void FeedAll(benchmark::State& state, const std::string& bytes) {
    // The callers build the text before this function starts, so only the work on the list is
    // timed. Each round makes a new list and destroys it, and both are part of the measured time.
    auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (auto _ : state) {
        WordList list;
        // The last piece is whatever remains. Pieces are cut without regard to content, so a word,
        // a CR LF pair or a multi-byte character can lie across two calls, and the list has to
        // carry it over.
        for (size_t at = 0; at < bytes.size(); at += 1 << 20)
            WordListFeed(list, data + at, std::min<size_t>(1 << 20, bytes.size() - at));
        WordListFinish(list);
        benchmark::DoNotOptimize(WordListSize(list));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_FeedCapitalsCrLf(benchmark::State& state) {
    FeedAll(state, MakeWords(1000000, Capitals(), "\r\n"));
}
BENCHMARK(BM_FeedCapitalsCrLf)->Unit(benchmark::kMillisecond);

// The scan alone: a list of the size of bench/run.sh's (20 million words, CR LF, 210 MB) already
// in memory, its line ends found 1 MiB at a time as the loader does, by each way of finding the line ends in
// turn (0 plain, 1 SSE2, 2 AVX2).
void BM_ScanBigListByPath(benchmark::State& state) {
    static const std::string big = MakeWords(20000000, Capitals(), "\r\n");
    if (!ForceLineEndPath(static_cast<LineEndPath>(state.range(0)))) {
        state.SkipWithError("this processor or build has no such path");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        WordList list;
        uint8_t* room = WordListRoom(list, big.size());
        if (!room) {
            state.SkipWithError("no memory for the list");
            break;
        }
        std::memcpy(room, big.data(), big.size());
        state.ResumeTiming();
        for (size_t at = 0; at < big.size(); at += 1 << 20)
            WordListAdd(list, std::min<size_t>(1 << 20, big.size() - at));
        WordListFinish(list);
        benchmark::DoNotOptimize(WordListSize(list));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.size()));
    ForceLineEndPath(LineEndPath::Sse2);
    ForceLineEndPath(LineEndPath::Avx2);
}
BENCHMARK(BM_ScanBigListByPath)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_FeedAccentedUtf8Lf(benchmark::State& state) {
    std::vector<std::string> a = Capitals();
    // Each string is one letter of two UTF-8 bytes, added to the alphabet as a whole, so MakeWords
    // cannot split a character.
    for (const char* s : {"\xC3\xA9", "\xC3\xA8", "\xC3\xA0", "\xC3\xA7", "\xC5\x93"}) a.push_back(s);
    FeedAll(state, MakeWords(1000000, a, "\n"));
}
BENCHMARK(BM_FeedAccentedUtf8Lf)->Unit(benchmark::kMillisecond);

void BM_FeedCp1252Lf(benchmark::State& state) {
    std::vector<std::string> a = Capitals();
    // These are single bytes above 0x7F. None of them is a UTF-8 continuation byte, so no word
    // holding one is valid UTF-8, whatever letter follows.
    for (const char* s : {"\xE9", "\xE8", "\xE0"}) a.push_back(s);
    FeedAll(state, MakeWords(1000000, a, "\n"));
}
BENCHMARK(BM_FeedCp1252Lf)->Unit(benchmark::kMillisecond);

void BM_FeedOneLongLine(benchmark::State& state) {
    // With no terminator anywhere, the 64 MiB form one line that spans 64 feeds and is ended only
    // by WordListFinish.
    FeedAll(state, std::string(static_cast<size_t>(state.range(0)), 'E'));
}
BENCHMARK(BM_FeedOneLongLine)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

void BM_FeedOnlyTerminators(benchmark::State& state) {
    // Each byte ends an empty line, so the cost of a line is measured apart from that of its
    // letters: 16 << 20 gives 16777216 of them.
    FeedAll(state, std::string(static_cast<size_t>(state.range(0)), '\n'));
}
BENCHMARK(BM_FeedOnlyTerminators)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// A draw decodes one entry, found from the start of its block of the text: about the same cost
// whatever the number of entries, apart from the cache misses of a larger list.
void BM_DrawRandomWord(benchmark::State& state) {
    // DrawRandomWord takes no list and works on the global game state, so the list is built there.
    // The state is reset before, to start from nothing, and after, so that a large list does not
    // stay in memory during the next benchmark.
    gGame = GameState{};
    std::string bytes = MakeWords(static_cast<size_t>(state.range(0)), Capitals(), "\r\n");
    WordListFeed(gGame.words, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    WordListFinish(gGame.words);
    bytes = std::string();
    for (auto _ : state) benchmark::DoNotOptimize(DrawRandomWord());
    gGame = GameState{};
}
BENCHMARK(BM_DrawRandomWord)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 22)->Arg(20000000);

void BM_DecodeStagePicture(benchmark::State& state) {
    std::ifstream in(GRIBANOL_DATA_DIR "/07.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as no bytes at all. The return is needed because
    // SkipWithError only marks the run as failed.
    if (png.empty()) {
        state.SkipWithError("data/07.png not found");
        return;
    }
    for (auto _ : state) {
        // A new bitmap each round keeps the cost of its pixel buffer in the measurement.
        TkBitmap bitmap;
        benchmark::DoNotOptimize(DecodePicture(png.data(), png.size(), bitmap));
    }
    // The rate counts compressed PNG bytes, not decoded pixels.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodeStagePicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
