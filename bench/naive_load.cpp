// naive_load.cpp: the straightforward loader the game's is measured against: std::getline into
// a vector of strings, each decoded from UTF-8 to UTF-16 one character at a time. Assumes valid
// UTF-8 and LF or CR LF endings, which is all the measured files hold.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "word_dump.h"

static std::u16string Widen(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: naive_load FILE [DUMP_FILE]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return 1;
    std::vector<std::u16string> words;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        words.push_back(Widen(line));
    }
    if (argc > 2) {
        std::FILE* f = std::fopen(argv[2], "wb");
        if (!f) return 1;
        for (const std::u16string& w : words) DumpWord(f, w);
        std::fclose(f);
    }
    std::printf("%zu\n", words.size());
    return 0;
}
