#include "core/ansi_text.h"

#include <gtest/gtest.h>

namespace tarn {

TEST(AnsiText, RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    int lost = -1;
    EXPECT_EQ(utf8ToAnsi(ansiToUtf8(all), &lost), all);
    EXPECT_EQ(lost, 0);
}

TEST(AnsiText, ConvertsTheHighRangeAndCountsWhatDoesNotFit) {
    EXPECT_EQ(ansiToUtf8("\x80 caf\xe9"), "\u20ac caf\u00e9");
    int lost = 0;
    EXPECT_EQ(utf8ToAnsi("a\u4e2db\xff", &lost), "a?b?");
    EXPECT_EQ(lost, 2);
    EXPECT_FALSE(fitsAnsi("\u4e2d"));
    EXPECT_TRUE(fitsAnsi("\u2122"));
    EXPECT_FALSE(isValidUtf8("\xe9t\xe9"));
    EXPECT_TRUE(isValidUtf8("\u00e9t\u00e9"));
    EXPECT_FALSE(isValidUtf8("\xe2\x82"));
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
