/*
 * Checks which stored fonts are accepted and how the byte record is read. The table separates two
 * answers: the face alone may be usable while height or weight rules out the font as a whole, but
 * a face that fails rules out both.
 */
#include "core/log_font.h"

#include <gtest/gtest.h>

#include <array>

using namespace tarn;

namespace {

// The default weight of 400 lies within the accepted range, so rows that leave it out test the
// face or the height alone.
TLogFont logFont(const char* face, std::int16_t height, std::int16_t weight = 400) {
    TLogFont font;
    font.faceName.assign(face);
    font.height = height;
    font.weight = weight;
    return font;
}

struct FontCase {
    const char* name;
    TLogFont font;
    bool canBeMade;
    bool faceCanBeMade;
};

class LogFontCases : public ::testing::TestWithParam<FontCase> {};

TEST_P(LogFontCases, WhatCanBeMade) {
    const FontCase& c = GetParam();
    EXPECT_EQ(c.font.canBeMade(), c.canBeMade);
    EXPECT_EQ(c.font.faceCanBeMade(), c.faceCanBeMade);
}

// The rows stand on both sides of the limits: height -1000 passes and -1001 does not, weights 1001
// and -1 fail. Height -32768 is the 16-bit value whose positive counterpart does not fit in 16
// bits.
INSTANTIATE_TEST_SUITE_P(
    LogFont, LogFontCases,
    ::testing::Values(FontCase{"ordinary", logFont("Courier New", -13), true, true},
                      FontCase{"face's own size", logFont("Courier New", 0), true, true},
                      FontCase{"largest height", logFont("Arial", -1000), true, true},
                      FontCase{"too high", logFont("Arial", -1001), false, true},
                      FontCase{"too high upwards", logFont("Arial", 5000), false, true},
                      FontCase{"lowest height", logFont("Arial", -32768), false, true},
                      FontCase{"weight too heavy", logFont("Arial", -13, 1001), false, true},
                      FontCase{"negative weight", logFont("Arial", -13, -1), false, true},
                      FontCase{"blank face", logFont("   ", -13), false, false},
                      FontCase{"control character", logFont("Ari\x01l", -13), false, false},
                      FontCase{"no face", logFont("", -13), false, false},
                      FontCase{"Windows-1252 face", logFont("Caf\xE9", -13), true, true}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "face's own
        // size" becomes face_s_own_size. Two labels must not become equal this way, since names
        // have to be unique.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(LogFont, ReadsTheStoredFields) {
    std::array<std::uint8_t, TLogFont::size> bytes{};
    // Numbers are stored low byte first: F3 FF is 0xFFF3, which is -13 as a signed 16-bit value,
    // and BC 02 is 0x02BC, which is 700.
    bytes[0] = 0xF3; // height -13
    bytes[1] = 0xFF;
    bytes[8] = 0xBC; // weight 700
    bytes[9] = 0x02;
    bytes[10] = 1; // italic
    bytes[12] = 1; // strike-out
    const char face[] = "Liberation Mono";
    // The terminating zero is left out of the copy; the array was filled with zeros, so one
    // follows the name anyway.
    std::copy(face, face + sizeof face - 1, bytes.begin() + 18);
    const TLogFont font = TLogFont::fromBytes(bytes.data());
    EXPECT_EQ(font.height, -13);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.underline, 0);
    EXPECT_EQ(font.strikeOut, 1);
    EXPECT_EQ(font.faceName.str(), "Liberation Mono");
}

} // namespace
