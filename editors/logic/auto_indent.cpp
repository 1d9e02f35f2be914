/*
 * Works out line ranges in the edit control's text from a caret position, without changing the
 * text. Both functions clamp the caret into the text, then find line bounds by searching for line
 * feeds.
 */
#include "editors/logic/auto_indent.h"

#include <algorithm>

namespace tarn {
namespace {

// Characters of a line the control hands out at once.
constexpr qsizetype lineReadLimit = 255;

// At position 0 the search is skipped, since Qt reads an index of -1 as the last character.
qsizetype lineStartOf(QStringView text, qsizetype position) {
    const qsizetype lf = position > 0 ? text.lastIndexOf(u'\n', position - 1) : -1;
    return lf + 1;
}

qsizetype lineEndOf(QStringView text, qsizetype start) {
    const qsizetype lf = text.indexOf(u'\n', start);
    return lf < 0 ? text.size() : lf;
}

bool isWhite(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

QString autoIndentation(QStringView text, int caretPosition) {
    const qsizetype caret = std::clamp<qsizetype>(caretPosition, 0, text.size());
    qsizetype start = lineStartOf(text, caret);
    if (start == caret)
        return {};
    for (;;) {
        const qsizetype end = std::min(lineEndOf(text, start), start + lineReadLimit);
        const QStringView line = text.mid(start, end - start);
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return !isWhite(c); })) {
            qsizetype n = 0;
            while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
                ++n;
            // The whole indentation is returned even if the caret stands inside it.
            return line.left(n).toString();
        }
        if (start == 0)
            return {};
        // start - 1 is the previous line's own line feed. In "  ab\n \n" with the caret at 6,
        // start goes from 5 to 0 and the result is two blanks.
        start = lineStartOf(text, start - 1);
    }
}

LineDeletion caretLineDeletion(QStringView text, int caretPosition) {
    const qsizetype caret = std::clamp<qsizetype>(caretPosition, 0, text.size());
    LineDeletion d;
    d.start = int(lineStartOf(text, caret));
    const qsizetype end = lineEndOf(text, d.start);
    // For "ab\ncd", caret 1 gives 0 to 3 and caret 4 gives 3 to 5.
    d.end = int(end < text.size() ? end + 1 : end);
    d.caretAfter = d.start;
    return d;
}

} // namespace tarn
