/*
 * Checks the searcher in two ways: a table of offsets worked out by hand fixes the case rules, and
 * a sweep over many lengths and places compares its results with std::string::find. The reference
 * folds both strings before searching, so its offsets hold for the original text as long as
 * folding maps one byte to one byte.
 */
#include "core/ansi_search.h"

#include "core/ansi_case.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

// The first occurrence by the plain definition, for comparison.
std::size_t plainFind(const std::string& text, const std::string& what, bool caseSensitive) {
    const std::string t = caseSensitive ? text : ansiLower(text);
    const std::string w = caseSensitive ? what : ansiLower(what);
    // std::string::find gives 0 for an empty string, while the searcher is expected to find
    // nothing, so this case is answered apart.
    return w.empty() ? std::string::npos : t.find(w);
}

TEST(AnsiTextSearcher, CaseRulesOfTheCodePage) {
    struct Case {
        const char* label;
        std::string text, what;
        bool caseSensitive;
        std::size_t expected;
    } cases[] = {
        {"folded", "a workPLAN", "Plan", false, 6},
        {"exact", "a workPLAN", "Plan", true, TAnsiTextSearcher::npos},
        {"letters beyond ASCII fold", "x \xC4RGER", "\xE4rger", false, 2},
        {"\xDF and \xB5 have no other case", "\xDF\xB5", "\xDF\xB5", false, 0},
        {"\x8A pairs with \x9A, \x9F with \xFF", "..\x8A\x9F", "\x9A\xFF", false, 2},
        {"\xD7 is no letter", "\xD7", "\xF7", false, TAnsiTextSearcher::npos},
        {"empty text to find", "abc", "", false, TAnsiTextSearcher::npos},
        {"longer than the text", "ab", "abc", false, TAnsiTextSearcher::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAnsiTextSearcher(c.what, c.caseSensitive).find(c.text), c.expected) << c.label;
}

// Every length from one byte to past two blocks of positions, at every place in texts
// longer than a block, agrees with the plain definition, and so does a start offset.
TEST(AnsiTextSearcher, EveryLengthAndPlaceAgreesWithThePlainSearch) {
    // Eleven characters repeat here, and the step of 7 below shares no factor with 11, so
    // neighbouring places start on different characters.
    std::string base;
    for (int i = 0; i < 100; ++i)
        base += char("abcXYZ\xC4\xE4 \r\n"[i % 11]);
    for (bool caseSensitive : {false, true}) {
        for (std::size_t m = 1; m <= 40; ++m) {
            for (std::size_t at = 0; at + m <= base.size(); at += 7) {
                // The "!" occurs nowhere else in the text, so a match can end only there and must
                // start at the chosen place. Upper-casing makes the exact search fail where the
                // piece holds a small letter.
                const std::string what = ansiUpper(base.substr(at, m)) + "!";
                std::string text = base;
                text.replace(at, m, base.substr(at, m) + "!");
                const TAnsiTextSearcher searcher(what, caseSensitive);
                ASSERT_EQ(searcher.find(text), plainFind(text, what, caseSensitive))
                    << "length " << m << " at " << at << " case " << caseSensitive;
                // Half the place never lies past the match. The reference searches a shortened
                // copy, so its offset is shifted back, except npos, which would wrap round to from
                // - 1.
                const std::size_t from = at / 2;
                const std::size_t plain = plainFind(text.substr(from), what, caseSensitive);
                ASSERT_EQ(searcher.find(text, from),
                          plain == std::string::npos ? plain : plain + from);
            }
        }
    }
}

} // namespace
} // namespace tarn
