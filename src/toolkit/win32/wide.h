// wide.h: the game's UTF-16 texts as the W functions take them, and back.
#pragma once

#include <string>
#include <string_view>

// On Windows wchar_t is a UTF-16 code unit, so a text crosses unit for unit.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string Utf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
