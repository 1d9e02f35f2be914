#include "editors/logic/text_positions.h"

#include <algorithm>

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

} // namespace

int toCrLfPosition(QStringView text, int position) {
    const qsizetype end = std::clamp<qsizetype>(position, 0, text.size());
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
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (QChar c : text) {
        if (c == u'\n' || c == QChar::ParagraphSeparator)
            out += u"\r\n";
        else
            out += c;
    }
    return out;
}

QString toWidgetText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u'\n';
        } else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tarn
