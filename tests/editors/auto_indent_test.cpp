/*
 * Checks two pieces of editor logic that work on a plain string and a caret offset, without a
 * widget: the indentation a new line gets, and the range a line deletion removes. In these strings
 * a line break is one character.
 */
#include "editors/logic/auto_indent.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

struct IndentRow {
    const char* name;
    const char16_t* text;
    int caret;
    const char16_t* indent;
};

TEST(AutoIndent, IndentationForEnter) {
    const IndentRow rows[] = {
        {"start of an indented line", u"\tabc", 0, u""},
        {"middle of a tab-indented line", u"\tabc", 3, u"\t"},
        {"end of a blank-indented line", u"x\n  ab", 6, u"  "},
        {"blank line copies the nearest text line above", u"  a\n\n \t\n", 7, u"  "},
        {"mixed indentation is kept", u" \t x", 4, u" \t "},
        {"no text line at all", u"   \n  ", 5, u""},
        {"line without indentation", u"abc", 2, u""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(autoIndentation(QString::fromUtf16(r.text), r.caret),
                  QString::fromUtf16(r.indent))
            << r.name;
}

TEST(AutoIndent, LinesAreReadUpTo255Characters) {
    // Text beyond the 255th character of a line is not seen.
    const QString blankLine = QString(300, u' ') + u'x';
    const QString text = u"\tt\n"_qs + blankLine;
    EXPECT_EQ(autoIndentation(text, int(text.size())), u"\t"_qs);
}

struct DeleteRow {
    const char16_t* text;
    int caret;
    int start, end;
};

TEST(LineDeletion, DeletesTheCaretLineWithItsBreak) {
    const DeleteRow rows[] = {
        {u"one\ntwo\nthree", 5, 4, 8},
        {u"one\ntwo\nthree", 0, 0, 4},
        {u"one\ntwo\nthree", 13, 8, 13}, // last line: up to the end of the text
        {u"one\n", 4, 4, 4},             // empty last line
        {u"", 0, 0, 0},
    };
    for (const auto& r : rows) {
        // With the caret at 5 in "two", the range 4 to 8 takes the break after the line. The last
        // line has none, so the break before it stays.
        const LineDeletion d = caretLineDeletion(QString::fromUtf16(r.text), r.caret);
        EXPECT_EQ(d.start, r.start);
        EXPECT_EQ(d.end, r.end);
        // The caret ends where the removed line began.
        EXPECT_EQ(d.caretAfter, r.start);
    }
}

} // namespace
} // namespace tarn
