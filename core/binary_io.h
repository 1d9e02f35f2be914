#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Little-endian field access for the program's binary records. Records are read and
// written field by field through these helpers, never by casting structs over bytes.
namespace tarn {

inline std::uint16_t getWord(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::int16_t getShort(const std::uint8_t* p) {
    return std::int16_t(getWord(p));
}
inline std::uint32_t getLong(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline void putWord(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void putLong(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// Cursors for records read and written field by field: the value at `at`, which then
// moves past it.
inline std::uint16_t takeWord(const std::uint8_t* bytes, std::size_t& at) {
    const std::uint16_t value = getWord(bytes + at);
    at += 2;
    return value;
}
inline void placeWord(std::uint8_t* bytes, std::size_t& at, std::uint16_t value) {
    putWord(bytes + at, value);
    at += 2;
}

// A zero-terminated text in a fixed field of `size` bytes (stops at the field's end).
inline std::string getFixedText(const std::uint8_t* p, std::size_t size) {
    std::size_t n = 0;
    while (n < size && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Writes text into a fixed field, zero-filled; cut to size - 1 bytes so that the
// terminating zero always fits. Returns false when the text had to be cut.
inline bool putFixedText(std::uint8_t* p, std::size_t size, std::string_view text) {
    std::memset(p, 0, size);
    std::size_t n = text.size() < size ? text.size() : size - 1;
    if (n > 0) // an empty view may have no data at all
        std::memcpy(p, text.data(), n);
    return n == text.size();
}

// A zero-terminated text in a fixed field of N bytes.
template <std::size_t N> struct TFixedText {
    std::array<std::uint8_t, N> bytes{};

    std::string str() const { return getFixedText(bytes.data(), N); }
    // Zero-fills the field and stores text cut to N - 1 bytes; false when cut.
    bool assign(std::string_view text) { return putFixedText(bytes.data(), N, text); }
    bool empty() const { return bytes[0] == 0; }
    bool operator==(const TFixedText&) const = default;
};

} // namespace tarn
