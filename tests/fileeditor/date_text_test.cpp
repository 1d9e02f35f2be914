/*
 * Checks the texts that the insert date and time commands put into an editor. The expected values
 * are built with QLocale's own formatting plus one blank, so the tests pin the choice of format,
 * the order of date and time, and the spacing. A fixed moment and an explicit locale keep the
 * results independent of the machine.
 */
#include "editors/logic/date_text.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QDateTime moment(QDate(2024, 3, 9), QTime(14, 5, 31));

TEST(DateText, DateInShortOrLongFormatWithOneBlank) {
    EXPECT_EQ(dateInsertText(moment.date(), false, english),
              english.toString(moment.date(), QLocale::ShortFormat) + " ");
    QString longDate = dateInsertText(moment.date(), true, english);
    EXPECT_EQ(longDate, english.toString(moment.date(), QLocale::LongFormat) + " ");
    EXPECT_TRUE(longDate.contains("March")) << longDate.toStdString();
    EXPECT_TRUE(longDate.endsWith("2024 ")) << longDate.toStdString();
}

TEST(DateText, TimeAloneOrAfterTheDate) {
    const QString time = english.toString(moment.time(), QLocale::ShortFormat) + " ";
    EXPECT_EQ(timeInsertText(moment.time(), english), time);
    // The first flag selects the long date and the second leaves the date out, so here the result
    // is the time alone.
    EXPECT_EQ(dateTimeInsertText(moment, false, true, english), time);
    EXPECT_EQ(dateTimeInsertText(moment, false, false, english),
              dateInsertText(moment.date(), false, english) + time);
    EXPECT_EQ(dateTimeInsertText(moment, true, false, english),
              dateInsertText(moment.date(), true, english) + time);
}

TEST(DateText, NoLeadingWhiteSpaceAndOneTrailingBlankInEveryLocale) {
    // Locales differ in where they put blanks and markers, so the spacing rule is tried on several
    // of them.
    for (const QLocale& locale : {QLocale::c(), english, QLocale(QLocale::German),
                                  QLocale(QLocale::Chinese), QLocale(QLocale::Arabic)}) {
        for (const QString& text :
             {dateInsertText(moment.date(), false, locale),
              dateInsertText(moment.date(), true, locale), timeInsertText(moment.time(), locale)}) {
            ASSERT_FALSE(text.isEmpty());
            EXPECT_FALSE(text.front().isSpace()) << text.toStdString();
            EXPECT_TRUE(text.endsWith(' ') && !text.endsWith("  ")) << text.toStdString();
            // The limit covers the formatted text, and the extra 1 is the trailing blank.
            EXPECT_LE(text.size(), maxDateTextLength + 1);
        }
    }
}

} // namespace
} // namespace tarn
