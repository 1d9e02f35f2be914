#include "folder/collation.h"
#include "folder/vstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tarn {
namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

struct OrderCase {
    const char* before;
    const char* after;
};

// Each pair sorts in this order in the case-insensitive collation.
const OrderCase orderCases[] = {
    {"apple", "Banana"},
    {"Apple", "banana"},
    {"eclair", "\xE9"
               "clair"}, // éclair beside its base letter
    {"\xE9"
     "clair",
     "fig"},
    {"\xC9"
     "CLAIR",
     "fig"}, // ÉCLAIR
    {"resume", "r\xE9sum\xE9"},
    {"r\xE9sum\xE9", "resumes"},
    {"ae", "\xE6"}, // æ as "ae"
    {"\xE6", "af"},
    {"ss", "\xDF"}, // ß as "ss"
    {"\xDF", "st"},
    {"!note", "1note"}, // symbols before digits
    {"9 lives", "a"},   // digits before letters
    {"a", "a b"},       // prefix first
    {"coop", "co-op"},  // hyphen ignored until the tie
    {"co-op", "coops"},
    {"z", "\xFE"},             // þ after z
    {"Oslo", "\xD6sterreich"}, // Ö after O
    {"\xD6sterreich", "Paris"},
    {"s", "\x9A"}, // š beside s
    {"\x9A", "t"},
    {"Topic 9", "Topic A"},
};

TEST(Collation, OrdersPairsLikeTheSystemWordSort) {
    for (const OrderCase& c : orderCases) {
        SCOPED_TRACE(std::string(c.before) + " < " + c.after);
        EXPECT_LT(compareTopicNames(c.before, c.after), 0);
        EXPECT_GT(compareTopicNames(c.after, c.before), 0);
        EXPECT_LT(collationKey(c.before), collationKey(c.after));
    }
}

TEST(Collation, NamesThatDifferInCaseOnlyAreEqual) {
    const OrderCase equal[] = {
        {"Budget", "BUDGET"},
        {"\xE9t\xE9", "\xC9T\xC9"}, // été, ÉTÉ
        {"\x9C"
         "uvre",
         "\x8C"
         "UVRE"},         // œuvre, ŒUVRE
        {"\xFF", "\x9F"}, // ÿ, Ÿ
        {"", ""},
    };
    for (const OrderCase& c : equal) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(compareTopicNames(c.before, c.after), 0);
        EXPECT_TRUE(sameTopicName(c.before, c.after));
        EXPECT_EQ(collationKey(c.before), collationKey(c.after));
        EXPECT_EQ(vstringHash(c.before), vstringHash(c.after));
    }
    // Different letters never compare equal, however the accents fall.
    EXPECT_NE(compareTopicNames("e", "\xE9"), 0);
    EXPECT_NE(compareTopicNames("ae", "\xE6"), 0);
    EXPECT_NE(compareTopicNames("coop", "co-op"), 0);
}

TEST(Collation, KeysAgreeWithTheComparisonOnEveryPair) {
    // One- and two-byte names over a spread of the code page, in every pairing.
    std::vector<std::string> names;
    for (int c = 1; c < 256; c += 3)
        names.push_back(std::string(1, char(c)));
    for (const char* s : {"a-b", "ab", "a'b", "A\xE9", "ae", "\xC6", "\xE6z", "9", "\xB2", "2"})
        names.push_back(s);
    for (const std::string& a : names)
        for (const std::string& b : names) {
            int byCompare = sign(compareTopicNames(a, b));
            int byKey = sign(collationKey(a).compare(collationKey(b)));
            ASSERT_EQ(byCompare, byKey)
                << int((unsigned char)a[0]) << " vs " << int((unsigned char)b[0]);
            ASSERT_EQ(byCompare, -sign(compareTopicNames(b, a)));
            ASSERT_EQ(byCompare == 0, sameTopicName(a, b));
        }
}

TEST(Collation, LowerCaseFollowsTheCodePage) {
    EXPECT_EQ(ansiLower("ABC \xC0\xDE\xD7\x8A\x8C\x8E\x9F"), "abc \xE0\xFE\xD7\x9A\x9C\x9E\xFF");
    EXPECT_EQ(ansiLower("\xDF\xFF"), "\xDF\xFF"); // ß and ÿ are lower case already
}

struct HashCase {
    const char* text;
    std::uint16_t hash;
};

TEST(VStringHash, RotatesAndFoldsCase) {
    const HashCase cases[] = {
        {"", 0},
        // 'a' = 0x61: XOR, rotate (0xC2); the zero byte rotates once more (0x184).
        {"a", 0x184},
        {"A", 0x184},
        // ((0x61 rotl 1) ^ 0x62) rotl 1 = (0xC2 ^ 0x62) rotl 1 = 0x140, then 0x280.
        {"ab", 0x280},
    };
    for (const HashCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VString(c.text).hashValue(), c.hash);
    }
    // The rotation wraps within 16 bits.
    std::string longName(40, 'z');
    std::uint16_t h = 0;
    for (char ch : longName + '\0') {
        h ^= std::uint8_t(ch);
        h = std::uint16_t((h << 1) | (h >> 15));
    }
    EXPECT_EQ(VString(longName).hashValue(), h);
}

TEST(VStringBasics, LengthCountsTheTerminatingZero) {
    EXPECT_EQ(VString().length(), 1u);
    EXPECT_EQ(VString(static_cast<const char*>(nullptr)).length(), 1u);
    EXPECT_EQ(VString("abc").length(), 4u);
    EXPECT_TRUE(VString("Budget").isEqual(VString("BUDGET")));
    EXPECT_TRUE(VString("apple").isLessThan(VString("Banana")));
}

} // namespace
} // namespace tarn
