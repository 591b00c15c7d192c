// make_hostile_folders.cpp: writes one folder of game files per hostile case under DIR: a good
// dico.txt and seven good pictures, one of them (or the dictionary) replaced by the case's file,
// and a file "expect" naming the allowed outcome ("plays", "dictionary box" or "pictures box").
// tests/measure/hostile_startup.py runs a program through each folder.
//
//   make_hostile_folders DIR
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/bitmap_craft.h"
#include "../support/hostile_files.h"
#include "../support/png_craft.h"

namespace {

using hostile::Bytes;

struct Case {
    const char* name;
    const char* file;  // the file replaced, or "" for none
    std::function<Bytes()> make;
    const char* expect;
};

void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A 24-bit bitmap of `width` by `height`, every pixel grey, followed by `junk` bytes.
Bytes GreyBitmap(int32_t width, int32_t height, size_t junk = 0) {
    Bytes b = bitmap_craft::BitmapFile(bitmap_craft::Info{width, height, 24}, 0,
                                       bitmap_craft::RowBytes(width, 24) * static_cast<size_t>(height));
    for (size_t i = 54; i < b.size(); ++i) b[i] = 0x80;
    b.resize(b.size() + junk, 0x55);
    return b;
}

// An 8-bit run-length coded bitmap of `width` by `height` in its costliest honest coding: runs
// of one pixel, an end of line after each row, an end of bitmap.
Bytes CostliestRle8(int32_t width, int32_t height) {
    const bitmap_craft::Info info{width, height, 8, 1, 256};
    Bytes image = bitmap_craft::Image(info, 1024, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) image.insert(image.end(), {1, static_cast<uint8_t>(x + y)});
        image.insert(image.end(), {0, 0});
    }
    image.insert(image.end(), {0, 1});
    for (int i = 0; i < 256; ++i) image[40 + 4 * i] = image[41 + 4 * i] = image[42 + 4 * i] = static_cast<uint8_t>(i);
    return bitmap_craft::BitmapFile(image, 40 + 1024);
}

// A 32-bit icon image of `width` by `height`, opaque grey.
Bytes GreyIconImage(int32_t width, int32_t height) {
    return bitmap_craft::IconImage(width, height, {0x80, 0x80, 0x80, 0xFF});
}

Bytes Padded(Bytes b, size_t size) {
    b.resize(size, 0);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_folders DIR\n");
        return 2;
    }
    const std::string root = argv[1];
    const size_t cap = 64u << 20;
    const char* PLAYS = "plays";
    const char* PICTURES = "pictures box";
    const Case cases[] = {
        {"good_files", "", nullptr, PLAYS},
        {"no_files_at_all", "", nullptr, "dictionary box"},
        {"dictionary_of_64_mib_of_line_ends", "dico.txt", [&] { return Bytes(cap, '\n'); }, PLAYS},
        {"dictionary_of_one_64_mib_line", "dico.txt", [&] { return Bytes(cap, 'Q'); }, PLAYS},
        {"png_drain_after_the_rows", "03.png", [&] { return hostile::DrainPng(cap); }, PLAYS},
        {"png_empty_deflate_blocks", "03.png", [&] { return hostile::EmptyBlocksPng(cap); }, PICTURES},
        {"png_of_exactly_64_mib", "03.png", [&] { return Padded(craft::BlackPicture(159, 128), cap); }, PLAYS},
        {"png_of_64_mib_and_one_byte", "03.png", [&] { return Padded(craft::BlackPicture(159, 128), cap + 1); }, PICTURES},
        {"png_interlaced_at_its_limit", "03.png", [] { return hostile::ZeroPng(2048, 2048, 16, 6, true); }, PLAYS},
        {"bitmap_24_bit", "03.png", [] { return GreyBitmap(159, 128); }, PLAYS},
        {"bitmap_512_with_64_mib_of_junk", "03.png", [&] { return GreyBitmap(512, 512, cap - 800000); }, PICTURES},
        {"rle8_costliest_512", "03.png", [] { return CostliestRle8(512, 512); }, PLAYS},
        {"rle8_of_64_mib_declaring_512", "03.png", [&] { return hostile::LongRle8Bitmap(cap); }, PICTURES},
        // As long as the costliest coding of 512 x 512 can be (526 KB), runs of 255 pixels.
        {"rle8_at_its_bound_declaring_512", "03.png", [] { return hostile::LongRle8Bitmap(14 + 40 + 1024 + 512 * 1026 + 2); }, PLAYS},
        {"rle8_declaring_8000", "03.png", [] { return hostile::Rle8Bitmap(8000, 8000); }, PICTURES},
        {"icon_declaring_8000", "03.png", [] { return hostile::BigIcon(8000, 8000, 64); }, PICTURES},
        {"icon_32_bit_48", "03.png", [] { return bitmap_craft::IconFile({GreyIconImage(48, 48)}); }, PLAYS},
        {"icon_bitmap_then_draining_png", "03.png",
         [&] { return bitmap_craft::IconFile({GreyIconImage(48, 48), hostile::DrainPng(cap - 16384)}); }, PLAYS},
        {"icon_png_16_by_1", "03.png", [] { return bitmap_craft::IconFile({craft::BlackPicture(16, 1)}); }, PLAYS},
        {"icon_png_512_by_1025", "03.png", [] { return bitmap_craft::IconFile({craft::BlackPicture(512, 1025)}); }, PICTURES},
        {"icon_png_drain_after_the_rows", "03.png", [&] { return bitmap_craft::IconFile({hostile::DrainPng(cap - 64)}); }, PLAYS},
        {"icon_png_empty_deflate_blocks", "03.png", [&] { return bitmap_craft::IconFile({hostile::EmptyBlocksPng(cap - 64)}); }, PICTURES},
    };
    mkdir(root.c_str(), 0755);
    for (const Case& c : cases) {
        const std::string dir = root + "/" + c.name;
        mkdir(dir.c_str(), 0755);
        if (std::string(c.name) != "no_files_at_all") {
            Write(dir + "/dico.txt", Text("CHAT\nCHIEN\n"));
            for (int k = 1; k <= 7; ++k)
                Write(dir + "/0" + std::to_string(k) + ".png", craft::BlackPicture(159, 128));
        }
        if (c.make) Write(dir + "/" + c.file, c.make());
        Write(dir + "/expect", Text(std::string(c.expect) + "\n"));
        std::printf("%s\n", c.name);
    }
    return 0;
}
