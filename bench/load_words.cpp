// load_words.cpp: loads <dir>/dico.txt with the game's loader and nothing else; with a second
// argument, also writes the words there for comparison.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "resources/game_loaders.h"
#include "resources/word_list.h"
#include "text/utf.h"
#include "word_dump.h"

int main(int argc, char** argv) {
    // LINE_ENDS=plain|sse2|avx2 forces a way of finding the line ends.
    if (const char* path = std::getenv("LINE_ENDS")) {
        const std::string p = path;
        const LineEndPath chosen = p == "plain"  ? LineEndPath::Plain
                                   : p == "sse2" ? LineEndPath::Sse2
                                                 : LineEndPath::Avx2;
        if (!ForceLineEndPath(chosen)) return 3;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_words DIR [DUMP_FILE]\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    gGame.resourceDir.clear();
    if (!AppendUtf8AsUtf16(reinterpret_cast<const uint8_t*>(dir.data()), dir.size(),
                           gGame.resourceDir) ||
        !LoadWordList()) {
        std::fprintf(stderr, "load_words: cannot read %sdico.txt\n", dir.c_str());
        return 1;
    }
    if (argc > 2) {
        std::FILE* f = std::fopen(argv[2], "wb");
        if (!f) return 1;
        for (size_t i = 0; i < WordListSize(gGame.words); ++i)
            DumpWord(f, WordListEntry(gGame.words, i));
        std::fclose(f);
    }
    std::printf("%zu\n", WordListSize(gGame.words));
    return 0;
}
