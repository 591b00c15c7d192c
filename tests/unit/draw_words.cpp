// draw_words.cpp: draws 32 words from a list of 1,000 and prints their numbers, one a line. The
// word-list tests run it twice, each a fresh process, to see that runs draw different words.
#include <cstdio>
#include <string>

#include "resources/word_list.h"

int main() {
    WordList words;
    for (int i = 0; i < 1000; ++i) {
        const std::string n = std::to_string(i);
        WordListAppend(words, std::u16string(n.begin(), n.end()));
    }
    for (int i = 0; i < 32; ++i) {
        const std::u16string w = DrawRandomWord(words);
        std::printf("%s\n", std::string(w.begin(), w.end()).c_str());
    }
    return 0;
}
