/*
 * Checks the conversion that joins the lines of a CR LF text into paragraphs. The convert() helper
 * hands the text, an Answers object and the forced-break size to convertIntoParagraph, which calls
 * back into Answers before it trims spacing inside a line or breaks an overlong paragraph. Answers
 * replies with preset values and counts the calls, so a test can check both the resulting text and
 * how often the user would be asked. A refusal gives no result at all, while one consent covers
 * the later cases in the same text.
 */
#include "editors/logic/paragraph_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

// Answers the two questions and records what was asked.
struct Answers : ParagraphQuestions {
    bool trim = true;
    bool breakIt = true;
    int spacingAsked = 0;
    int breakAsked = 0;
    // Starts at -1 because 0 would be a valid offset and could not show that no question came.
    int spacingOffset = -1;
    int spacingLength = -1;

    bool trimEmbeddedSpacing(int offset, int length) override {
        ++spacingAsked;
        spacingOffset = offset;
        spacingLength = length;
        return trim;
    }
    bool forceParagraphBreak() override {
        ++breakAsked;
        return breakIt;
    }
};

std::string convert(const std::string& text, Answers& answers, int forced = 7168) {
    // A refused conversion has no value and is shown as <unchanged>, which keeps it distinct from
    // the empty string that an empty selection converts to.
    auto result = convertIntoParagraph(QString::fromStdString(text), answers, forced);
    return result ? result->toStdString() : std::string("<unchanged>");
}

struct Row {
    const char* name;
    const char* in;
    const char* out;
};

TEST(ParagraphConversion, Rules) {
    const Row rows[] = {
        {"lines join with one blank", "one\r\ntwo\r\nthree", "one two three"},
        {"empty line keeps both lines", "a\r\n\r\nb", "a\r\n\r\nb"},
        {"dash line stays on its own line", "a\r\n-b\r\nc", "a\r\n-b c"},
        {"blank line start begins an indented paragraph", "a\r\n  b\r\nc", "a\r\n  b c"},
        {"tab line start begins an indented paragraph", "a\r\n\tb", "a\r\n\tb"},
        {"leading blanks and tabs stay", " \tone\r\ntwo", " \tone two"},
        {"run at the very start is dropped", "\r\none", "one"},
        {"run at the end becomes one blank", "one\r\ntwo ", "one two "},
        {"single final break is kept", "one\r\ntwo\r\n", "one two \r\n"},
        {"double final break is a paragraph break", "one\r\n\r\n", "one\r\n\r\n"},
        {"blanks before a paragraph break go", "a  \r\n\r\nb", "a\r\n\r\nb"},
        {"two blanks are just trimmed", "a  b", "a b"},
        {"keep block comes through unchanged",
         "x\r\n-~keep  this\r\n  and   this\r\n-~end\r\ny\r\nz",
         "x\r\n-~keep  this\r\n  and   this\r\n-~end y z"},
        {"unclosed keep block runs to the end", "a -~k\r\nb  c\r\n", "a -~k\r\nb  c\r\n"},
        {"words are copied unchanged", "don't\r\nstop-me!", "don't stop-me!"},
        {"empty selection", "", ""},
    };
    for (const auto& r : rows) {
        // A new object for each row keeps the counts apart, so the zeros below show that this very
        // row asked nothing.
        Answers answers;
        EXPECT_EQ(convert(r.in, answers), r.out) << r.name;
        EXPECT_EQ(answers.spacingAsked, 0) << r.name;
        EXPECT_EQ(answers.breakAsked, 0) << r.name;
    }
}

TEST(ParagraphConversion, EmbeddedSpacingIsAskedOnce) {
    Answers yes;
    // The three blanks start at offset 2, right after ab. The two tabs further on are trimmed
    // under the same answer, so the count stays at 1.
    EXPECT_EQ(convert("ab   cd\r\nef\t\tgh", yes), "ab cd ef gh");
    EXPECT_EQ(yes.spacingAsked, 1);
    EXPECT_EQ(yes.spacingOffset, 2);
    EXPECT_EQ(yes.spacingLength, 3);

    Answers no;
    no.trim = false;
    EXPECT_EQ(convert("ab   cd", no), "<unchanged>");
    EXPECT_EQ(no.spacingAsked, 1);

    // The selection shows at most ten characters of the spacing.
    Answers wide;
    // Fourteen blanks follow the single letter, so the run starts at offset 1 and its reported
    // length is cut from 14 to 10.
    convert("a" + std::string(14, ' ') + "b", wide);
    EXPECT_EQ(wide.spacingOffset, 1);
    EXPECT_EQ(wide.spacingLength, 10);

    // Spacing inside a paragraph break is not asked about.
    Answers brk;
    EXPECT_EQ(convert("a\r\n\t\tb", brk), "a\r\n\t\tb");
    EXPECT_EQ(brk.spacingAsked, 0);
}

TEST(ParagraphConversion, LongParagraphGetsForcedBreaks) {
    // 1,000 words of seven characters plus a blank: 8,000 characters.
    std::string in;
    for (int i = 0; i < 1000; ++i)
        in += "wordabc\r\n";
    // Drops the last CR LF so that the text ends in a word and not in a line break.
    in.resize(in.size() - 2);
    Answers answers;
    const std::string out = convert(in, answers);
    EXPECT_EQ(answers.breakAsked, 1);
    const std::string marker = "\r\n\r\n***FORCED PARA-BREAK***";
    // A word and its blank take 8 characters, so 896 of them fill 7,168. The marker follows the
    // next word, at 896 * 8 + 7 = 7,175.
    const auto at = out.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The break comes after the word that made the paragraph reach 7,168 characters.
    EXPECT_EQ(at, 7175u);
    EXPECT_EQ(out.substr(at + marker.size(), 9), " wordabc ");
    EXPECT_EQ(out.find(marker, at + 1), std::string::npos);

    Answers refuse;
    refuse.breakIt = false;
    EXPECT_EQ(convert(in, refuse), "<unchanged>");

    // Without a forced-break size nothing is asked.
    Answers off;
    EXPECT_EQ(convert(in, off, 0).find("FORCED"), std::string::npos);
    EXPECT_EQ(off.breakAsked, 0);
}

TEST(ParagraphConversion, SecondBreakIsNotAskedAgain) {
    std::string in;
    // 2,000 words of 8 characters make 16,000, more than twice 7,168, so a second break is due.
    for (int i = 0; i < 2000; ++i)
        in += "wordabc ";
    Answers answers;
    const std::string out = convert(in, answers);
    EXPECT_EQ(answers.breakAsked, 1);
    const auto first = out.find("***FORCED");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find("***FORCED", first + 1), std::string::npos);
}

TEST(ParagraphConversion, ParagraphSizeRestartsAfterParagraphBreak) {
    std::string in;
    for (int i = 0; i < 800; ++i)
        in += "wordabc ";
    in += "\r\n\r\n";
    for (int i = 0; i < 800; ++i)
        in += "wordabc ";
    Answers answers;
    convert(in, answers);
    // Each half has 6,400 characters, below the limit of 7,168, while both together would pass it.
    // The count must therefore start again at the paragraph break.
    EXPECT_EQ(answers.breakAsked, 0);
}

} // namespace
} // namespace tarn
