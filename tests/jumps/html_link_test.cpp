#include "jumps/html_link.h"
#include "jumps/line_selection.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// A text with "^" where the caret is; the marker is taken out.
std::pair<QString, int> atMarker(const QString& marked) {
    int at = int(marked.indexOf(u'^'));
    QString text = marked;
    text.remove(at, 1);
    return {text, at};
}

TEST(FindHtmlLinkAtCaret, FindsTheQuotedValueOfHrefAndSrc) {
    const struct {
        const char* name;
        QString marked;
        QString value;
    } cases[] = {
        {"href in lower case", u"<a href=\"pa^ge.htm\">x</a>"_qs, u"page.htm"_qs},
        {"caret on the opening quote", u"<A HREF=^\"page.htm\">"_qs, u"page.htm"_qs},
        {"caret on the first character", u"<a href=\"^page.htm\">"_qs, u"page.htm"_qs},
        {"src", u"<img SRC=\"im^g.png\">"_qs, u"img.png"_qs},
        {"white space around the equals sign", u"<a href \t=\r\n \"a^.htm#x\">"_qs, u"a.htm#x"_qs},
        {"attribute on the line before", u"<a\r\nhref=\"^x\">"_qs, u"x"_qs},
        {"a place in the same file", u"<a href=\"#to^p\">"_qs, u"#top"_qs},
        {"an address", u"<a href=\"http://ex^ample.com/\">"_qs, u"http://example.com/"_qs},
        {"the longest value, caret near its end",
         u"<a href=\""_qs + QString(516, u'v') + u"^v\">"_qs, QString(517, u'v')},
    };
    for (const auto& c : cases) {
        auto [text, caret] = atMarker(c.marked);
        auto value = FindHtmlLinkAtCaret(text, caret);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(*value, c.value) << c.name;
    }
}

TEST(FindHtmlLinkAtCaret, IgnoresWhatIsNoLink) {
    const struct {
        const char* name;
        QString marked;
    } cases[] = {
        {"single quotes", u"<a href='pa^ge.htm'>"_qs},
        {"no equals sign", u"<a href \"pa^ge.htm\">"_qs},
        {"another attribute", u"<a title=\"pa^ge\">"_qs},
        {"word merely ending in href", u"<a xhref=\"pa^ge.htm\">"_qs},
        {"no closing quote", u"<a href=\"pa^ge.htm"_qs},
        {"quote only on the line before", u"<a href=\"x\r\npa^ge\">"_qs},
        {"caret before the opening quote", u"<a hr^ef=\"page.htm\">"_qs},
        {"value too long", u"<a href=\""_qs + QString(517, u'v') + u"^v\">"_qs},
        {"closing quote 349 characters on", u"<a href=\"^"_qs + QString(349, u'v') + u"\">"_qs},
    };
    for (const auto& c : cases) {
        auto [text, caret] = atMarker(c.marked);
        EXPECT_FALSE(FindHtmlLinkAtCaret(text, caret)) << c.name;
    }
    // The closing quote 348 characters past the caret is read.
    auto [text, caret] = atMarker(u"<a href=\"^"_qs + QString(348, u'v') + u"\">"_qs);
    EXPECT_TRUE(FindHtmlLinkAtCaret(text, caret));
}

TEST(HtmlLinkText, NamesTheFileTwice) {
    EXPECT_EQ(MakeHtmlLinkText(u"/web/page.htm"),
              u"<A HREF=\"/web/page.htm\">Type your linking text to /web/page.htm here</A>"_qs);
}

TEST(LineSelection, ADoubleClickAtALinesStartSelectsTheLine) {
    const QString text = u"first line\r\nsecond\r\n\r\nlast"_qs;
    const struct {
        int caret;
        bool selects;
        int start, end;
    } cases[] = {
        {0, true, 0, 10},   // the first line, without its break
        {12, true, 12, 18}, // after CR LF
        {20, true, 20, 20}, // an empty line
        {22, true, 22, 26}, // the last line, no break after it
        {3, false, 0, 0},   // inside a line: a word, as usual
        {11, false, 0, 0},  // between CR and LF
        {-1, false, 0, 0},  {99, false, 0, 0},
    };
    for (const auto& c : cases) {
        auto selection = lineSelectionAtCaret(text, c.caret);
        ASSERT_EQ(bool(selection), c.selects) << c.caret;
        if (selection) {
            EXPECT_EQ(selection->first, c.start) << c.caret;
            EXPECT_EQ(selection->second, c.end) << c.caret;
        }
    }
}

} // namespace
} // namespace tarn
