// word_dump.h: writes a list of UTF-16 words as length-prefixed units, so that two loaders'
// results can be compared byte for byte with cmp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

inline void DumpWord(std::FILE* f, std::u16string_view word) {
    uint32_t n = static_cast<uint32_t>(word.size());
    std::fwrite(&n, sizeof n, 1, f);
    std::fwrite(word.data(), sizeof(char16_t), word.size(), f);
}
