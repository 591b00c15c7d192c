// byte_order.h: little- and big-endian integers, appended to a file being built, written over
// its bytes, or read from one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace byte_order {

// Appends the `count` low bytes of `v`, lowest first.
inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Appends the `count` low bytes of `v`, highest first.
inline void PutBe(std::vector<uint8_t>& out, uint32_t v, int count) {
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes the `count` low bytes of `v`, lowest first, over the bytes from `at` on.
inline void SetLe(std::vector<uint8_t>& bytes, size_t at, uint32_t v, int count) {
    for (int i = 0; i < count; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

}  // namespace byte_order
