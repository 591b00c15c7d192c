// stage_images.h: the seven stage pictures, their loading and their painting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/controls.h"
#include "game/rules.h"
#include "game/stages.h"
#include "resources/load_fault.h"
#include "toolkit/pictures.h"
#include "toolkit/toolkit.h"


// Limits of PNG pictures besides those of pictures.h, so that any picture within them loads in
// well under a second. An interlaced picture stores every other row of the whole picture before
// the last pass starts, and all of that is decoded before its top rows are complete.
inline constexpr uint64_t MAX_INTERLACED_PICTURE_PIXELS = 2048 * 2048;
// The compressed image data read until the shown part is complete: zlib may spend about 2 us
// on a deflate block of 11 bytes that gives out nothing.
inline constexpr size_t MAX_PICTURE_IMAGE_DATA_BYTES = 2 << 20;
// Chunks read before the image data (IHDR, PLTE, tRNS; the other ancillary ones are skipped
// unread).
inline constexpr int MAX_PICTURE_CHUNKS_BEFORE_IMAGE = 64;

// Decodes PNG bytes. Only the top-left areaWidth by areaHeight pixels are kept (the rest could
// never be shown). Returns false for anything that is not a PNG libpng can decode within the
// limits of pictures.h and these.
bool DecodePng(const uint8_t* data, size_t size, TkBitmap& out, int areaWidth, int areaHeight);

// Recognises a Windows bitmap ("BM") or icon file (00 00 01 00) by its first bytes, and checks
// it before any decoder sees it: every image it declares is within MAX_PLATFORM_PICTURE_PIXELS,
// and the file is no larger than the largest well-formed file of those images could be (for a
// bitmap its headers, colour masks and pixels at its pixel offset, run-length coding counted at
// its costliest, and an embedded profile where a BITMAPV5HEADER places it, then at most 4 bytes
// of padding; for an icon its directory and images, each bitmap image no larger than its header,
// palette, pixels and mask). A PNG image inside an icon is checked for its sides only: DecodePng
// bounds its work.
bool PlatformPictureAllowed(const uint8_t* data, size_t size, TkImageKind& kind);

// Decodes a picture file's bytes by their content: PNG through DecodePng, a bitmap or an icon
// through the game's own decoder (resources/bitmap_decoder.h) once PlatformPictureAllowed has
// passed them; of an icon, its first image only, and when that is a PNG, through DecodePng. The
// result is cut to the drawing area's size.
bool DecodePicture(const uint8_t* data, size_t size, TkBitmap& out);

// The k-th picture's file name, "01.png" to "07.png".
std::u16string StageFileName(int k);

// Loads 01.png .. 07.png from `dir` (ending in a path separator, or empty for the working
// directory itself) into `stages`; non-zero only when all seven loaded.
int LoadStageImages(const std::u16string& dir, StageImages& stages);
// The same, saying why: LoadFault::None when all seven loaded, else the fault of the first that
// did not (every picture is still tried).
LoadFault ReadStageImages(const std::u16string& dir, StageImages& stages);

// Paints stage k (1 to 7) of `stages` at the top-left of drawing area `area`, in one drawing pass.
void PaintStage(int area, const StageImages& stages, int k);
// Fills the whole of drawing area `area` with white, in one drawing pass.
void ClearGallows(int area);
