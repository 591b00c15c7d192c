// utf.cpp: strict UTF-8 decoding and UTF-8 encoding.
#include "text/utf.h"

// A sequence of one to three bytes yields one unit and one of four yields two, so `size` units are
// enough. On -1, units decoded before the bad byte are already in `out`, and the caller must
// discard them.
ptrdiff_t DecodeUtf8(const uint8_t* data, size_t size, char16_t* out) {
    char16_t* o = out;
    size_t i = 0;
    while (i < size) {
        uint32_t b = data[i];
        if (b < 0x80) {
            *o++ = static_cast<char16_t>(b);
            ++i;
            continue;
        }
        uint32_t cp;
        size_t len;
        uint32_t min;
        if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F; len = 2; min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F; len = 3; min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07; len = 4; min = 0x10000;
        } else {
            return -1;  // a continuation byte, an overlong lead (C0, C1) or F5..FF
        }
        // Compared as a subtraction, which cannot wrap since i < size; it keeps the loop below
        // from reading past the end.
        if (size - i < len) return -1;
        for (size_t k = 1; k < len; ++k) {
            uint32_t c = data[i + k];
            if ((c & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below its `min` of
        // 0x800, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    return o - out;
}

bool AppendUtf8AsUtf16(const uint8_t* data, size_t size, std::u16string& out) {
    size_t old = out.size();
    // Grows to the worst case, one unit a byte, so that decoding writes in place; the length is
    // then cut to what was written, or back to `old` on failure.
    out.resize(old + size);
    ptrdiff_t n = DecodeUtf8(data, size, out.data() + old);
    if (n < 0) {
        out.resize(old);
        return false;
    }
    out.resize(old + static_cast<size_t>(n));
    return true;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Falls to the three-byte branch below, giving EF BF BD.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

static bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
static bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

size_t ShownForm(std::u16string_view text, char16_t* out) {
    size_t written = 0, characters = 0;
    for (size_t i = 0; i < text.size(); ++i, ++characters) {
        // Tested only while text remains, so exactly MAX_SHOWN_CHARACTERS characters get no cut
        // mark.
        if (characters == MAX_SHOWN_CHARACTERS) {
            out[written++] = SHOWN_CUT_MARK;
            break;
        }
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out[written++] = u;
            // The extra step of `i` leaves `characters` to rise once for both units, so the cut
            // never splits a pair.
            out[written++] = text[++i];
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || IsHighSurrogate(u) || IsLowSurrogate(u)) {
            // A surrogate that gets here has no partner, since the branch above took the pairs.
            out[written++] = SHOWN_PLACEHOLDER;
        } else {
            out[written++] = u;
        }
    }
    return written;
}
