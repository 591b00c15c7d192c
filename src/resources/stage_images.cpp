// stage_images.cpp: loading the seven stage pictures and painting them on the drawing area.
#include "resources/stage_images.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "game/colors.h"
#include "resources/bitmap_decoder.h"
#include "toolkit/files.h"
#include "toolkit/pixels.h"

namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// What the progressive reader's callbacks share with the loop that feeds it: plain data only,
// since libpng leaves them with a longjmp.
struct Progress {
    int areaWidth, areaHeight;  // the most that can be shown
    uint8_t* kept;              // areaWidth * areaHeight * 4 bytes, owned by the caller
    png_uint_32 width, height;  // from the header
    png_uint_32 keptWidth, keptRows;  // the part of this picture that is shown
    bool interlaced, hasAlpha;  // libpng's rows are RGBA with alpha, else RGB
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
    // No png_set_interlace_handling: each pass's rows arrive as they are stored, and only the
    // pixels that fall in the kept corner are placed. The rows come as RGB or RGBA and are put
    // in the bitmap's order (blue, green, red, alpha) by OnRow: libpng's own filler and swap
    // go over every row twice.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * (p->hasAlpha ? 4 : 3))
        png_error(png, "unexpected row size");
    p->width = w;
    p->height = h;
    p->keptWidth = std::min<png_uint_32>(w, static_cast<png_uint_32>(p->areaWidth));
    p->keptRows = std::min<png_uint_32>(h, static_cast<png_uint_32>(p->areaHeight));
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
        const png_uint_32 count = p->interlaced ? PNG_PASS_COLS(p->keptWidth, pass) : p->keptWidth;
        const bool alpha = p->hasAlpha, interlaced = p->interlaced;  // locals: out may alias *p
        for (png_uint_32 i = 0; i < count; ++i)
            PutBgra(out + static_cast<size_t>(interlaced ? PNG_COL_FROM_PASS_COL(i, pass) : i) * 4,
                    row + static_cast<size_t>(i) * (alpha ? 4 : 3), alpha);
    }
    if (pass == p->lastPass && rowNumber >= p->lastPassRow) {
        // Everything that can be shown is in. While rows of the picture remain, leave libpng at
        // once, so that nothing more is inflated (a few bytes of image data can stand for
        // gigabytes of rows or padding). After the last row of a picture that is not interlaced
        // libpng inflates no more rows (what is left of the slice it was given is at most a
        // warning), and Feed gives it nothing more: no longjmp, which in the page is a
        // JavaScript exception, and a page's first one costs it about 2 ms.
        p->done = true;
        if (p->interlaced || rowNumber + 1 < p->height) png_longjmp(png, 1);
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
            if (p->done) return p->chunkAt;
            at += slice;
        }
        png_process_data(png, info, const_cast<png_bytep>(chunk + 8 + length), 4);
    }
    return 0;  // the file ended before the kept rows did
}

// --- bitmaps and icons: what their headers declare bounds the file ---

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

constexpr size_t BITMAP_FILE_HEADER = 14;
constexpr size_t ICON_DIRECTORY = 6, ICON_ENTRY = 16;

// The most bytes a well-formed device-independent bitmap can take, given the header at `p`
// (`left` bytes from there on): the header, its colour masks, the largest palette it may carry,
// and its pixels at the declared size, for run-length coding in their costliest encoding (two
// bytes for each pixel, an end of line for each row, an end of bitmap). An icon's image
// (`inIcon`) declares twice its height, since it counts the transparency mask that follows the
// pixels, one bit a pixel. 0 when the header is none the decoders may see: an unknown header,
// a size over MAX_PLATFORM_PICTURE_PIXELS, a depth or a coding a well-formed file does not use.
// The parts of that bound: the header and its colour masks, the largest palette, the pixels (and
// an icon's mask). `headers` is 0 when the header is refused.
struct DibParts {
    uint64_t headers = 0, palette = 0, pixels = 0;
};

