/*
 * Checks the reading of bracketed jump statements from two sides: the search for the statement at
 * one caret position and the listing of all followable statements in a text. Hand-written rows fix
 * the rules of the search. The listing is then compared with the search tried at every caret, so
 * the same rules hold for it. The last tests build statements from names, and several read them
 * back through the search, which ties the escaping on both sides together.
 */
#include "jumps/statement_parser.h"
#include "jumps/statement_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarn {
namespace {

using Kind = StatementKind;
using Keyword = StatementKeyword;

// A text with "^" where the caret is; the marker is taken out.
struct CaretText {
    std::string text;
    int caret = 0;
};

// The text must contain a marker: without one, find gives npos and erase throws. The caret is the
// number of bytes before the marker, so "[^~JUMP Budget]" gives 1, the position of the tilde.
CaretText atMarker(const std::string& marked) {
    std::size_t at = marked.find('^');
    std::string text = marked;
    text.erase(at, 1);
    return {text, int(at)};
}

// The argument is what gets followed, not what is written: brackets are unescaped, a topic jump
// loses the part before its first two colons, and a text jump without a topic gains ::OPENTXTWIN.
struct FoundCase {
    const char* name;
    std::string marked;
    Kind kind;
    Keyword keyword;
    std::string argument;
};

TEST(FindStatementAtCaret, FollowsTheStatementUnderTheCaret) {
    // The opening and keyword take 6 characters and the x's 25, which makes 31 without a blank.
    // The argument then starts right after them, at ABC.
    const std::string longNoBlank = "[~JUMP" + std::string(25, 'x') + "ABC"; // 34 characters
    // The nearest followable opening before the caret is taken, and the first unescaped bracket at
    // or after the caret closes it. So in "[~JUMP A^ [~JUMP B] C]" the outer statement ends at the
    // bracket after B, and its argument is "A [~JUMP B". With the caret on B, the inner opening is
    // nearer and wins.
    const FoundCase cases[] = {
        {"topic jump", "see [~JUMP Bud^get 1997] here", Kind::topicJump, Keyword::jump,
         "Budget 1997"},
        {"keyword in lower case", "[~jump ^Budget 1997]", Kind::topicJump, Keyword::jump,
         "Budget 1997"},
        {"caret on the tilde", "[^~JUMP Budget]", Kind::topicJump, Keyword::jump, "Budget"},
        {"caret on the closing bracket", "[~JUMP Budget^]", Kind::topicJump, Keyword::jump,
         "Budget"},
        {"escaped bracket", "[~JUMP A\\]^B]", Kind::topicJump, Keyword::jump, "A]B"},
        {"escaped bracket before the caret", "[~JUMP a\\] b^ c]", Kind::topicJump, Keyword::jump,
         "a] b c"},
        {"backslash before another character", "[~JUMP a\\b^]", Kind::topicJump, Keyword::jump,
         "a\\b"},
        {"topic after the first two colons", "[~JUMP Section::Bu^dget]", Kind::topicJump,
         Keyword::jump, "Budget"},
        {"two colons at the end stay", "[~JUMP Bud^get::]", Kind::topicJump, Keyword::jump,
         "Budget::"},
        {"only the first two colons divide", "[~JUMP a::b::^c]", Kind::topicJump, Keyword::jump,
         "b::c"},
        {"reference", "[~REF Bud^get]", Kind::topicJump, Keyword::ref, "Budget"},
        {"other REF keyword", "[~REFERENCE Bud^get]", Kind::topicJump, Keyword::ref, "Budget"},
        {"other JUMP keyword", "[~JUMPX Bud^get]", Kind::topicJump, Keyword::jump, "Budget"},
        {"keyword that only begins with JUMPFILE", "[~JUMPFILES a^.txt]", Kind::topicJump,
         Keyword::jump, "a.txt"},
        {"folder jump", "[~JUMPTRN other.trn::To^pic A]", Kind::fileJump, Keyword::jumpTrn,
         "other.trn::Topic A"},
        {"file jump keeps its colons and unescapes", "[~jumpfile /n/a\\]b.trn::^T]", Kind::fileJump,
         Keyword::jumpFile, "/n/a]b.trn::T"},
        {"address", "[~JUMPFILE http://ex^ample.com/]", Kind::fileJump, Keyword::jumpFile,
         "http://example.com/"},
        {"text jump opens the text window", "[~JUMPTXT no^tes.txt]", Kind::textJump,
         Keyword::jumpTxt, "notes.txt::OPENTXTWIN"},
        {"text jump with a search text", "[~JUMPTXT a.txt::OPENTXTWIN\"fi^nd me\"]", Kind::textJump,
         Keyword::jumpTxt, "a.txt::OPENTXTWIN\"find me\""},
        {"text jump with a topic", "[~JUMPTXT a.trn::To^pic]", Kind::textJump, Keyword::jumpTxt,
         "a.trn::Topic"},
        {"the kind belongs to the statement found", "[~JUMPFILE C:\\X.TXT] and [~JUMP Bud^get]",
         Kind::topicJump, Keyword::jump, "Budget"},
        {"the first of two statements", "[~JUMPFILE C:\\X.^TXT] and [~JUMP Budget]", Kind::fileJump,
         Keyword::jumpFile, "C:\\X.TXT"},
        {"a statement opened after the caret is text", "[~JUMP A^ [~JUMP B] C]", Kind::topicJump,
         Keyword::jump, "A [~JUMP B"},
        {"the inner statement", "[~JUMP A [~JUMP ^B] C]", Kind::topicJump, Keyword::jump, "B"},
        {"an unfollowed statement is text", "[~JUMP A [~JUMPTO ^B] C]", Kind::topicJump,
         Keyword::jump, "A [~JUMPTO B"},
        {"a line of its own", "first\r\n[~JUMP Bu^dget]\r\nlast", Kind::topicJump, Keyword::jump,
         "Budget"},
        {"no blank among the first 31 characters", longNoBlank.substr(0, 33) + "^C]",
         Kind::topicJump, Keyword::jump, "ABC"},
        {"a long statement before does not hide a later one",
         "[~JUMP " + std::string(600, 'x') + "] [~JUMP ^B]", Kind::topicJump, Keyword::jump, "B"},
    };
    for (const FoundCase& c : cases) {
        CaretText t = atMarker(c.marked);
        auto found = FindStatementAtCaret(t.text, t.caret);
        // Asserted, since the lines below dereference the result.
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->kind, c.kind) << c.name;
        EXPECT_EQ(found->keyword, c.keyword) << c.name;
        EXPECT_EQ(found->argument, c.argument) << c.name;
        // Both positions count from the start of the whole text, not of the caret's line, and the
        // range includes both brackets.
        EXPECT_EQ(t.text[std::size_t(found->start)], '[') << c.name;
        EXPECT_EQ(t.text[std::size_t(found->end)], ']') << c.name;
    }
}

