#include "jumps/html_link.h"
#include "jumps/line_selection.h"

#include "test_environment.h"

#include <QDir>
#include <QFile>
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

// Positions count a character outside the Basic Multilingual Plane once, as the editor's
// caret does; the text holds it as two UTF-16 units.
TEST(FindHtmlLinkAtCaret, CountsPositionsAsTheEditorDoes) {
    const QString emoji = u"\U0001F600"_qs;
    const QString text = emoji + emoji + emoji + u" <a href=\"b.htm\">x</a>"_qs;
    // Three emoji and ` <a href="` are 13 characters: the caret 13 stands on the "b".
    for (int caret : {13, 14, 17}) {
        auto value = FindHtmlLinkAtCaret(text, caret);
        ASSERT_TRUE(value) << caret;
        EXPECT_EQ(*value, u"b.htm"_qs) << caret;
    }
    EXPECT_FALSE(FindHtmlLinkAtCaret(text, 2)) << "inside the emoji run, before any quote";
    // The 517-character value limit counts characters too.
    QString longValue;
    for (int i = 0; i < 517; ++i)
        longValue += emoji;
    const QString atLimit = u"<a href=\""_qs + longValue + u"\">"_qs;
    // The value starts at character 9; the caret stands near its end, so that the closing
    // quote lies within the characters read past it.
    EXPECT_TRUE(FindHtmlLinkAtCaret(atLimit, 520));
    EXPECT_FALSE(FindHtmlLinkAtCaret(u"<a href=\""_qs + longValue + emoji + u"\">"_qs, 521));
}

TEST(LineSelection, ADoubleClickAtALinesStartSelectsTheLine) {
    const QString text = u"first line\r\nsecond\r\n\r\nlast"_qs;
    // Characters outside the BMP count once, as the editor counts them.
    const QString emoji = u"\U0001F600"_qs;
    const QString wide = emoji + emoji + u"\r\n"_qs + emoji + u"ab\r\nz"_qs;
    const struct {
        const QString& text;
        int caret;
        bool selects;
        int start, end;
    } cases[] = {
        {text, 0, true, 0, 10},   // the first line, without its break
        {text, 12, true, 12, 18}, // after CR LF
        {text, 20, true, 20, 20}, // an empty line
        {text, 22, true, 22, 26}, // the last line, no break after it
        {text, 3, false, 0, 0},   // inside a line: a word, as usual
        {text, 11, false, 0, 0},  // between CR and LF
        {text, -1, false, 0, 0},  {text, 99, false, 0, 0},
        {wide, 0, true, 0, 2},    {wide, 4, true, 4, 7},   {wide, 9, true, 9, 10},
        {wide, 1, false, 0, 0},   {wide, 5, false, 0, 0},
    };
    for (const auto& c : cases) {
        auto selection = lineSelectionAtCaret(c.text, c.caret);
        ASSERT_EQ(bool(selection), c.selects) << c.caret;
        if (selection) {
            EXPECT_EQ(selection->first, c.start) << c.caret;
            EXPECT_EQ(selection->second, c.end) << c.caret;
        }
    }
}

TEST(HtmlLinkJumpTarget, PagesOpenHereOtherFilesAndAddressesGoToTheDesktop) {
    const QString dir = QString::fromStdString(test::makeScratchDirectory("links"));
    QDir(dir).mkdir(u"sub"_qs);
    for (const char* name : {"page.htm", "PAGE2.HTM", "page.html", "notes.txt", "sub/deep.htm"}) {
        QFile file(dir + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString textFile = dir + u"/index.htm"_qs;
    const std::string d = dir.toStdString();
    const struct {
        const char* name;
        QString value;
        bool shift;
        std::string target;
    } cases[] = {
        {"page in the program's editor", u"page.htm"_qs, false, d + "/page.htm::OPENTXTWIN"},
        {"upper-case extension", u"PAGE2.HTM"_qs, false, d + "/PAGE2.HTM::OPENTXTWIN"},
        {"shift sends the page to the browser", u"page.htm"_qs, true, d + "/page.htm"},
        {".html always to the browser", u"page.html"_qs, false, d + "/page.html"},
        {"other files to their program", u"notes.txt"_qs, false, d + "/notes.txt"},
        {"a place becomes the search text", u"page.htm#Part 2"_qs, false,
         d + "/page.htm::OPENTXTWIN\"\"Part 2\"\""},
        {"a place in an .html page is cut off", u"page.html#x"_qs, false, d + "/page.html"},
        {"backslashes stand for slashes", u"sub\\deep.htm"_qs, false,
         d + "/sub/deep.htm::OPENTXTWIN"},
        {"a full path", dir + u"/notes.txt"_qs, false, d + "/notes.txt"},
        {"dot segments are removed", u"sub/../page.html"_qs, false, d + "/page.html"},
        {"an address travels unchanged", u"http://example.org/a.htm#b"_qs, false,
         "http://example.org/a.htm#b"},
        {"a missing file comes back as it was", u"gone.htm#x"_qs, false, "gone.htm#x"},
        {"no file at all", u""_qs, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlLinkJumpTarget(c.value, c.value, textFile, c.shift), c.target) << c.name;
    // A place of this text that was not found is looked for as the quoted name; the
    // original value comes back, to be reported as a missing file.
    EXPECT_EQ(htmlLinkJumpTarget(u"\"top\""_qs, u"#top"_qs, textFile, false), "#top");
}

TEST(HtmlLinkJumpTarget, HtmlCommandsNeedANameEndingInHtm) {
    EXPECT_TRUE(isHtmPageName(u"/d/PAGE.HTM"));
    EXPECT_TRUE(isHtmPageName(u"a.htm"));
    EXPECT_FALSE(isHtmPageName(u".htm"));
    EXPECT_FALSE(isHtmPageName(u"/d/page.html"));
    EXPECT_FALSE(isHtmPageName(u""));
}

} // namespace
} // namespace tarn
