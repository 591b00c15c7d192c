// game_loaders.cpp: the loaders on gGame, from its resourceDir.
#include "resources/game_loaders.h"

#include "resources/random.h"
#include "resources/stage_images.h"
#include "resources/word_list.h"

// Passes gGame's fields to functions that take them as arguments, so words must be loaded before
// one is drawn.
int LoadWordList() { return LoadWordList(gGame.resourceDir, gGame.words); }

int LoadStageImages() { return LoadStageImages(gGame.resourceDir, gGame.stages); }

std::u16string DrawRandomWord() { return DrawRandomWord(gGame.words); }

bool DrawGameWord(Utf16Text& out) {
    // With 5 words the index is 0 to 4; an empty list would also give 0, which names no entry.
    return WordListEntryText(gGame.words, RandomBelow(WordListSize(gGame.words)), out);
}