DibParts DibLayout(const uint8_t* p, size_t left, bool inIcon) {
    if (left < 12) return {};
    const uint32_t header = Le32(p);
    uint64_t width, height, bitsPerPixel, compression = 0, colours, colourBytes = 4, masks = 0;
    bool topDown = false;
    if (header == 12) {  // BITMAPCOREHEADER: 16-bit sides, 3-byte palette entries
        width = Le16(p + 4);
        height = Le16(p + 6);
        bitsPerPixel = Le16(p + 10);
        colours = 0;
        colourBytes = 3;
    } else if (header == 40 || header == 52 || header == 56 || header == 108 || header == 124) {
        if (left < 40) return {};
        const int32_t w = static_cast<int32_t>(Le32(p + 4)), h = static_cast<int32_t>(Le32(p + 8));
        if (w <= 0 || h == 0 || h == INT32_MIN) return {};
        width = static_cast<uint64_t>(w);
        topDown = h < 0;
        height = static_cast<uint64_t>(topDown ? -static_cast<int64_t>(h) : h);
        bitsPerPixel = Le16(p + 14);
        compression = Le32(p + 16);
        colours = Le32(p + 32);
        if (header == 40) masks = compression == 3 ? 12 : compression == 6 ? 16 : 0;  // after it
    } else {
        return {};
    }
    // An icon's mask has its own rows; the pixels are the top half.
    const uint64_t rows = inIcon ? (height + 1) / 2 : height;
    if (!PlatformPictureSizeAllowed(static_cast<long long>(width), static_cast<long long>(inIcon ? height / 2 : height)))
        return {};
    const bool rle = compression == 1 || compression == 2;
    const bool depthFits = compression == 0   ? (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                                                 bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32)
                           : compression == 1 ? bitsPerPixel == 8
                           : compression == 2 ? bitsPerPixel == 4
                           : compression == 3 || compression == 6 ? (bitsPerPixel == 16 || bitsPerPixel == 32)
                                                                  : false;
    // Run-length coded bitmaps are stored bottom-up only; icons hold plain pixels only.
    if (!depthFits || (rle && topDown) || (inIcon && compression != 0)) return {};
    const uint64_t fullPalette = bitsPerPixel <= 8 ? uint64_t{1} << bitsPerPixel : 0;
    // A palette names at most the colours the depth can reach (256 beside deeper pixels).
    const uint64_t entries = colours == 0 ? fullPalette : std::min<uint64_t>(colours, bitsPerPixel <= 8 ? fullPalette : 256);
    auto stride = [](uint64_t w, uint64_t bits) { return (w * bits + 31) / 32 * 4; };
    const uint64_t pixels = rle ? rows * (2 * width + 2) + 2 : rows * stride(width, bitsPerPixel);
    const uint64_t mask = inIcon ? rows * stride(width, 1) : 0;
    return {header + masks, entries * colourBytes, pixels + mask};
}

uint64_t DibBound(const uint8_t* p, size_t left, bool inIcon) {
    const DibParts parts = DibLayout(p, left, inIcon);
    return parts.headers == 0 ? 0 : parts.headers + parts.palette + parts.pixels;
}

// Whether a bitmap file is no larger than its headers allow. Its pixels start at the file
// header's offset, which may leave a gap after the palette; a BITMAPV5HEADER may carry a colour
// profile anywhere after its headers, after the pixels too; and some writers pad the file by a
// few bytes. The decoder reads none of those.
constexpr size_t MAX_BITMAP_PADDING = 4;
constexpr uint32_t PROFILE_EMBEDDED = 0x4D424544, PROFILE_LINKED = 0x4C494E4B;  // 'MBED', 'LINK'
constexpr size_t V5_HEADER = 124, V5_CS_TYPE = 56, V5_PROFILE_DATA = 112, V5_PROFILE_SIZE = 116;

bool BitmapWithinItsBound(const uint8_t* data, size_t size) {
    const uint8_t* info = data + BITMAP_FILE_HEADER;
    const DibParts parts = DibLayout(info, size - BITMAP_FILE_HEADER, false);
    if (parts.headers == 0) return false;
    const uint64_t headers = BITMAP_FILE_HEADER + parts.headers, at = Le32(data + 10);
    if (at < headers || at > size) return false;  // pixels in the headers, or past the end
    uint64_t end = at + parts.pixels;
    if (Le32(info) == V5_HEADER &&
        (Le32(info + V5_CS_TYPE) == PROFILE_EMBEDDED || Le32(info + V5_CS_TYPE) == PROFILE_LINKED)) {
        const uint64_t from = BITMAP_FILE_HEADER + uint64_t{Le32(info + V5_PROFILE_DATA)};
        const uint64_t length = Le32(info + V5_PROFILE_SIZE);
        if (from < headers || from + length > size) return false;
        end = std::max(end, from + length);
    }
    return size <= end + MAX_BITMAP_PADDING;
}

// A PNG image inside an icon: its sides from the header, at most MAX_PLATFORM_PICTURE_PIXELS as
// for the other images of an icon (its height is its own: there is no mask).
bool IconPngAllowed(const uint8_t* p, size_t length) {
    return length >= 24 && PlatformPictureSizeAllowed(Be32(p + 16), Be32(p + 20));
}

}  // namespace

bool PlatformPictureAllowed(const uint8_t* data, size_t size, TkImageKind& kind) {
    if (size >= BITMAP_FILE_HEADER && data[0] == 'B' && data[1] == 'M') {
        kind = TkImageKind::Bitmap;
        return BitmapWithinItsBound(data, size);
    }
    if (size >= ICON_DIRECTORY && Le32(data) == 0x00010000) {
        kind = TkImageKind::Icon;
        const size_t count = Le16(data + 4);
        const size_t directory = ICON_DIRECTORY + ICON_ENTRY * count;
        if (count == 0 || size < directory) return false;
        // Images do not overlap in a well-formed icon: the file is its directory and its images.
        uint64_t images = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* entry = data + ICON_DIRECTORY + ICON_ENTRY * i;
            const size_t length = Le32(entry + 8), at = Le32(entry + 12);
            if (at < directory || at >= size || length == 0 || length > size - at) return false;
            const uint8_t* image = data + at;
            if (length >= 8 && png_sig_cmp(image, 0, 8) == 0) {
                if (!IconPngAllowed(image, length)) return false;
            } else if (length > DibBound(image, length, true)) {  // also when it is refused (0)
                return false;
            }
            images += length;
        }
        return size - directory <= images;
    }
    return false;
}

