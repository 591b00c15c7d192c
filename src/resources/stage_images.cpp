// stage_images.cpp: loading the seven stage pictures and painting them on the drawing area.
#include "resources/stage_images.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/files.h"

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width;
    png_uint_32 height;
    bool hasAlpha;
    size_t rowBytes;
    int passes;
};

// The two functions that call setjmp hold plain data only, so that a longjmp out of libpng
// skips no destructor.
bool ReadHeader(png_structp png, png_infop info, Header* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
    // Skip every ancillary chunk but tRNS unread: none of them changes the pixels we ask for,
    // and libpng only warns about a chunk over its 8 MB limit before it allocates the length
    // the chunk declares (a 200-byte file can ask for 2 GB that way).
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 hgt = png_get_image_height(png, info);
    if (!PictureSizeAllowed(w, hgt)) return false;
    int colorType = png_get_color_type(png, info);
    h->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 ||
                  png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette to RGB, grey to RGB, low bit depths to 8 bits, tRNS to alpha, 16 bits to 8.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_bgr(png);
    if (!h->hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    h->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    h->width = w;
    h->height = hgt;
    h->rowBytes = png_get_rowbytes(png, info);
    return h->rowBytes == static_cast<size_t>(w) * 4;
}

// Reads every row of every pass. Rows below `keptRows` go to their own buffer (an interlaced
// picture fills each row over several passes); the others pass through `scratch`.
bool ReadRows(png_structp png, const Header* h, png_bytep kept, png_uint_32 keptRows,
              png_bytep scratch) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < h->passes; ++pass) {
        for (png_uint_32 y = 0; y < h->height; ++y) {
            png_bytep row = y < keptRows ? kept + static_cast<size_t>(y) * h->rowBytes : scratch;
            png_read_row(png, row, nullptr);
        }
    }
    return true;
}

void CropInto(const uint8_t* src, size_t srcStride, int width, int height, bool hasAlpha,
              TkBitmap& out) {
    out.width = width;
    out.height = height;
    out.hasAlpha = hasAlpha;
    out.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * width * 4,
                    src + static_cast<size_t>(y) * srcStride, static_cast<size_t>(width) * 4);
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, TkBitmap& out, int keepWidth, int keepHeight) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError,
                                             OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, ReadFromMemory);

    Header h{};
    bool ok = ReadHeader(png, info, &h);
    if (ok) {
        png_uint_32 keptRows = std::min<png_uint_32>(h.height, static_cast<png_uint_32>(keepHeight));
        std::vector<uint8_t> kept(static_cast<size_t>(keptRows) * h.rowBytes);
        std::vector<uint8_t> scratch(h.rowBytes);
        ok = ReadRows(png, &h, kept.data(), keptRows, scratch.data());
        if (ok)
            CropInto(kept.data(), h.rowBytes,
                     static_cast<int>(std::min<png_uint_32>(h.width, static_cast<png_uint_32>(keepWidth))),
                     static_cast<int>(keptRows), h.hasAlpha, out);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

bool DecodePicture(const uint8_t* data, size_t size, TkBitmap& out) {
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0)
        return DecodePng(data, size, out, GALLOWS_WIDTH, GALLOWS_HEIGHT);
    TkBitmap full;
    if (!TkDecodePlatformImage(data, size, full) || full.width <= 0 || full.height <= 0 ||
        full.pixels.size() != static_cast<size_t>(full.width) * full.height * 4)
        return false;
    CropInto(full.pixels.data(), static_cast<size_t>(full.width) * 4,
             std::min(full.width, GALLOWS_WIDTH), std::min(full.height, GALLOWS_HEIGHT),
             full.hasAlpha, out);
    return true;
}

// Reads a whole picture file, refusing one larger than MAX_PICTURE_FILE_BYTES.
static bool ReadPictureFile(const std::u16string& path, std::vector<uint8_t>& bytes) {
    int file = TkOpenFile(path);
    if (file < 0) return false;
    long long size = TkFileSize(file);
    bool ok = size <= MAX_PICTURE_FILE_BYTES;
    if (ok && size > 0) bytes.reserve(static_cast<size_t>(size));
    uint8_t block[1 << 16];
    while (ok) {
        long long got = TkReadFile(file, block, sizeof block);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (static_cast<long long>(bytes.size()) + got > MAX_PICTURE_FILE_BYTES) {
            ok = false;  // the file grew past the limit while we read it
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    TkCloseFile(file);
    return ok;
}

int LoadStageImages(const std::u16string& dir, StageImages& stages) {
    bool all = true;
    for (int k = 1; k <= STAGE_COUNT; ++k) {
        std::u16string name = u"00.png";
        name[1] = static_cast<char16_t>(u'0' + k);
        std::vector<uint8_t> bytes;
        TkBitmap image;
        if (ReadPictureFile(dir + name, bytes) && DecodePicture(bytes.data(), bytes.size(), image))
            stages.image[k] = std::move(image);
        else
            all = false;  // keep going: every picture is tried
    }
    return all ? 1 : 0;
}

void PaintStage(int area, const StageImages& stages, int k) {
    if (k < 1 || k > STAGE_COUNT) return;
    if (!TkBeginDraw(area)) return;
    TkDrawBitmap(area, 0, 0, stages.image[k]);
    TkEndDraw(area);
}

void ClearGallows(int area) {
    if (!TkBeginDraw(area)) return;
    TkFillRect(area, TkRect{0, 0, GALLOWS_WIDTH, GALLOWS_HEIGHT}, TkColor{255, 255, 255});
    TkEndDraw(area);
}
