// stage_images.cpp: loading the seven stage pictures and painting them on the drawing area.
#include "resources/stage_images.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/files.h"

namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// What the progressive reader's callbacks share with the loop that feeds it: plain data only,
// since libpng leaves them with a longjmp.
struct Progress {
    int keepWidth, keepHeight;  // the corner that can be shown
    uint8_t* kept;              // keepWidth * keepHeight * 4 bytes, owned by the caller
    png_uint_32 width, height;  // from the header
    png_uint_32 keptWidth, keptRows;
    bool interlaced, hasAlpha;
    int lastPass;               // the last pass that brings pixels of the kept rows...
    png_uint_32 lastPassRow;    // ...and its last row among them
    bool headerOk, done;
    size_t chunkAt;             // where the chunk being fed starts
    bool imageDataSeen;         // an IDAT chunk went in
    int chunksBeforeImage;      // chunks fed before the first IDAT
    size_t imageDataFed;        // bytes of IDAT data fed
};

// Called once the chunks before the image data are read.
void OnHeader(png_structp png, png_infop info) {
    auto* p = static_cast<Progress*>(png_get_progressive_ptr(png));
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    p->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!PictureSizeAllowed(w, h) || (p->interlaced && static_cast<uint64_t>(w) * h > MAX_INTERLACED_PICTURE_PIXELS))
        png_error(png, "too large");
    int colorType = png_get_color_type(png, info);
    p->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette to RGB, grey to RGB, low bit depths to 8 bits, tRNS to alpha, 16 bits to 8.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_bgr(png);
    if (!p->hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // No png_set_interlace_handling: each pass's rows arrive as they are stored, and only the
    // pixels that fall in the kept corner are placed.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "unexpected row size");
    p->width = w;
    p->height = h;
    p->keptWidth = std::min<png_uint_32>(w, static_cast<png_uint_32>(p->keepWidth));
    p->keptRows = std::min<png_uint_32>(h, static_cast<png_uint_32>(p->keepHeight));
    // Rows and passes come in order, so the kept corner is complete after the last row of the
    // last pass that has pixels in it. libpng skips the passes that are empty in this picture.
    p->lastPass = 0;
    p->lastPassRow = p->keptRows - 1;
    if (p->interlaced) {
        for (int pass = 0; pass < 7; ++pass) {
            if (PNG_PASS_COLS(w, pass) == 0 || PNG_PASS_ROWS(p->keptRows, pass) == 0) continue;
            p->lastPass = pass;
            p->lastPassRow = PNG_PASS_ROWS(p->keptRows, pass) - 1;
        }
    }
    p->headerOk = true;
}

// Called for each row of each pass, in the order of the file.
void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass) {
    auto* p = static_cast<Progress*>(png_get_progressive_ptr(png));
    if (!row || p->done) return;
    png_uint_32 y = p->interlaced ? PNG_ROW_FROM_PASS_ROW(rowNumber, pass) : rowNumber;
    if (y < p->keptRows) {
        uint8_t* out = p->kept + static_cast<size_t>(y) * p->keptWidth * 4;
        if (!p->interlaced) {
            std::memcpy(out, row, static_cast<size_t>(p->keptWidth) * 4);
        } else {
            for (png_uint_32 i = 0; i < PNG_PASS_COLS(p->keptWidth, pass); ++i)
                std::memcpy(out + static_cast<size_t>(PNG_COL_FROM_PASS_COL(i, pass)) * 4, row + i * 4, 4);
        }
    }
    if (pass == p->lastPass && rowNumber >= p->lastPassRow) {
        // Everything that can be shown is in: leave libpng at once, so that nothing more is
        // inflated (a few bytes of image data can stand for gigabytes of rows or padding).
        p->done = true;
        png_longjmp(png, 1);
    }
}

