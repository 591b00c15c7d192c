// stages.h: the seven stage pictures as the game holds them. Loading, decoding and painting them
// are resources/stage_images.h's.
#pragma once

#include "game/rules.h"
#include "toolkit/toolkit.h"

// Handles 1 to 7 (index 0 is unused). A handle is empty (width 0) until its picture has loaded.
struct StageImages {
    TkBitmap image[STAGE_COUNT + 1];
};
