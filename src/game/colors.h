// colors.h: the colours the game paints with.
#pragma once

#include "toolkit/toolkit.h"

// The window's background, the status line between games, and a gallows with no stage on it.
inline constexpr TkColor COLOR_WHITE{255, 255, 255};
// The status line after a won and after a lost game.
inline constexpr TkColor COLOR_GREEN{0, 255, 0};
inline constexpr TkColor COLOR_RED{255, 0, 0};
