/*
 * Walks the text and its displayed lines in step, copying from the text and adding a break only
 * where it has none.
 */
#include "editors/logic/displayed_line_breaks.h"

#include <QStringView>

namespace tarn {

QString breakAtDisplayedLines(const QString& text, const QStringList& lines) {
    const QStringView all(text);
    QString out;
    out.reserve(text.size() + lines.size());
    qsizetype pos = 0;
    bool wrapPending = false;
    for (const QString& line : lines) {
        qsizetype skip = 0;
        // Blanks are skipped only until the line matches, so a line that itself begins with blanks
        // keeps them.
        while (!all.mid(pos + skip).startsWith(line) && pos + skip < all.size() &&
               (all[pos + skip] == u' ' || all[pos + skip] == u'\t'))
            ++skip;
        if (!all.mid(pos + skip).startsWith(line))
            return text;
        out += all.mid(pos, skip);
        // The break waits for the next line so that skipped blanks precede it: "ab cd" shown as
        // "ab", "cd" gives "ab \ncd".
        if (wrapPending)
            out += u'\n';
        out += line;
        pos += skip + line.size();
        wrapPending = false;
        if (pos < all.size()) {
            if (all[pos] == u'\n') {
                out += u'\n';
                ++pos;
            } else {
                wrapPending = true;
            }
        }
    }
    out += all.mid(pos);
    return out;
}

} // namespace tarn
