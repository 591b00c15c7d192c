// gen_words.cpp: writes COUNT random capital-letter words of 3 to 14 letters, CR LF after each,
// to standard output, quickly and the same for the same SEED.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000000;
    uint64_t x = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    x = x * 0x9E3779B97F4A7C15ULL + 1;
    std::vector<char> out;
    out.reserve(1 << 20);
    for (uint64_t i = 0; i < count; ++i) {
        // xorshift64*: one step for the length, one for each twelve letters.
        x ^= x >> 12, x ^= x << 25, x ^= x >> 27;
        int len = 3 + static_cast<int>(((x * 0x2545F4914F6CDD1DULL) >> 32) * 12 >> 32);
        x ^= x >> 12, x ^= x << 25, x ^= x >> 27;
        uint64_t r = x * 0x2545F4914F6CDD1DULL;
        for (int k = 0; k < len; ++k) {
            if (k % 12 == 0 && k > 0) {
                x ^= x >> 12, x ^= x << 25, x ^= x >> 27;
                r = x * 0x2545F4914F6CDD1DULL;
            }
            out.push_back(static_cast<char>('A' + ((r >> (5 * (k % 12))) & 31) % 26));
        }
        out.push_back('\r');
        out.push_back('\n');
        if (out.size() > (1 << 20) - 32) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
