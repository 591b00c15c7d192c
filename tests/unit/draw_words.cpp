// draw_words.cpp: draws 32 words from a list of 1,000 and prints their numbers, one a line. The
// word-list tests run it twice, each a fresh process, to see that runs draw different words.
#include <cstdio>
#include <string>

#include "resources/word_list.h"

int main() {
    WordList words;
    std::string text;
    for (int i = 0; i < 1000; ++i) text += std::to_string(i) + "\n";
    if (!WordListFeed(words, reinterpret_cast<const uint8_t*>(text.data()), text.size())) return 1;
    for (int i = 0; i < 32; ++i) {
        const std::u16string w = DrawRandomWord(words);
        std::printf("%s\n", std::string(w.begin(), w.end()).c_str());
    }
    return 0;
}
