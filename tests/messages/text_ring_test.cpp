/*
 * Tests the ring of eight text slots that loadText and formatText hand out in turn. A returned
 * pointer keeps its text through the next seven calls of either function, and the eighth
 * overwrites it. Texts are cut to 255 bytes at a character boundary, which utf8CutLength decides
 * and the last test checks directly. The ring outlives a test, so the tests compare slots with
 * each other and do not assume a starting slot.
 */
#include "core/messages.h"
#include "core/text_ring.h"

#include <QString>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tarn {
namespace {

constexpr const char* missingText = "Can not obtain message. Possible memory shortage.";

bool isValidUtf8(const char* text) {
    return QString::fromUtf8(text).toUtf8() == QByteArray(text);
}

TEST(TextRing, NinthLoadReusesTheFirstSlotAndEightStayIntact) {
    const std::uint16_t numbers[] = {1, 2, 3, 4, 5, 7, 9, 11};
    // held keeps the ring's own pointers and copies the contents at load time, so a later
    // difference between them shows that a slot was overwritten.
    const char* held[8];
    std::string copies[8];
    for (int i = 0; i < 8; ++i) {
        held[i] = loadText(numbers[i]);
        copies[i] = held[i];
    }
    EXPECT_EQ(std::set<const char*>(std::begin(held), std::end(held)).size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(held[i], copies[i]) << "slot " << i << " changed before the ninth load";
    // formatText takes its slot from the same ring as loadText, so this ninth call lands on
    // held[0] and leaves held[1] alone.
    const char* ninth = formatText(14, 3);
    EXPECT_EQ(ninth, held[0]);
    EXPECT_STREQ(ninth, "Now printing page 3");
    EXPECT_EQ(held[1], copies[1]);
}

TEST(TextRing, MissingNumbersGiveTheFallbackUnformatted) {
    EXPECT_STREQ(loadText(19), missingText);
    EXPECT_STREQ(loadText(0), missingText);
    EXPECT_STREQ(formatText(939, "ignored", 12), missingText);
    EXPECT_STREQ(formatText(70000, 1), missingText);
}

TEST(TextRing, FormatsWithPrintfConventions) {
    EXPECT_STREQ(formatText(1, applicationName), "TarnFolders Error");
    EXPECT_STREQ(formatText(145, "Searching"), "Press ESC to cancel operation: \"Searching\"");
    EXPECT_STREQ(loadText(145), "Press ESC to cancel operation: \"%s\"");
}

TEST(TextRing, LongFormattedTextsAreCutTo255Bytes) {
    const std::string name(300, 'x');
    // The full text would be 306 bytes, 300 letters and " Error", so the cut falls inside the
    // name.
    const char* text = formatText(1, name.c_str());
    EXPECT_EQ(std::strlen(text), 255u);
    EXPECT_EQ(std::string(text), name.substr(0, 255));
}

TEST(TextRing, CutNeverSplitsACharacter) {
    // "é" is two bytes: 127 of them end at byte 254, the 128th would straddle the cut.
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9";
    const char* text = formatText(1, accents.c_str());
    EXPECT_EQ(std::strlen(text), 254u);
    EXPECT_TRUE(isValidUtf8(text));
}

struct CutCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::size_t expected;
};

TEST(TextRing, Utf8CutLength) {
    // The expected value is the number of bytes kept. For "a\xC3\xA9" with limit 2 the cut would
    // fall inside the second character, so 1 byte stays. Five continuation bytes without a lead
    // byte are cut at the limit itself, not dropped to nothing.
    const CutCase cases[] = {
        {"fits", "abc", 5, 3},
        {"ascii cut", "abcdef", 4, 4},
        {"two-byte straddles", "a\xC3\xA9", 2, 1},
        {"two-byte ends at limit", "a\xC3\xA9z", 3, 3},
        {"three-byte straddles after one", "ab\xE2\x82\xAC", 3, 2},
        {"three-byte straddles after two", "ab\xE2\x82\xAC", 4, 2},
        {"four-byte straddles", "a\xF0\x9F\x98\x80", 4, 1},
        {"four-byte ends at limit", "a\xF0\x9F\x98\x80z", 5, 5},
        {"stray continuation bytes", "\x80\x80\x80\x80\x80", 3, 3},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(utf8CutLength(c.text.data(), c.text.size(), c.limit), c.expected) << c.name;
}

} // namespace
} // namespace tarn
