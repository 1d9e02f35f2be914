/*
 * Converts text between single Windows-1252 bytes and UTF-8, and measures, checks and escapes
 * UTF-8. Apart from incompleteUtf8Tail, the functions that read UTF-8 share one decoder,
 * nextCodePoint, which reports a malformed sequence as -1 but still moves on by at least one byte,
 * so their loops end on any input. Because they step alike, the character count, the prefix cut
 * and the number of bytes utf8ToAnsi produces agree even on malformed text. No state is kept
 * between calls.
 */
#include "core/ansi_text.h"

#include <cstdint>

namespace tarn {
namespace {

// Code points of the bytes 0x80..0x9F; the others equal their byte value.
constexpr char32_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each continuation byte carries six bits and the lead byte the rest: U+00E9 takes the second
// branch and becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes the character at bytes[i] and advances i past it; -1 when malformed.
long nextCodePoint(std::string_view bytes, std::size_t& i) {
    auto b = std::uint8_t(bytes[i]);
    // The top bits of the lead byte give the number of continuation bytes: 0xE2 >> 4 is 14, so two
    // follow. A stray continuation byte, or one from 0xF8 up, matches no case and is consumed
    // alone.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return -1;
    }
    // A sequence cut off by the end of the text takes all that is left as one malformed character;
    // the loop below therefore never reads past the end.
    if (i + extra >= bytes.size() && extra > 0) {
        i = bytes.size();
        return -1;
    }
    // The mask strips the length bits. For 0xE2 0x82 0xAC it is 0x0F and leaves 2; the two six-bit
    // steps then give 0x82 and 0x20AC.
    long c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cont = std::uint8_t(bytes[i + k]);
        if ((cont & 0xC0) != 0x80) {
            // The offending byte is not consumed, since it may start the next character: 0xC3
            // followed by 'A' gives one failure and then the 'A'.
            i += k;
            return -1;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += extra + 1;
    static constexpr long minimum[4] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms (0xC0 0x80 for zero), surrogates and values above 0x10FFFF are malformed too;
    // i has already passed the whole sequence by then.
    if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    return c;
}

// The Windows-1252 byte of a code point, or -1 when it has none. The decoder's -1 passes straight
// through, so callers need a single test. U+20AC is found at index 0 of the table and gives 0x80,
// while U+0080 is not in it and has no byte.
int ansiByteFor(long c) {
    if (c < 0)
        return -1;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int k = 0; k < 32; ++k)
        if (high[k] == char32_t(c))
            return 0x80 + k;
    return -1;
}

} // namespace

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 8);
    for (char ch : ansi) {
        auto b = std::uint8_t(ch);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char32_t(b));
    }
    return out;
}

std::string utf8ToAnsi(std::string_view utf8, int* lost) {
    std::string out;
    out.reserve(utf8.size());
    int missing = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        int b = ansiByteFor(nextCodePoint(utf8, i));
        if (b < 0) {
            ++missing;
            b = '?';
        }
        out += char(b);
    }
    if (lost)
        *lost = missing;
    return out;
}

bool fitsAnsi(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();)
        if (ansiByteFor(nextCodePoint(utf8, i)) < 0)
            return false;
    return true;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count)
        nextCodePoint(utf8, i);
    return count;
}

std::string_view characterPrefix(std::string_view utf8, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < characters && end < utf8.size(); ++n)
        nextCodePoint(utf8, end);
    return utf8.substr(0, end);
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();)
        if (nextCodePoint(bytes, i) < 0)
            return false;
    return true;
}

// Looks back for the last lead byte and compares the length it announces with the bytes present: a
// text ending in 0xE2 0x82 finds 0xE2 at back 2, needs 3 and returns 2. Three continuation bytes
// in a row give 0, as even the longest character has no more than three.
std::size_t incompleteUtf8Tail(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

std::string escapeControlCharacters(std::string_view utf8) {
    auto appendHex = [](std::string& out, const char* prefix, unsigned value) {
        static constexpr char digits[] = "0123456789ABCDEF";
        out += prefix;
        out += digits[(value >> 4) & 15];
        out += digits[value & 15];
    };
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t begin = i;
        const long c = nextCodePoint(utf8, i);
        if (c < 0) {
            // Each byte of a malformed sequence shows as itself.
            for (std::size_t k = begin; k < i; ++k)
                appendHex(out, "\\x", std::uint8_t(utf8[k]));
        } else if (c == '\t' || c == '\n' || c == '\r') {
            out += '\\';
            out += c == '\t' ? 't' : c == '\n' ? 'n' : 'r';
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, "\\x", unsigned(c));
        } else if (c >= 0x80 && c < 0xA0) {
            // Code points here stay below 0xA0, so two digits after the fixed "00" are enough.
            appendHex(out, "\\u00", unsigned(c));
        } else {
            out.append(utf8.substr(begin, i - begin));
        }
    }
    return out;
}

} // namespace tarn
