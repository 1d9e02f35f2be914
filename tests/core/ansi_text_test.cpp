/*
 * Checks the conversion between code page bytes and UTF-8, and the helpers that count, cut and
 * escape UTF-8 text. Malformed input runs through all these cases: a stray byte becomes one
 * question mark, counts as one character and is escaped as a byte, so no helper may stop at it or
 * drop it.
 */
#include "core/ansi_text.h"

#include <gtest/gtest.h>

namespace tarn {

TEST(AnsiText, RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    // Starting from -1 shows that the conversion writes the count even when nothing is lost.
    int lost = -1;
    EXPECT_EQ(utf8ToAnsi(ansiToUtf8(all), &lost), all);
    EXPECT_EQ(lost, 0);
}

TEST(AnsiText, ConvertsTheHighRangeAndCountsWhatDoesNotFit) {
    EXPECT_EQ(ansiToUtf8("\x80 caf\xe9"), "\u20ac caf\u00e9");
    int lost = 0;
    // One character outside the code page and one malformed byte each give a question mark and add
    // one to the count.
    EXPECT_EQ(utf8ToAnsi("a\u4e2db\xff", &lost), "a?b?");
    EXPECT_EQ(lost, 2);
    EXPECT_FALSE(fitsAnsi("\u4e2d"));
    EXPECT_TRUE(fitsAnsi("\u2122"));
    EXPECT_FALSE(isValidUtf8("\xe9t\xe9"));
    EXPECT_TRUE(isValidUtf8("\u00e9t\u00e9"));
    // These are the first two of the three bytes of the euro sign; a sequence cut short is not
    // valid.
    EXPECT_FALSE(isValidUtf8("\xe2\x82"));
}

TEST(AnsiText, LimitsCountCharactersNotBytes) {
    // Seven ASCII characters and 130 letters of two bytes make 137 characters in 7 + 260 = 267
    // bytes.
    const std::string accented = "o.trn::" + [] {
        std::string s;
        for (int i = 0; i < 130; ++i)
            s += "\u00e9";
        return s;
    }();
    const struct {
        const char* name;
        std::string text;
        std::size_t count;
        std::size_t cutAt; // the prefix of 4 characters, in bytes
    } cases[] = {
        {"ASCII", "abcdef", 6, 4},
        {"accented letters take two bytes each", "\u00e9\u00e9\u00e9\u00e9\u00e9", 5, 8},
        {"a character outside the BMP counts once", "a\U0001F600b\U0001F600c", 5, 10},
        {"a malformed byte counts as one",
         "ab\xe9"
         "cd",
         5, 4},
        {"shorter than the prefix", "\u20ac", 1, 3},
        {"empty", "", 0, 0},
        {"137 characters in 267 bytes", accented, 137, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.count) << c.name;
        EXPECT_EQ(characterPrefix(c.text, 4).size(), c.cutAt) << c.name;
    }
    // A cut never splits a character: what is kept is still whole UTF-8.
    std::string name;
    for (int i = 0; i < 300; ++i)
        name += "\u00e9";
    // 255 letters of two bytes give 510 bytes.
    const std::string_view kept = characterPrefix(name, 255);
    EXPECT_EQ(kept.size(), 510u);
    EXPECT_TRUE(isValidUtf8(kept));
}

TEST(AnsiText, EscapesControlCharactersForMessages) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain caf\u00e9 \u20ac", "plain caf\u00e9 \u20ac"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {std::string("nul\0", 4) + "\x1b[31m\x7f", "nul\\x00\\x1B[31m\\x7F"},
        {"next\u0085line\u009f", "next\\u0085line\\u009F"},
        {"cut \xc3", "cut \\xC3"},
        {"bad \xe9t\xe9", "bad \\xE9t\\xE9"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeControlCharacters(c.in), c.out) << c.out;
}

} // namespace tarn
