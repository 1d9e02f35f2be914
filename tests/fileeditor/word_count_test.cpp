#include "editors/logic/word_count.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(WordCount, WordRule) {
    struct Case {
        const char* text;
        long words;
    };
    const Case cases[] = {
        {"", 0},
        {"   \t\r\n", 0},
        {"one", 1},
        {"one two  three", 3},
        {"one,two;three.", 3},
        {"don't", 1},       // apostrophe before a letter stays inside
        {"rock'n'roll", 1}, // several inner apostrophes
        {"years' end", 2},  // apostrophe before a blank ends the word
        {"'tis", 1},        // leading apostrophe before a letter
        {"a''b", 2},        // two apostrophes break the word
        {"' '", 0},         // apostrophes alone are no words
        {"1990's", 1},      // digits are word characters
        {"AT&T", 1},        // "&" is a word character
        {"& and &", 3},     // also on its own
        {"a'&b", 2},        // apostrophe before "&" does not stay inside
        {"e-mail", 2},      // hyphen separates
        {"x_y", 2},         // underscore is no letter
        {"line1\r\nline2", 2},
        {"naïve café", 2},    // letters beyond ASCII
        {"nai\xCC\x88ve", 1}, // combining mark stays with its letter
        {"中文 字", 2},
        {"😀 smile", 1}, // a symbol is no word
    };
    for (const Case& c : cases)
        EXPECT_EQ(countWords(QString::fromUtf8(c.text)).words, c.words) << c.text;
}

TEST(WordCount, CharactersCountEverythingButCr) {
    EXPECT_EQ(countWords("").characters, 0);
    EXPECT_EQ(countWords("ab\r\ncd").characters, 5);
    EXPECT_EQ(countWords("ab\ncd").characters, 5);
    EXPECT_EQ(countWords("\r\r").characters, 0);
    EXPECT_EQ(countWords(QString::fromUtf8("中😀")).characters, 2); // code points, not units
}

} // namespace
} // namespace tarn
