// utf.h: conversions between UTF-8 and UTF-16 shared by the game and its backends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Appends the UTF-16 form of strict UTF-8 bytes (no overlong forms, no encoded surrogates,
// nothing above U+10FFFF) to `out`. Returns false, leaving `out` as it was, when the bytes are
// not valid UTF-8.
bool AppendUtf8AsUtf16(const uint8_t* data, size_t size, std::u16string& out);
// Writes the UTF-16 form of strict UTF-8 bytes at `out`, which has room for `size` units.
// Returns the number of units written, or -1 when the bytes are not valid UTF-8.
ptrdiff_t DecodeUtf8(const uint8_t* data, size_t size, char16_t* out);

// UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
