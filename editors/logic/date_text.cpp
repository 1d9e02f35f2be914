/*
 * The locale's text is cut to 80 characters first, then given its trailing blank, then stripped of
 * leading white space, so the blank never counts against the limit.
 */
#include "editors/logic/date_text.h"

namespace tarn {
namespace {

QString insertable(QString text) {
    text.truncate(maxDateTextLength);
    text += QLatin1Char(' ');
    qsizetype start = 0;
    // The added blank counts as white space here, so an empty or all-blank text comes out empty.
    while (start < text.size() && QStringView(u" \t\r\n").contains(text[start]))
        ++start;
    return text.mid(start);
}

} // namespace

QString dateInsertText(const QDate& date, bool longDate, const QLocale& locale) {
    return insertable(locale.toString(date, longDate ? QLocale::LongFormat : QLocale::ShortFormat));
}

QString timeInsertText(const QTime& time, const QLocale& locale) {
    return insertable(locale.toString(time, QLocale::ShortFormat));
}

QString dateTimeInsertText(const QDateTime& now, bool longDate, bool timeOnly,
                           const QLocale& locale) {
    QString date = timeOnly ? QString() : dateInsertText(now.date(), longDate, locale);
    return date + timeInsertText(now.time(), locale);
}

} // namespace tarn
