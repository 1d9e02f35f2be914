#include "core/ansi_case.h"
#include "editors/logic/case_conversion.h"

#include "core/ansi_text.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

struct CaseRow {
    const char16_t* text;
    const char16_t* upper;
    const char16_t* lower;
};

TEST(CaseConversion, FollowsTheCodePageTables) {
    const CaseRow rows[] = {
        {u"Hello, World 42", u"HELLO, WORLD 42", u"hello, world 42"},
        {u"äöü ÀÉ", u"ÄÖÜ ÀÉ", u"äöü àé"},
        {u"šžœÿ", u"ŠŽŒŸ", u"šžœÿ"}, // letters of the 0x80..0x9F range
        {u"ß µ", u"ß µ", u"ß µ"},    // no one-character capital in the code page
        {u"a\r\nb", u"A\r\nB", u"a\r\nb"},
        {u"жЖ", u"ЖЖ", u"жж"}, // outside the code page: simple mapping
    };
    for (const auto& r : rows) {
        const QString text = QString::fromUtf16(r.text);
        EXPECT_EQ(ansiUpper(text), QString::fromUtf16(r.upper)) << text.toStdString();
        EXPECT_EQ(ansiLower(text), QString::fromUtf16(r.lower)) << text.toStdString();
    }
}

TEST(CaseConversion, BytesMatchTheCharacterForm) {
    const std::string bytes = utf8ToAnsi("ŸÀŠ abc ß");
    EXPECT_EQ(ansiToUtf8(ansiLower(bytes)), "ÿàš abc ß");
    EXPECT_EQ(ansiToUtf8(ansiUpper(bytes)), "ŸÀŠ ABC ß");
    // Every byte maps to one byte.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(ansiLower(all).size(), all.size());
}

} // namespace
} // namespace tarn
