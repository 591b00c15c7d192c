// read_floor.cpp: the least any loader that owns a copy of the file does: read it in 1 MiB
// blocks into fresh memory reserved from its size, and nothing else. The game's loader is
// measured against it.
#include <cstdio>
#include <cstdlib>

#include "toolkit/files.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_floor FILE\n");
        return 2;
    }
    int file = TkOpenFile(std::u16string(argv[1], argv[1] + std::char_traits<char>::length(argv[1])));
    if (file < 0) return 1;
    const size_t block = size_t{1} << 20;
    size_t size = 0, capacity = static_cast<size_t>(TkFileSize(file)) + block;
    auto* text = static_cast<unsigned char*>(std::malloc(capacity));
    if (!text) return 1;
    for (long long got; size + block <= capacity && (got = TkReadFile(file, text + size, block)) > 0;)
        size += static_cast<size_t>(got);
    std::printf("%zu\n", size);
    return text[size / 2] == 0 ? 0 : 0;
}
