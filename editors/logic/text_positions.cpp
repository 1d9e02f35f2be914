#include "editors/logic/text_positions.h"

#include <algorithm>
#include <cstdint>
#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace tarn {
namespace {

// CR LF characters taken by the code unit at i (a low surrogate adds nothing).
int crLfWidth(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c == u'\n' || c == QChar::ParagraphSeparator)
        return 2;
    if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
        return 0;
    return 1;
}

// Line breaks ("\n", U+2029) among the first n units, and whether any unit is a
// surrogate; eight units at a time where the processor allows.
int countBreaks(const char16_t* units, qsizetype n, bool& surrogates) {
    int breaks = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16(0x000A);
    const __m128i paragraph = _mm_set1_epi16(0x2029);
    const __m128i surrogateMask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    __m128i anySurrogate = _mm_setzero_si128();
    // Each lane counts the breaks of its column; the lanes are added up before they
    // could overflow.
    constexpr qsizetype blocksPerSum = 0x7FFF;
    while (i + 8 <= n) {
        __m128i lanes = _mm_setzero_si128();
        for (qsizetype blocks = 0; blocks < blocksPerSum && i + 8 <= n; ++blocks, i += 8) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i isBreak =
                _mm_or_si128(_mm_cmpeq_epi16(x, lineFeed), _mm_cmpeq_epi16(x, paragraph));
            lanes = _mm_sub_epi16(lanes, isBreak); // a match is -1
            anySurrogate = _mm_or_si128(
                anySurrogate, _mm_cmpeq_epi16(_mm_and_si128(x, surrogateMask), surrogate));
        }
        alignas(16) std::uint16_t counts[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(counts), lanes);
        for (std::uint16_t count : counts)
            breaks += count;
    }
    surrogates = _mm_movemask_epi8(anySurrogate) != 0;
#else
    surrogates = false;
#endif
    for (; i < n; ++i) {
        breaks += int(units[i] == u'\n') + int(units[i] == u'\u2029');
        surrogates |= (units[i] & 0xF800) == 0xD800;
    }
    return breaks;
}

} // namespace

int toCrLfPosition(QStringView text, int position) {
    const qsizetype end = std::clamp<qsizetype>(position, 0, text.size());
    // Only a text with surrogates needs the pairwise look.
    bool surrogates = false;
    const int breaks = countBreaks(text.utf16(), end, surrogates);
    if (!surrogates)
        return int(end) + breaks;
    int result = 0;
    for (qsizetype i = 0; i < end; ++i)
        result += crLfWidth(text, i);
    return result;
}

int toWidgetPosition(QStringView text, int crLfPosition) {
    int counted = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        int width = crLfWidth(text, i);
        // A surrogate pair is one character: step over both halves together.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (counted + 1 > crLfPosition)
                break;
            counted += 1;
            i += 2;
            continue;
        }
        if (counted + width > crLfPosition)
            break;
        counted += width;
        ++i;
    }
    return int(i);
}

int crLfLength(QStringView text) {
    return toCrLfPosition(text, int(text.size()));
}

QString toCrLfText(QStringView text) {
    const qsizetype breaks = text.count(u'\n') + text.count(QChar::ParagraphSeparator);
    QString out(text.size() + breaks, Qt::Uninitialized);
    QChar* to = out.data();
    for (QChar c : text) {
        if (c == u'\n' || c == QChar::ParagraphSeparator) {
            *to++ = u'\r';
            *to++ = u'\n';
        } else {
            *to++ = c;
        }
    }
    return out;
}

QString toWidgetText(QStringView text) {
    // Written through the buffer: appending one character at a time costs more than
    // the rest of a whole-text edit.
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            *to++ = u'\n';
        } else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            *to++ = u'\n';
        } else {
            *to++ = c;
        }
    }
    out.truncate(to - out.constData());
    return out;
}

} // namespace tarn