// These rows mark the edges of the rules above. A caret before the opening bracket finds nothing,
// while one place further, on the tilde, it does; on the closing bracket it still does, and after
// it no longer. A keyword that begins with JUMPTO is refused like JUMPTO itself. Opening and
// closing must be on the caret's line.
TEST(FindStatementAtCaret, LeavesOtherDoubleClicksAlone) {
    const struct {
        const char* name;
        std::string marked;
    } cases[] = {
        {"plain text", "just so^me words"},
        {"JUMPTO", "[~JUMPTO Bud^get]"},
        {"REFTO", "[~REFTO Bud^get]"},
        {"keyword beginning with JUMPTO", "[~JUMPTOPIC Bud^get]"},
        {"other bracket", "[~NOTE Bud^get]"},
        {"caret before the opening bracket", "^[~JUMP Budget]"},
        {"caret after the closing bracket", "[~JUMP Budget]^ after"},
        {"closed before the caret", "[~JUMP A] te^xt more]"},
        {"continues onto the next line", "[~JUMP Bu^d\r\nget]"},
        {"continued from the line before", "[~JUMP Bud\r\nge^t]"},
        {"never closed", "[~JUMP Bud^get"},
        {"closing bracket escaped", "[~JUMP Bud^get\\]"},
    };
    for (const auto& c : cases) {
        CaretText t = atMarker(c.marked);
        EXPECT_FALSE(FindStatementAtCaret(t.text, t.caret)) << c.name;
    }
}

TEST(FindStatementAtCaret, ReadsLessThan349CharactersPastTheCaret) {
    // The closing bracket 348 characters after the caret is read, 349 is not.
    for (int distance : {348, 349}) {
        // The opening, the keyword and the blank take 7 characters, so caret 7 is on the first x
        // and the closing bracket is exactly distance characters further on.
        std::string text = "[~JUMP " + std::string(std::size_t(distance), 'x') + "]";
        auto found = FindStatementAtCaret(text, 7);
        EXPECT_EQ(bool(found), distance == 348) << distance;
    }
    // The caret's own position in a longer text counts from the caret.
    std::string text = std::string(500, 'y') + "[~JUMP Budget]";
    // The closing bracket is at 513, far from the start of the text but only 12 past the caret.
    EXPECT_TRUE(FindStatementAtCaret(text, 501));
}

