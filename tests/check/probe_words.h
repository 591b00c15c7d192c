// probe_words.h: the words the field probes lay out: the entries of a word list as the game
// reads them, through its own loader, the empty ones left out.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "resources/word_list.h"
#include "text/utf.h"

// Calls `each(word)` for every non-empty entry of the list in the file `path` (none when it
// cannot be read).
template <class Each>
void ForEachWord(const char* path, Each each) {
    std::u16string name;
    WordList words;
    if (!path || !AppendUtf8AsUtf16(reinterpret_cast<const uint8_t*>(path), std::strlen(path), name) ||
        !LoadWordListFile(name, words))
        return;
    for (size_t i = 0; i < WordListSize(words); ++i) {
        const std::u16string word = WordListEntry(words, i);
        if (!word.empty()) each(word);
    }
}
