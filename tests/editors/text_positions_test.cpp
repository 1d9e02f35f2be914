#include "editors/logic/text_positions.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

struct PositionCase {
    const char16_t* text;
    int widget;
    int crLf;
};

TEST(TextPositions, WidgetAndCrLfPositionsCorrespond) {
    const PositionCase cases[] = {
        {u"", 0, 0},
        {u"abc", 2, 2},
        {u"a\nb", 1, 1},
        {u"a\nb", 2, 3},
        {u"a\nb", 3, 4},
        {u"\n\n", 2, 4},
        {u"x\n\ny", 3, 5},
        {u"a\U0001F600b", 3, 2}, // a pair is one character
        {u"a\U0001F600\nb", 4, 4},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(toCrLfPosition(text, c.widget), c.crLf) << text.toStdString() << " " << c.widget;
        EXPECT_EQ(toWidgetPosition(text, c.crLf), c.widget) << text.toStdString() << " " << c.crLf;
    }
}

TEST(TextPositions, OutOfRangeAndMidBreakPositionsClamp) {
    const QString text = u"ab\ncd"_qs;
    EXPECT_EQ(toCrLfPosition(text, -5), 0);
    EXPECT_EQ(toCrLfPosition(text, 99), 6);
    EXPECT_EQ(toWidgetPosition(text, 99), 5);
    EXPECT_EQ(toWidgetPosition(text, -1), 0);
    // Between CR and LF: the start of the break.
    EXPECT_EQ(toWidgetPosition(text, 3), 2);
    EXPECT_EQ(crLfLength(text), 6);
}

TEST(TextPositions, TextFormsConvert) {
    EXPECT_EQ(toCrLfText(u"a\nb\u2029c"), u"a\r\nb\r\nc"_qs);
    EXPECT_EQ(toWidgetText(u"a\r\nb\rc\nd\r\n"), u"a\nb\nc\nd\n"_qs);
    // Pasted paragraph and line separators become real line breaks.
    EXPECT_EQ(toWidgetText(u"a\u2029b\u2028c"), u"a\nb\nc"_qs);
    EXPECT_EQ(toWidgetText(toCrLfText(u"\n\nx\n")), u"\n\nx\n"_qs);
}

// Long texts are counted in blocks of units: a break or a pair at any place, near a
// block's end or in the tail, counts as it does alone.
TEST(TextPositions, BreaksAndPairsCountAtEveryPlaceOfALongText) {
    const QString pair = QString::fromUtf16(u"\U0001F600");
    const struct {
        QString piece;
        int crLfWidth;
    } pieces[] = {{u"\n"_qs, 2}, {QString(QChar::ParagraphSeparator), 2}, {pair, 1}};
    for (const auto& p : pieces)
        for (int at = 0; at < 40; ++at) {
            const QString text = QString(at, u'x') + p.piece + QString(39 - at, u'y');
            const int whole = int(text.size());
            EXPECT_EQ(crLfLength(text), 39 + p.crLfWidth) << at;
            EXPECT_EQ(toCrLfPosition(text, at), at) << at;
            EXPECT_EQ(toCrLfPosition(text, at + int(p.piece.size())), at + p.crLfWidth) << at;
            EXPECT_EQ(toCrLfPosition(text, whole), crLfLength(text)) << at;
        }
    // More breaks than one column's count can hold before it is added up.
    EXPECT_EQ(crLfLength(QString(300'001, u'\n')), 600'002);
}

TEST(TextPositions, PrefixWithinLimitNeverSplitsABreakOrPair) {
    EXPECT_EQ(toWidgetPosition(u"ab\ncd", 3), 2);
    EXPECT_EQ(toWidgetPosition(u"ab\ncd", 4), 3);
    EXPECT_EQ(toWidgetPosition(QString::fromUtf16(u"a\U0001F600"), 1), 1);
}

} // namespace
} // namespace tarn
