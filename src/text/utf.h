// utf.h: conversions between UTF-8 and UTF-16 shared by the game and its backends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "memory/malloc_bytes.h"

// Appends the UTF-16 form of strict UTF-8 bytes (no overlong forms, no encoded surrogates,
// nothing above U+10FFFF) to `out`. Returns false, leaving `out` as it was, when the bytes are
// not valid UTF-8.
bool AppendUtf8AsUtf16(const uint8_t* data, size_t size, std::u16string& out);
// Writes the UTF-16 form of strict UTF-8 bytes at `out`, which has room for `size` units.
// Returns the number of units written, or -1 when the bytes are not valid UTF-8.
ptrdiff_t DecodeUtf8(const uint8_t* data, size_t size, char16_t* out);

// UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-16 text in memory that can be refused (malloc): the word of a game, whose size only the
// dictionary bounds.
class Utf16Text {
public:
    // Room for `units` units, their values unset; false (and the text empty) when memory runs out.
    bool Allocate(size_t units) {
        if (units > SIZE_MAX / sizeof(char16_t)) {
            Clear();
            return false;
        }
        return bytes_.Allocate(units * sizeof(char16_t));
    }
    // Keeps the first `units` units (no more than it holds); takes no memory.
    void Shrink(size_t units) { bytes_.Shrink(units * sizeof(char16_t)); }
    void Clear() { (void)bytes_.Allocate(0); }
    char16_t* data() { return reinterpret_cast<char16_t*>(bytes_.data()); }
    size_t size() const { return bytes_.size() / sizeof(char16_t); }
    bool empty() const { return bytes_.empty(); }
    std::u16string_view view() const {
        return {reinterpret_cast<const char16_t*>(bytes_.data()), size()};
    }

private:
    MallocBytes bytes_;
};

// What a field shows of a text. A text longer than MAX_SHOWN_CHARACTERS characters (a surrogate
// pair is one) shows its first MAX_SHOWN_CHARACTERS and then SHOWN_CUT_MARK, on every platform:
// GTK's entry keeps no more than 65,534 bytes of UTF-8, and what a toolkit copies stays small
// whatever the word's size. A control character (U+0000 to U+001F, U+007F to U+009F) and an
// unpaired surrogate show as SHOWN_PLACEHOLDER: a NUL would end the text in GTK's and Windows'
// fields, and the others show differently on each platform, or not at all.
inline constexpr size_t MAX_SHOWN_CHARACTERS = 4000;
inline constexpr char16_t SHOWN_CUT_MARK = u'\u2026';     // …
inline constexpr char16_t SHOWN_PLACEHOLDER = u'\uFFFD';  // the replacement character
// Room that ShownForm may fill: two units a character, and the cut mark.
inline constexpr size_t MAX_SHOWN_UNITS = 2 * MAX_SHOWN_CHARACTERS + 1;
// Writes the shown form of `text` at `out`, which has room for MAX_SHOWN_UNITS units; returns
// the number of units written.
size_t ShownForm(std::u16string_view text, char16_t* out);
