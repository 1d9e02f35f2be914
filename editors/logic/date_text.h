#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Texts inserted by Insert Date and Insert Date/Time, in the locale's formats.
namespace tarn {

// Longest date or time text, before the blank that follows it.
inline constexpr int maxDateTextLength = 80;

// The date in the locale's long or short format, followed by one blank, without leading
// blanks, tabs, CR and LF.
QString dateInsertText(const QDate& date, bool longDate, const QLocale& locale = QLocale());

// The time in the locale's short time format, followed by one blank, without leading
// white space.
QString timeInsertText(const QTime& time, const QLocale& locale = QLocale());

// Insert Date/Time: the date text then the time text; with timeOnly the time text alone.
QString dateTimeInsertText(const QDateTime& now, bool longDate, bool timeOnly,
                           const QLocale& locale = QLocale());

} // namespace tarn