// An ancillary chunk that libpng would skip unread anyway (every one but tRNS, as set up in
// DecodePng): a name of four letters, the first in lower case.
bool SkippedUnread(const uint8_t* chunk) {
    const uint8_t* t = chunk + 4;
    for (int i = 0; i < 4; ++i)
        if (!((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) return false;
    return t[0] >= 'a' && std::memcmp(t, "tRNS", 4) != 0 && Be32(chunk) <= 0x7FFFFFFF;
}

bool CrcMatches(const uint8_t* chunk) {
    size_t length = Be32(chunk);
    return Be32(chunk + 8 + length) ==
           crc32(crc32(0L, nullptr, 0), chunk + 4, static_cast<uInt>(length + 4));
}

// Feeds the file to libpng until the kept corner is complete. Each chunk goes in whole, so that
// libpng never keeps a copy of a chunk that straddles two feeds, except image data, which goes
// in slices so that no more than MAX_PICTURE_IMAGE_DATA_BYTES of it are ever inflated. Chunks
// that libpng would pass over without a look are passed over here, more cheaply. Returns the
// offset of the chunk being read when the corner completed, or 0 when the picture did not decode.
size_t Feed(png_structp png, png_infop info, const uint8_t* data, size_t size, Progress* p) {
    if (setjmp(png_jmpbuf(png))) return p->done ? p->chunkAt : 0;
    png_process_data(png, info, const_cast<png_bytep>(data), 8);  // the signature
    for (p->chunkAt = 8; p->chunkAt + 12 <= size; p->chunkAt += 12 + Be32(data + p->chunkAt)) {
        const uint8_t* chunk = data + p->chunkAt;
        const size_t length = Be32(chunk);
        if (length > size - p->chunkAt - 12) return 0;  // cut short
        const bool imageData = std::memcmp(chunk + 4, "IDAT", 4) == 0;
        if (!p->imageDataSeen && !imageData && SkippedUnread(chunk)) continue;
        if (imageData && length == 0 && p->imageDataSeen) {
            // libpng ignores an empty IDAT among the others, after checking its CRC.
            if (!CrcMatches(chunk)) return 0;
            continue;
        }
        if (!imageData) {
            if (!p->imageDataSeen && ++p->chunksBeforeImage > MAX_PICTURE_CHUNKS_BEFORE_IMAGE) return 0;
            png_process_data(png, info, const_cast<png_bytep>(chunk), 12 + length);
            continue;
        }
        p->imageDataSeen = true;
        png_process_data(png, info, const_cast<png_bytep>(chunk), 8);
        for (size_t at = 0; at < length;) {
            const size_t slice = std::min<size_t>({length - at, size_t{1} << 16,
                                                   MAX_PICTURE_IMAGE_DATA_BYTES - p->imageDataFed});
            if (slice == 0) return 0;  // more image data than the shown part can need
            p->imageDataFed += slice;
            png_process_data(png, info, const_cast<png_bytep>(chunk + 8 + at), slice);
            at += slice;
        }
        png_process_data(png, info, const_cast<png_bytep>(chunk + 8 + length), 4);
    }
    return 0;  // the file ended before the kept rows did
}

// --- bitmaps and icons, which the platform decodes ---

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

// Whether the picture that starts at `p` (a device-independent bitmap's header, or a PNG inside
// an icon) declares a size the platform's decoder may take memory for. `heightFactor` is 2 for
// an icon's bitmap, whose height counts its mask too.
bool DeclaredSizeAllowed(const uint8_t* p, size_t left, int heightFactor) {
    long long width, height;
    if (left >= 24 && png_sig_cmp(p, 0, 8) == 0) {
        width = Be32(p + 16);
        height = Be32(p + 20);
    } else if (left >= 12 && Le32(p) == 12) {  // BITMAPCOREHEADER
        width = Le16(p + 4);
        height = Le16(p + 6);
    } else if (left >= 12 && Le32(p) >= 16) {  // BITMAPINFOHEADER and its successors
        width = static_cast<int32_t>(Le32(p + 4));
        height = static_cast<int32_t>(Le32(p + 8));
        if (height < 0) height = -height;      // a top-down bitmap
    } else {
        return false;
    }
    return PlatformPictureSizeAllowed(width, height / heightFactor);
}

// Recognises a Windows bitmap ("BM") or icon file (00 00 01 00) by its first bytes, and checks
// every size its headers declare before the platform's decoder takes memory for any of them.
bool RecognisePlatformPicture(const uint8_t* data, size_t size, TkImageKind& kind) {
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        kind = TkImageKind::Bitmap;
        return DeclaredSizeAllowed(data + 14, size - 14, 1);
    }
    if (size >= 6 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0) {
        kind = TkImageKind::Icon;
        const size_t count = Le16(data + 4);
        if (count == 0 || size < 6 + 16 * count) return false;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = Le32(data + 6 + 16 * i + 12);
            if (at >= size || !DeclaredSizeAllowed(data + at, size - at, 2)) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, TkBitmap& out, int keepWidth, int keepHeight) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0 || keepWidth <= 0 || keepHeight <= 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError,
                                             OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
    // Every ancillary chunk but tRNS is skipped unread: none of them changes the pixels we ask
    // for, and libpng only warns about a chunk over its 8 MB limit before it allocates the
    // length the chunk declares (a 200-byte file can ask for 2 GB that way).
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    std::vector<uint8_t> kept(static_cast<size_t>(keepWidth) * keepHeight * 4);
    Progress p{};
    p.keepWidth = keepWidth;
    p.keepHeight = keepHeight;
    p.kept = kept.data();
    png_set_progressive_read_fn(png, &p, OnHeader, OnRow, nullptr);
    size_t last = Feed(png, info, data, size, &p);
    png_destroy_read_struct(&png, &info, nullptr);
    if (last == 0 || !p.headerOk) return false;
    // The chunk that completed the corner was left before its checksum: check it here, over
    // bytes that are already in memory, without inflating the rest of it.
    if (!CrcMatches(data + last)) return false;
    // The kept rows are packed at their own width: the front of the buffer is the picture.
    kept.resize(static_cast<size_t>(p.keptWidth) * p.keptRows * 4);
    out.width = static_cast<int>(p.keptWidth);
    out.height = static_cast<int>(p.keptRows);
    out.hasAlpha = p.hasAlpha;
    out.pixels = std::move(kept);
    return true;
}

bool DecodePicture(const uint8_t* data, size_t size, TkBitmap& out) {
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0)
        return DecodePng(data, size, out, GALLOWS_WIDTH, GALLOWS_HEIGHT);
    TkImageKind kind;
    if (!RecognisePlatformPicture(data, size, kind)) return false;  // nothing else is a picture
    TkBitmap shown;
    if (!TkDecodePlatformImage(kind, data, size, GALLOWS_WIDTH, GALLOWS_HEIGHT, shown) ||
        shown.width <= 0 || shown.height <= 0 || shown.width > GALLOWS_WIDTH || shown.height > GALLOWS_HEIGHT ||
        shown.pixels.size() != static_cast<size_t>(shown.width) * shown.height * 4)
        return false;
    out = std::move(shown);
    return true;
}

// Reads a whole picture file, refusing one larger than MAX_PICTURE_FILE_BYTES.
static bool ReadPictureFile(const std::u16string& path, std::vector<uint8_t>& bytes) {
    int file = TkOpenFile(path);
    if (file < 0) return false;
    long long size = TkFileSize(file);
    bool ok = size <= MAX_PICTURE_FILE_BYTES;
    if (ok && size > 0) bytes.reserve(static_cast<size_t>(size));
    // On the heap: the page's stack is small. Left uninitialised: in the page, filling and
    // releasing 64 KiB one byte at a time cost more than decoding the seven pictures.
    constexpr size_t BLOCK = 1 << 16;
    std::unique_ptr<uint8_t[]> block(new uint8_t[BLOCK]);
    while (ok) {
        long long got = TkReadFile(file, block.get(), BLOCK);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (static_cast<long long>(bytes.size()) + got > MAX_PICTURE_FILE_BYTES) {
            ok = false;  // the file grew past the limit while we read it
            break;
        }
        bytes.insert(bytes.end(), block.get(), block.get() + got);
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
    TkFillRect(area, TkRect{0, 0, GALLOWS_WIDTH, GALLOWS_HEIGHT}, COLOR_WHITE);
    TkEndDraw(area);
}