TEST(FindStatementAtCaret, FollowsArgumentsOfUpTo517Characters) {
    for (std::size_t length : {517u, 518u}) {
        std::string argument(length, 'a');
        // With 517 characters the text is 525 long, the caret is at 515 and the closing bracket at
        // 524, 9 past it. The opening bracket is 515 before the caret, so the search reaches
        // further back than forward.
        std::string text = "[~JUMP " + argument + "]";
        // The caret near the end, so that the closing bracket is read.
        auto found = FindStatementAtCaret(text, int(text.size()) - 10);
        EXPECT_EQ(bool(found), length == 517) << length;
        if (found) {
            EXPECT_EQ(found->argument, argument);
        }
    }
}

// A negative caret counts as the start and one that is too large as the end, here 9. Both lie
// outside the statement's brackets, so neither finds it.
TEST(FindStatementAtCaret, OutOfRangeCaretsAreClamped) {
    EXPECT_FALSE(FindStatementAtCaret("[~JUMP A]", -3));
    EXPECT_FALSE(FindStatementAtCaret("[~JUMP A]", 99));
    EXPECT_FALSE(FindStatementAtCaret("", 0));
}

// The listing finds exactly what double clicks find, caret by caret.
std::map<int, JumpStatement> foundByEveryCaret(const std::string& text) {
    // The start is the key, so the many carets inside one statement leave a single entry, and
    // emplace keeps the first. Every caret has to be tried because a long statement is found only
    // from carets near enough to its closing bracket. The loop includes size(), the place after
    // the last character.
    std::map<int, JumpStatement> found;
    for (int caret = 0; caret <= int(text.size()); ++caret)
        if (auto s = FindStatementAtCaret(text, caret))
            found.emplace(s->start, *s);
    return found;
}

// Here a repeated start is a failure and not merged: the listing must report each statement once.
std::map<int, JumpStatement> listed(const std::string& text) {
    std::map<int, JumpStatement> found;
    forEachFollowableStatement(text, [&](const JumpStatement& s) {
        EXPECT_TRUE(found.emplace(s.start, s).second) << "listed twice at " << s.start;
    });
    return found;
}

void expectSameStatements(const std::string& text) {
    auto expected = foundByEveryCaret(text), actual = listed(text);
    // With equal sizes, finding each expected start in the listing also proves that it holds
    // nothing extra. A failed assertion leaves only this helper, so the caller goes on with its
    // next text.
    ASSERT_EQ(actual.size(), expected.size()) << text;
    for (const auto& [start, s] : expected) {
        // Checked first, because at() would throw for a missing start.
        ASSERT_TRUE(actual.count(start)) << text << " at " << start;
        const JumpStatement& l = actual.at(start);
        EXPECT_EQ(l.argument, s.argument) << text;
        EXPECT_EQ(l.kind, s.kind) << text;
        EXPECT_EQ(l.keyword, s.keyword) << text;
        EXPECT_EQ(l.end, s.end) << text;
    }
}

TEST(ForEachFollowableStatement, ListsWhatDoubleClicksFollow) {
    // The long rows cross the limits: arguments of 600 and 520 characters exceed the 517 that can
    // be followed, so neither side may report them, yet the short statement after the 600 x's must
    // still be found.
    const std::string texts[] = {
        "",
        "no statements at all",
        "[~JUMP A] [~REF B]\r\n[~JUMPTRN c.trn::D] [~JUMPTO E] [~jumptxt f.txt]",
        "[~JUMP A [~JUMP B] C]",
        "[~JUMP A\\] [~JUMP B\\]]",
        "[~JUMP open\r\nclose] [~JUMP]",
        "[~JUMP " + std::string(600, 'x') + "] [~JUMP B]",
        "[~JUMP A " + std::string(400, 'x') + "[~JUMP B " + std::string(300, 'y') + "]",
        "[~JUMP " + std::string(520, 'z') + "]",
        "[~[~JUMP A]]",
    };
    for (const std::string& text : texts)
        expectSameStatements(text);

    // And over texts made of the pieces statements are made of.
    const char* const pieces[] = {"[~JUMP ", "[~REF ", "[~JUMPTO ", "[~JUMPTRN ", "[~JUMPTXT ",
                                  "]",       "\\]",    "::",        "a",          " ",
                                  "\r\n",    "[",      "~",         "bcdefgh"};
    // The fixed seed gives the same 400 texts in each run, so a failure can be repeated.
    unsigned seed = 12345;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // Texts have from 1 to 40 pieces, and each length comes up ten times.
        int count = 1 + round % 40;
        for (int i = 0; i < count; ++i) {
            // Unsigned arithmetic wraps around by definition. The index is taken from the upper
            // bits, as the low bits of such a generator repeat after very few steps.
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % std::size(pieces)];
        }
        expectSameStatements(text);
    }
}

