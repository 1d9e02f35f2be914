// What choosing an item inserts: the markers, the caret place, the paste limit and the
// messages shown instead.
#include "message_log.h"
#include "core/ansi_text.h"
#include "tarnmenu/logic/item_expansion.h"

#include <gtest/gtest.h>

using namespace tarn;

// Text and caret are checked together, as the caret is a byte offset into the expanded text, not
// into the item. "Dear %SELTEXT%,%CARET%" with "Sam" gives "Dear Sam," and the caret 9.
TEST(ItemExpansionTest, MarkersBecomeTheSelectionAndTheCaretPlace) {
    struct Case {
        const char* name;
        std::string item, selected, text;
        std::optional<std::string> beforeCaret; // the inserted text before the caret
    };
    // With an empty selection and no caret marker before it, the caret falls where the selection
    // would stand, so "[%SELTEXT%]" gives 1. In the last case the caret is 8: two bytes for the
    // first character, four for the second and two for the line break.
    const std::vector<Case> cases = {
        {"a letter's opening", "Dear %SELTEXT%,%CARET%", "Sam", "Dear Sam,", "Dear Sam,"},
        {"no selection: the caret between brackets", "[%SELTEXT%]", "", "[]", "["},
        {"a caret marked first stays", "%CARET%a%SELTEXT%b", "", "ab", ""},
        {"the last caret wins", "%SELTEXT%a%CARET%b", "", "ab", "a"},
        {"no marker", "plain text", "sel", "plain text", std::nullopt},
        {"markers in any case", "<b>%seltext%%Caret%</b>", "x", "<b>x</b>", "<b>x"},
        {"the selection twice", "%SELTEXT%-%SELTEXT%", "ab", "ab-ab", std::nullopt},
        {"an entry marker is nothing", "one%SENTRY%two", "", "onetwo", std::nullopt},
        {"other percent signs stay", "100% %SEL% %%CARET%", "", "100% %SEL% %", "100% %SEL% %"},
        {"line breaks and wide characters", "%SELTEXT%\r\n%CARET%!", "\xc3\xa9\xf0\x9f\x98\x80",
         "\xc3\xa9\xf0\x9f\x98\x80\r\n!", "\xc3\xa9\xf0\x9f\x98\x80\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemExpansion expansion = expandItemText(c.item, c.selected);
        ASSERT_TRUE(expansion.ok);
        EXPECT_EQ(expansion.text, c.text);
        // Both must have a caret or neither, which makes the dereference below valid.
        ASSERT_EQ(expansion.caret.has_value(), c.beforeCaret.has_value());
        if (c.beforeCaret) {
            EXPECT_EQ(expansion.text.substr(0, *expansion.caret), *c.beforeCaret);
        }
    }
}

TEST(ItemExpansionTest, AnExpansionReachingTheWorkBufferIsRefused) {
    test::MessageLog log;
    // Characters, not bytes: 65,534 two-byte characters still fit.
    std::string fits;
    for (int i = 0; i < 65534; ++i)
        fits += "\xc3\xa9";
    EXPECT_TRUE(expandItemText(fits, "").ok);
    EXPECT_TRUE(log.requests().empty());

    // Twice 32,768 characters make 65,536, two more than the text accepted above. Neither half is
    // too long alone, so the limit must apply to the expanded text.
    const ItemExpansion tooMuch = expandItemText("%SELTEXT%%SELTEXT%", std::string(32768, 'a'));
    EXPECT_FALSE(tooMuch.ok);
    EXPECT_TRUE(tooMuch.text.empty());
    ASSERT_EQ(log.requests().size(), 1u);
    EXPECT_EQ(log.body(0),
              "TarnMenu: Too much data to paste! Please check your TarnMenu definitions.");
}

// The marker counts in any case, but just at the start of the item and with a blank after it;
// otherwise there is no message and the result is empty.
TEST(ItemExpansionTest, AMessageItemShowsAtMost4095Characters) {
    EXPECT_EQ(itemMessage("%trmShowMessage% Hello\r\nthere"), "Hello\r\nthere");
    EXPECT_EQ(itemMessage("%TRMSHOWMESSAGE% case"), "case");
    EXPECT_FALSE(itemMessage("%trmShowMessage%no blank"));
    EXPECT_FALSE(itemMessage("Dear %trmShowMessage% x"));
    std::string wide;
    for (int i = 0; i < 5000; ++i)
        wide += "\xe2\x82\xac"; // the euro sign, three bytes
    const auto shown = itemMessage("%trmShowMessage% " + wide);
    ASSERT_TRUE(shown);
    // The cut counts characters and keeps them whole: 4,095 euro signs are 12,285 bytes.
    EXPECT_EQ(characterCount(*shown), 4095u);
    EXPECT_EQ(shown->size(), 4095u * 3);
}
