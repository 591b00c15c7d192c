// rules.h: the fixed numbers of a game.
#pragma once

// The pictures of the gallows, one per wrong guess: the seventh wrong guess loses.
inline constexpr int STAGE_COUNT = 7;
inline constexpr int MAX_WRONG_GUESSES = STAGE_COUNT;
// What the masked word shows where a letter is not yet revealed.
inline constexpr char16_t MASK_CHAR = u'-';
