#pragma once

#include <array>
#include <string>
#include <string_view>

// Upper and lower case of Windows-1252 bytes: A-Z, the letters À-Þ (except ×) and
// Š, Œ, Ž, Ÿ pair with their lower-case letters; every other byte (ß and µ among
// them) stays as it is. One table for names, searches and case commands alike.
namespace tarn {
namespace detail {

constexpr unsigned char lowerOfAnsi(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return c + 16;
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

constexpr unsigned char upperOfAnsi(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    switch (c) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return c - 16;
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return c;
    }
}

constexpr std::array<unsigned char, 256> caseTable(unsigned char (*map)(unsigned char)) {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] = map(static_cast<unsigned char>(c));
    return table;
}

inline constexpr std::array<unsigned char, 256> ansiLowerTable = caseTable(lowerOfAnsi);
inline constexpr std::array<unsigned char, 256> ansiUpperTable = caseTable(upperOfAnsi);

} // namespace detail

constexpr unsigned char ansiLowerChar(unsigned char c) {
    return detail::ansiLowerTable[c];
}
constexpr unsigned char ansiUpperChar(unsigned char c) {
    return detail::ansiUpperTable[c];
}

// The text with every byte in lower (upper) case; the length never changes.
std::string ansiLower(std::string_view text);
std::string ansiUpper(std::string_view text);
// True when text begins with prefix, letters compared without regard to case.
bool ansiStartsWith(std::string_view text, std::string_view prefix);

} // namespace tarn