// Only the closing bracket is escaped. A backslash is not doubled, so a\b is the same in both
// columns. Each pair is checked in both directions.
TEST(Brackets, EscapeAndUnescape) {
    const struct {
        std::string plain, escaped;
    } pairs[] = {
        {"", ""}, {"Budget", "Budget"}, {"a]b", "a\\]b"}, {"]]", "\\]\\]"}, {"a\\b", "a\\b"},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(EscapeBrackets(p.plain), p.escaped) << p.plain;
        EXPECT_EQ(UnescapeBrackets(p.escaped), p.plain) << p.escaped;
    }
    // Left to right, each pair undone once.
    EXPECT_EQ(UnescapeBrackets("\\\\]"), "\\]");
    // A backslash at the very end has no bracket after it and stays.
    EXPECT_EQ(UnescapeBrackets("a\\"), "a\\");
}

TEST(StatementTexts, NoStatementForANameEndingInABackslash) {
    // [~JUMP dir\] never closes: its bracket reads as escaped. Such names get no
    // statement; a backslash elsewhere is an ordinary character.
    EXPECT_FALSE(FindStatementAtCaret(MakeJumpStatement("dir\\"), 3));
    // What counts is the end of the whole argument, so a topic ending in a backslash rules out a
    // folder jump too. "a]" is fine: it is written as [~JUMP a\]], where the first bracket is
    // escaped and the second closes.
    const struct {
        const char* argument;
        bool holds;
    } cases[] = {
        {"dir\\", false}, {"/notes/a.trn::dir\\", false}, {"a\\b", true}, {"a]", true}, {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statementCanHold(c.argument), c.holds) << c.argument;
    auto found = FindStatementAtCaret(MakeJumpStatement("a\\b"), 3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->argument, "a\\b");
}

// The path and the topic are escaped separately and joined by two colons, so a bracket in either
// one cannot end the statement.
TEST(StatementTexts, AreTheProgramsOwnForms) {
    EXPECT_EQ(MakeJumpStatement("a]b"), "[~JUMP a\\]b]");
    EXPECT_EQ(MakeRefStatement("Budget 1997"), "[~REF Budget 1997]");
    EXPECT_EQ(MakeFolderJumpStatement("/notes/x]y.trn", "T]"), "[~JUMPTRN /notes/x\\]y.trn::T\\]]");
    EXPECT_EQ(MakeFileJumpStatement("/notes/read]me.txt"), "[~JUMPFILE /notes/read\\]me.txt]");

    // A single copied statement gets no line end. From two on, each copied one is followed by CR
    // LF, the last included, while dropped ones are only separated by LF, with none at the end.
    EXPECT_EQ(joinCopiedStatements({"[~JUMP A]"}), "[~JUMP A]");
    EXPECT_EQ(joinCopiedStatements({"[~JUMP A]", "[~JUMP B]"}), "[~JUMP A]\r\n[~JUMP B]\r\n");
    EXPECT_EQ(joinDroppedStatements({"[~JUMP A]"}), "[~JUMP A]");
    EXPECT_EQ(joinDroppedStatements({"[~JUMP A]", "[~JUMP B]"}), "[~JUMP A]\n[~JUMP B]");
}

// What the Make functions escape, the search must undo. The folder jump's argument comes back with
// its path and topic still joined by the colons.
TEST(StatementTexts, ParseBackToWhatTheyName) {
    const struct {
        std::string statement, argument;
    } cases[] = {
        {MakeJumpStatement("a]b"), "a]b"},
        {MakeRefStatement("R]"), "R]"},
        {MakeFolderJumpStatement("/n/x]y.trn", "T]"), "/n/x]y.trn::T]"},
        {MakeFileJumpStatement("/n/read]me.txt"), "/n/read]me.txt"},
    };
    for (const auto& c : cases) {
        // Caret 2 is on the first letter of the keyword in each of these forms.
        auto found = FindStatementAtCaret(c.statement, 2);
        ASSERT_TRUE(found) << c.statement;
        EXPECT_EQ(found->argument, c.argument);
    }
}

} // namespace
} // namespace tarn
