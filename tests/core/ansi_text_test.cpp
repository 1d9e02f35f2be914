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

} // namespace tarn
