#include "jumps/html_link.h"

#include "jumps/character_positions.h"
#include "jumps/jump_target.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tarn {
namespace {

constexpr qsizetype readPastCaret = 349;
constexpr qsizetype valueLimit = 517;
constexpr qsizetype placeLimit = 97;

bool endsWithNoCase(QStringView text, QStringView end) {
    return text.endsWith(end, Qt::CaseInsensitive);
}

// The "#" that begins a place after a page name, or -1.
qsizetype placeMark(QStringView value) {
    for (qsizetype at = value.indexOf(u'#'); at >= 0; at = value.indexOf(u'#', at + 1)) {
        const QStringView page = value.left(at);
        if ((endsWithNoCase(page, u".HTM") || endsWithNoCase(page, u".HTML")) &&
            characterPositionOf(value.mid(at + 1), value.size()) <= placeLimit)
            return at;
    }
    return -1;
}

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

bool isWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t' || isLineEnd(c);
}

// The nearest quote at or before the caret on its line; -1 when there is none.
qsizetype quoteBefore(QStringView text, qsizetype caret) {
    if (caret < text.size() && text[caret] == u'"')
        return caret;
    for (qsizetype i = caret; i > 0 && !isLineEnd(text[i - 1]); --i)
        if (text[i - 1] == u'"')
            return i - 1;
    return -1;
}

// True when "=" and then HREF or SRC stand before the quote, white space allowed.
bool attributeBefore(QStringView text, qsizetype quote) {
    qsizetype i = quote;
    while (i > 0 && isWhiteSpace(text[i - 1]))
        --i;
    if (i == 0 || text[i - 1] != u'=')
        return false;
    --i;
    while (i > 0 && isWhiteSpace(text[i - 1]))
        --i;
    qsizetype end = i;
    while (i > 0 && !isWhiteSpace(text[i - 1]))
        --i;
    QStringView word = text.mid(i, end - i);
    return word.compare(u"HREF", Qt::CaseInsensitive) == 0 ||
           word.compare(u"SRC", Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> FindHtmlLinkAtCaret(QStringView text, int caret) {
    // The caret and the limits count characters; the text is read by its units.
    const int from = std::max(caret, 0);
    const qsizetype at = unitIndexOf(text, from);
    QStringView read = text.left(unitIndexOf(text, from + int(readPastCaret)));
    qsizetype open = quoteBefore(read, at);
    if (open < 0 || !attributeBefore(read, open))
        return std::nullopt;
    qsizetype close = read.indexOf(u'"', open + 1);
    if (close < 0)
        return std::nullopt;
    const QStringView value = read.mid(open + 1, close - open - 1);
    if (characterPositionOf(value, value.size()) > valueLimit)
        return std::nullopt;
    return value.toString();
}

std::string htmlLinkJumpTarget(const QString& value, const QString& original,
                               const QString& textFile, bool shiftHeld) {
    QString file = value;
    QString searchText;
    if (const qsizetype mark = placeMark(value); mark >= 0) {
        // The place is looked for with its quotes, as NAME="..." holds it; OPENTXTWIN's
        // own quotes go around that.
        searchText = QStringLiteral("\"\"%1\"\"").arg(value.mid(mark + 1));
        file.truncate(mark);
    }
    file.replace(u'\\', u'/');
    const QDir directory = textFile.isEmpty() ? QDir::current() : QFileInfo(textFile).dir();
    const QFileInfo found(directory, file);
    if (file.isEmpty() || !found.exists())
        return original.toStdString();
    QString target = QDir::cleanPath(found.absoluteFilePath());
    if (endsWithNoCase(target, u".HTM") && !shiftHeld)
        target += QStringLiteral("::") + QLatin1String(openTextWindowTopic) + searchText;
    return target.toStdString();
}

bool isHtmPageName(QStringView name) {
    return name.size() > 4 && endsWithNoCase(name, u".HTM");
}

QString MakeHtmlLinkText(QStringView name) {
    return QStringLiteral("<A HREF=\"%1\">Type your linking text to %1 here</A>").arg(name);
}

} // namespace tarn
