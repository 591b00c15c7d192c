// probe_words.h: the words the field probes lay out, read from a file of one word a line.
#pragma once

#include <cstdio>
#include <string>

// Calls `each(word)` for every non-empty line of the file `path` (none when it cannot be read).
template <class Each>
void ForEachWord(const char* path, Each each) {
    std::FILE* words = path ? std::fopen(path, "rb") : nullptr;
    if (!words) return;
    char line[256];
    while (std::fgets(line, sizeof line, words)) {
        std::string word(line);
        while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
        if (!word.empty()) each(word);
    }
    std::fclose(words);
}
