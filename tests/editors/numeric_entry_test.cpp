/*
 * Checks the helpers behind a numeric input field: formatting a value, sizing the field from its
 * range, reading typed text back with a range check, and filtering typed characters.
 */
#include "editors/logic/numeric_entry.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(NumericEntry, FormatAndLength) {
    const NumericRange ints{false, 1, 250};
    const NumericRange reals{true, 0, 12.5};
    EXPECT_EQ(formatNumericValue(ints, 42), u"42"_qs);
    EXPECT_EQ(numericFieldLength(ints), 3);
    EXPECT_EQ(formatNumericValue(reals, 1.5), u"1.50"_qs);
    EXPECT_EQ(formatNumericValue(reals, 0.255), u"0.26"_qs);
    // The upper limit prints as 12.50, which is five characters, just as 250 above needs three.
    EXPECT_EQ(numericFieldLength(reals), 5);
}

TEST(NumericEntry, ReadingChecksTheRange) {
    const NumericRange ints{false, -5, 100};
    EXPECT_EQ(readNumericValue(ints, u"42"_qs), 42.0);
    EXPECT_EQ(readNumericValue(ints, u"-5"_qs), -5.0);
    EXPECT_EQ(readNumericValue(ints, u"101"_qs), std::nullopt);
    EXPECT_EQ(readNumericValue(ints, u"12.9"_qs), 12.0); // atol stops at the point
    EXPECT_EQ(readNumericValue(ints, u""_qs), 0.0);      // atol of nothing is 0
    const NumericRange reals{true, 0.5, 2.0};
    EXPECT_EQ(readNumericValue(reals, u"1.25"_qs), 1.25);
    // The text parses as 0.4, below the lower limit of 0.5, so the result is no value rather than
    // a clamped one.
    EXPECT_EQ(readNumericValue(reals, u".4"_qs), std::nullopt);
    EXPECT_EQ(readNumericValue(reals, u"2.0x"_qs), 2.0);
}

TEST(NumericEntry, TypedCharacters) {
    for (QChar c : QStringView(u"0123456789-."))
        EXPECT_TRUE(isNumericEntryCharacter(c));
    for (QChar c : QStringView(u"a+, e"))
        EXPECT_FALSE(isNumericEntryCharacter(c));
}

} // namespace
} // namespace tarn
