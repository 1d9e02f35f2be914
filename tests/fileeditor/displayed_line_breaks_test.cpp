/*
 * Checks that a text gets a line break wherever the display wrapped it, by matching the displayed
 * lines one after another against the text.
 */
#include "editors/logic/displayed_line_breaks.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(DisplayedLineBreaks, WrapsBecomeBreaksAndEveryCharacterIsKept) {
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
        QString expected;
    };
    const Case cases[] = {
        {"unwrapped", "ab\ncd", {"ab", "cd"}, "ab\ncd"},
        {"wrapped paragraph",
         "hello big world",
         {"hello ", "big ", "world"},
         "hello \nbig \nworld"},
        {"wrap blanks left out of the lines",
         "hello  big world",
         {"hello", "big", "world"},
         "hello  \nbig \nworld"},
        {"wrap and hard break", "aaaa bb\ncc", {"aaaa ", "bb", "cc"}, "aaaa \nbb\ncc"},
        {"empty lines", "\n\nx\n", {"", "", "x", ""}, "\n\nx\n"},
        {"empty text", "", {""}, ""},
        {"no lines given", "keep", {}, "keep"},
        {"wrap inside a word", "abcdef", {"abc", "def"}, "abc\ndef"},
        {"lines that do not match", "abc def", {"abc", "xyz"}, "abc def"},
    };
    // Blanks missing from the displayed lines stay before the new break, and lines that do not fit
    // the text, such as xyz against def, leave it unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(breakAtDisplayedLines(c.text, c.lines), c.expected) << c.name;
}

} // namespace
} // namespace tarn
