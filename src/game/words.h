// words.h: the dictionary as the game holds it. Reading it, and an entry's text, are
// resources/word_list.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "memory/malloc_bytes.h"

// The dictionary kept as read: the file's bytes in one buffer, cut into blocks of BLOCK bytes,
// plus how many lines end before each block boundary. An entry is decoded from its bytes when it
// is asked for, found from the start of the block that holds the end of the line before it.
struct WordList {
    // A multiple of 64, so that each boundary is one of the 64-byte windows the scan reads.
    static constexpr size_t BLOCK = 1024;
    // Both blocks come from malloc, so that running out of memory is an answer, not an abort.
    std::unique_ptr<uint8_t[], MallocDeleter> bytes;  // the text; room beyond `size` is not yet read
    size_t size = 0;
    size_t capacity = 0;
    // endsBefore[k]: the lines that end before byte (k + 1) * BLOCK of the text.
    std::unique_ptr<uint64_t[], MallocDeleter> endsBefore;
    size_t noted = 0;          // entries of `endsBefore` in use...
    size_t notedCapacity = 0;  // ...and room for
    // A block boundary found no room for its count: the list holds the lines that end before
    // that boundary, and takes nothing more.
    bool outOfMemory = false;
    size_t lines = 0;       // lines of the text ended so far
    size_t finishedAt = 0;  // the size of the text when WordListFinish last saw it
};
