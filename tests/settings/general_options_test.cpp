/*
 * Pins the byte layout of the general options record and the rules applied when it is read or
 * changed. The expected defaults are assembled by offset, independently of the record's own
 * conversion, so that an error in the layout cannot cancel itself out. Further tests cover the
 * round trip of arbitrary bytes, the tab size limits, the flag bits and the detection of an editor
 * font.
 */
#include "core/general_options.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using Bytes = std::array<std::uint8_t, generalOptionsSize>;

// Stores a word low byte first. Going byte by byte matters because several fields lie at odd
// offsets such as 81 and 117. The caller must leave room for the second byte.
void word(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

// The defaults written out by hand, offset by offset.
Bytes expectedDefaults() {
    Bytes bytes{};
    word(bytes, 2, 1); // auto indent
    word(bytes, 4, 8); // tab size
    for (std::size_t at : {81, 85, 89, 117})
        word(bytes, at, 1);
    bytes[91] = '1';
    // The loop below stops short of the terminating zero and copies 11 characters to bytes 119 to
    // 129.
    const char delimiter[] = "/**TOPIC**/";
    for (std::size_t i = 0; i + 1 < sizeof delimiter; ++i)
        bytes[119 + i] = std::uint8_t(delimiter[i]);
    // The margins start at 240, 244, 248 and 252; their two low bytes are zero already.
    for (std::size_t margin = 0; margin < 4; ++margin) { // 0.25f is 0x3E800000
        bytes[240 + 4 * margin + 2] = 0x80;
        bytes[240 + 4 * margin + 3] = 0x3E;
    }
    word(bytes, 256, 1); // underlined
    word(bytes, 258, 1); // bold
    word(bytes, 264, 3); // lines before a title
    word(bytes, 266, 2); // lines after a title
    word(bytes, 268, 3); // kept lines
    word(bytes, 270, 1); // spacing
    return bytes;
}

TEST(GeneralOptionsTest, DefaultsHaveTheirBytes) {
    GeneralOptions options = GeneralOptions::defaults();
    EXPECT_EQ(options.toBytes(), expectedDefaults());
    EXPECT_EQ(options.tabSize, 8);
    EXPECT_FALSE(options.hasEditorFont());
    // This holds only as long as no earlier test in the same process has changed the shared
    // instance.
    EXPECT_EQ(generalOptions(), options) << "the program-wide instance starts with them";
}

TEST(GeneralOptionsTest, ARecordIsWrittenBackByteForByte) {
    Bytes stored{};
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = std::uint8_t(i * 7 + 3); // reserved bytes and blocks all non-zero
    // The pattern would put 31 and 38 here, a tab size of 9759. Reading would replace it with the
    // default, and the round trip would no longer match.
    word(stored, 4, 12);                     // a valid tab size
    GeneralOptions options = GeneralOptions::read(stored.data());
    EXPECT_EQ(options.toBytes(), stored);
    EXPECT_EQ(options.tabSize, 12);
    // Bytes 0 and 1 of the pattern are 3 and 10, which read low byte first give 2563.
    EXPECT_EQ(options.wordWrap, 3 | (10 << 8));
    EXPECT_EQ(options.useLongDateFormat, std::uint16_t(stored[236] | (stored[237] << 8)));
    EXPECT_EQ(options.flags, std::uint16_t(stored[302] | (stored[303] << 8)));
    EXPECT_EQ(options.printingOptions[0], stored[240]);
    EXPECT_EQ(options.reserved304[7], stored[311]);
}

TEST(GeneralOptionsTest, TabSizeStaysWithinTwoToSixteen) {
    GeneralOptions options = GeneralOptions::defaults();
    for (int size : {1, 17, 0, -2})
        EXPECT_FALSE(options.setTabSize(size)) << size;
    // A refused size leaves the previous one in place.
    EXPECT_EQ(options.tabSize, 8);
    EXPECT_TRUE(options.setTabSize(2));
    EXPECT_TRUE(options.setTabSize(16));
    EXPECT_EQ(options.tabSize, 16);

    Bytes damaged = GeneralOptions::defaults().toBytes();
    // A bad stored size becomes the default, not the nearest limit: 17 gives 8 rather than 16.
    for (std::uint16_t size : {0, 1, 17, 0xFFFF}) {
        word(damaged, 4, size);
        EXPECT_EQ(GeneralOptions::read(damaged.data()).tabSize, 8) << size;
    }
}

TEST(GeneralOptionsTest, FlagBitsAreSetOneByOne) {
    GeneralOptions options;
    options.setFlag(flagNoPathInFolderTitles, true);
    options.setFlag(flagNoSaveTopicConfirmation, true);
    EXPECT_FALSE(options.hasFlag(flagAlwaysOnTop));
    EXPECT_TRUE(options.hasFlag(flagNoPathInFolderTitles));
    // The two flags are the bits 2 and 4, so clearing the first must leave exactly 4.
    EXPECT_EQ(options.flags, 6);
    options.setFlag(flagNoPathInFolderTitles, false);
    EXPECT_EQ(options.flags, 4);
}

TEST(GeneralOptionsTest, AnEditorFontIsKnownByItsFaceName) {
    GeneralOptions options;
    options.editorFont[0] = 0xF3; // a height alone does not make a font
    EXPECT_FALSE(options.hasEditorFont());
    // The face name begins at byte 18 of the font block, and one character there is enough.
    options.editorFont[18] = 'C';
    EXPECT_TRUE(options.hasEditorFont());
}

} // namespace
} // namespace tarn
