#include "editors/logic/case_conversion.h"

#include "core/ansi_text.h"

#include <algorithm>
#include <array>

namespace tarn {
namespace {

// The characters of the bytes 0x80..0x9F, taken from the conversion table; the other
// bytes are the characters of the same value.
std::array<char32_t, 32> highCharacters() {
    std::array<char32_t, 32> table{};
    for (int b = 0; b < 32; ++b) {
        const QString c = QString::fromStdString(ansiToUtf8(std::string(1, char(0x80 + b))));
        table[b] = c.isEmpty() ? 0 : c[0].unicode(); // all in the Basic Multilingual Plane
    }
    return table;
}

bool inCodePage(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    static const std::array<char32_t, 32> high = highCharacters();
    return std::find(high.begin(), high.end(), c) != high.end();
}

// A character of the code page maps only to one of the code page; others keep
// their simple one-character mapping.
char32_t mapCase(char32_t c, bool upper) {
    const char32_t mapped = upper ? QChar::toUpper(c) : QChar::toLower(c);
    if (inCodePage(c) && !inCodePage(mapped))
        return c;
    return mapped;
}

QString convert(QStringView text, bool upper) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
            const char32_t mapped = mapCase(code, upper);
            // Keep the code unit count: a pair stays a pair.
            if (QChar::requiresSurrogates(mapped)) {
                out += QChar(QChar::highSurrogate(mapped));
                out += QChar(QChar::lowSurrogate(mapped));
            } else {
                out += c;
                out += text[i + 1];
            }
            ++i;
            continue;
        }
        const char32_t mapped = mapCase(c.unicode(), upper);
        out += QChar::requiresSurrogates(mapped) ? c : QChar(char16_t(mapped));
    }
    return out;
}

} // namespace

QChar ansiLowerUnit(QChar c) {
    // The first 256 characters come from a table: searches fold every character.
    static const std::array<char16_t, 256> latin = [] {
        std::array<char16_t, 256> table{};
        for (char32_t u = 0; u < 256; ++u)
            table[u] = char16_t(mapCase(u, false));
        return table;
    }();
    if (c.unicode() < 256)
        return QChar(latin[c.unicode()]);
    if (c.isSurrogate())
        return c;
    const char32_t mapped = mapCase(c.unicode(), false);
    return QChar::requiresSurrogates(mapped) ? c : QChar(char16_t(mapped));
}

QString ansiUpper(QStringView text) {
    return convert(text, true);
}
QString ansiLower(QStringView text) {
    return convert(text, false);
}

} // namespace tarn