bool DecodePng(const uint8_t* data, size_t size, TkBitmap& out, int areaWidth, int areaHeight) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0 || areaWidth <= 0 || areaHeight <= 0) return false;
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
    MallocBytes kept;
    if (!kept.Allocate(static_cast<size_t>(areaWidth) * areaHeight * 4)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    Progress p{};
    p.areaWidth = areaWidth;
    p.areaHeight = areaHeight;
    p.kept = kept.data();
    png_set_progressive_read_fn(png, &p, OnHeader, OnRow, nullptr);
    size_t last = Feed(png, info, data, size, &p);
    png_destroy_read_struct(&png, &info, nullptr);
    if (last == 0 || !p.headerOk) return false;
    // The chunk that completed the corner was left before its checksum: check it here, over
    // bytes that are already in memory, without inflating the rest of it.
    if (!CrcMatches(data + last)) return false;
    // The kept rows are packed at their own width: the front of the buffer is the picture.
    kept.Shrink(static_cast<size_t>(p.keptWidth) * p.keptRows * 4);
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
    if (!PlatformPictureAllowed(data, size, kind)) return false;  // nothing else is a picture
    if (kind == TkImageKind::Bitmap) return DecodeBitmapFile(data, size, GALLOWS_WIDTH, GALLOWS_HEIGHT, out);
    // The first image is the picture, as Windows' own decoder has it; a PNG goes through
    // DecodePng with all its limits.
    const size_t length = Le32(data + ICON_DIRECTORY + 8), at = Le32(data + ICON_DIRECTORY + 12);
    if (length >= 8 && png_sig_cmp(data + at, 0, 8) == 0)
        return DecodePng(data + at, length, out, GALLOWS_WIDTH, GALLOWS_HEIGHT);
    return DecodeIconImage(data + at, length, GALLOWS_WIDTH, GALLOWS_HEIGHT, out);
}

// Reads a whole picture file into `bytes`, refusing one larger than MAX_PICTURE_FILE_BYTES;
// the fault says why it could not.
static LoadFault ReadPictureFile(const std::u16string& path, MallocBytes& bytes) {
    TkOpenFault opening = TkOpenFault::Unreadable;
    int file = TkOpenFile(path, &opening);
    if (file < 0) return LoadFaultOf(opening);
    const long long reported = TkFileSize(file);
    // Room for the size the file reports and one byte more, which shows a file that grew.
    LoadFault fault = reported > MAX_PICTURE_FILE_BYTES ? LoadFault::TooLarge
                      : !bytes.Allocate(static_cast<size_t>(std::max(reported, 0LL)) + 1)
                          ? LoadFault::OutOfMemory
                          : LoadFault::None;
    size_t filled = 0;
    while (fault == LoadFault::None) {
        if (filled == bytes.size()) {
            // Longer than it said: more room, up to one byte past the limit.
            const size_t most = static_cast<size_t>(MAX_PICTURE_FILE_BYTES) + 1;
            if (filled >= most) fault = LoadFault::TooLarge;
            else if (!bytes.Resize(std::min(most, std::max<size_t>(2 * filled, 1 << 16))))
                fault = LoadFault::OutOfMemory;
            if (fault != LoadFault::None) break;
        }
        const long long got = TkReadFile(file, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) {
            if (got < 0) fault = LoadFault::Unreadable;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    TkCloseFile(file);
    if (fault == LoadFault::None && filled > static_cast<size_t>(MAX_PICTURE_FILE_BYTES))
        fault = LoadFault::TooLarge;
    bytes.Shrink(filled);
    return fault;
}

std::u16string StageFileName(int k) {
    std::u16string name = u"00.png";
    name[1] = static_cast<char16_t>(u'0' + k);
    return name;
}

int LoadStageImages(const std::u16string& dir, StageImages& stages) {
    return ReadStageImages(dir, stages) == LoadFault::None ? 1 : 0;
}

LoadFault ReadStageImages(const std::u16string& dir, StageImages& stages) {
    LoadFault first = LoadFault::None;
    for (int k = 1; k <= STAGE_COUNT; ++k) {
        MallocBytes bytes;
        TkBitmap image;
        LoadFault fault = ReadPictureFile(dir + StageFileName(k), bytes);
        if (fault == LoadFault::None && !DecodePicture(bytes.data(), bytes.size(), image))
            fault = LoadFault::BadData;
        if (fault == LoadFault::None)
            stages.image[k] = std::move(image);
        else if (first == LoadFault::None)
            first = fault;  // keep going: every picture is tried
    }
    return first;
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
