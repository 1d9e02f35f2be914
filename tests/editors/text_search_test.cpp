/*
 * Checks the text search, the find and replace loop built on it, and the scroll rule that brings a
 * line into view. runSearchLoop reaches the editor through SearchLoopTarget: it searches from the
 * selection's end, selects the match, asks if a prompt is wanted, and replaces the selection.
 * FakeEditor implements this over a plain string with scripted answers. Since a replacement moves
 * the selection's end, the next search goes on behind the new text. OneEditEditor takes the
 * matches in one call instead and must end in the same state.
 */
#include "editors/logic/text_search.h"

#include "core/messages.h"
#include "editors/logic/selection_scroll.h"

#include <gtest/gtest.h>

#include <deque>
#include <new>

namespace tarn {
namespace {

TEST(FindInText, CaseRulesAndNoWrap) {
    const QString text = u"Alpha beta ALPHA Ärger ärger"_qs;
    EXPECT_EQ(findInText(text, 0, u"alpha", false), 0);
    EXPECT_EQ(findInText(text, 1, u"alpha", false), 11);
    EXPECT_EQ(findInText(text, 1, u"alpha", true), -1);
    EXPECT_EQ(findInText(text, 12, u"alpha", false), -1); // no wrap-around
    EXPECT_EQ(findInText(text, 0, u"ärger", false), 17);
    EXPECT_EQ(findInText(text, 0, u"ärger", true), 23);
    EXPECT_EQ(findInText(text, 0, u"", false), -1);
    // A start beyond the end of the text gives -1, as does the empty search text above.
    EXPECT_EQ(findInText(text, 99, u"a", false), -1);
}

// A text with a selection, answering questions from a list.
struct FakeEditor : SearchLoopTarget {
    QString body;
    int selStart = 0, selEnd = 0;
    std::deque<int> answers;
    int asked = 0;
    // Counts down at each poll and cancels when it stands at 0: a value of 1 lets one poll pass
    // and cancels at the second. Starting at -1 it moves away from 0, so the tests that leave it
    // alone are not cancelled.
    int cancelAfterPolls = -1;

    QString text() const override { return body; }
    int selectionEnd() const override { return selEnd; }
    void selectMatch(int s, int e) override {
        selStart = s;
        selEnd = e;
    }
    void replaceSelection(const QString& r) override {
        body.replace(selStart, selEnd - selStart, r);
        // The empty selection ends up behind the new text, which keeps the loop from finding a
        // match inside its own replacement.
        selStart = selEnd = selStart + int(r.size());
    }
    int askReplace(int) override {
        ++asked;
        // With no scripted answer left the reply is Cancel, so a loop that asks too often ends
        // instead of running on.
        int a = answers.empty() ? answerCancel : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    bool cancelled() override { return cancelAfterPolls-- == 0; }
};

TEST(SearchLoop, FindSelectsNextMatchFromSelectionEnd) {
    FakeEditor ed;
    ed.body = u"cat dog cat"_qs;
    // The four flags are, in order, case sensitivity, replace instead of find, all matches, and
    // prompt before replacing.
    SearchRequest find{u"cat"_qs, {}, false, false, false, false};
    SearchOutcome o = runSearchLoop(ed, find);
    EXPECT_EQ(o.matches, 1);
    EXPECT_EQ(ed.selStart, 0);
    o = runSearchLoop(ed, find);
    // The first match ended at 3, so the second search starts there and reaches the word at 8.
    EXPECT_EQ(ed.selStart, 8);
    // No further match: the selection stays on the last match.
    o = runSearchLoop(ed, find);
    EXPECT_TRUE(o.missed);
    EXPECT_EQ(ed.selStart, 8);
    EXPECT_EQ(ed.selEnd, 11);
}

TEST(SearchLoop, ReplaceAllWithoutPrompt) {
    FakeEditor ed;
    ed.body = u"aXa aXa"_qs;
    // The replacement contains the search text: the loop goes on after it.
    SearchRequest all{u"a"_qs, u"aa"_qs, true, true, true, false};
    SearchOutcome o = runSearchLoop(ed, all);
    EXPECT_EQ(ed.body, u"aaXaa aaXaa"_qs);
    EXPECT_EQ(o.replacements, 4);
    // Replacing all ends when a search finds nothing more, so a complete run also reports a miss.
    EXPECT_TRUE(o.missed);
}

// A target that takes a Replace of all occurrences in one edit.
struct OneEditEditor : FakeEditor {
    int edits = 0;
    bool replaceMatches(const std::vector<int>& starts, int length, const QString& r) override {
        ++edits;
        // Going from the last match to the first keeps the remaining start offsets valid while the
        // text changes length.
        for (auto at = starts.rbegin(); at != starts.rend(); ++at)
            body.replace(*at, length, r);
        // After the last replacement, which the ones before it have moved.
        const int shift = int(starts.size() - 1) * int(r.size() - length);
        // For aXa aXa with a replaced by aa, the last start is 6 and three earlier replacements
        // add 1 each, so the caret is at 6 + 3 + 2 = 11, the end of the new text.
        selStart = selEnd = starts.back() + shift + int(r.size());
        return true;
    }
};

// The one-edit replace visits the matches the step loop visits and ends in the same
// text and caret.
TEST(SearchLoop, OneEditReplaceAllMatchesTheStepLoop) {
    struct Case {
        const char* label;
        QString body, find, with;
        bool caseSensitive;
        int selectionEnd;
    } cases[] = {
        {"replacement holds the text", u"aXa aXa"_qs, u"a"_qs, u"aa"_qs, true, 0},
        {"folded, from the selection's end", u"Cat cat CAT"_qs, u"cAt"_qs, u"dog"_qs, false, 1},
        {"no overlap", u"aaaaa"_qs, u"aa"_qs, u"b"_qs, true, 0},
        {"nothing found", u"abc"_qs, u"x"_qs, u"y"_qs, false, 0},
        {"removal", u"a-b-c"_qs, u"-"_qs, u""_qs, true, 0},
    };
    for (const Case& c : cases) {
        FakeEditor steps;
        OneEditEditor once;
        steps.body = once.body = c.body;
        steps.selEnd = once.selEnd = c.selectionEnd;
        const SearchRequest all{c.find, c.with, c.caseSensitive, true, true, false};
        const SearchOutcome a = runSearchLoop(steps, all);
        const SearchOutcome b = runSearchLoop(once, all);
        EXPECT_EQ(once.body, steps.body) << c.label;
        EXPECT_EQ(once.selEnd, steps.selEnd) << c.label;
        EXPECT_EQ(b.replacements, a.replacements) << c.label;
        EXPECT_EQ(b.missed, a.missed) << c.label;
        // With no match the edit must not be requested at all; replaceMatches above calls back()
        // on the list of starts, which needs at least one entry.
        EXPECT_EQ(once.edits, a.replacements > 0 ? 1 : 0) << c.label;
    }
}

TEST(SearchLoop, PromptAnswersDecideEachMatch) {
    FakeEditor ed;
    ed.body = u"one one one one"_qs;
    ed.answers = {answerYes, answerNo, answerYes, answerCancel};
    SearchRequest req{u"ONE"_qs, u"1"_qs, false, true, true, true};
    SearchOutcome o = runSearchLoop(ed, req);
    EXPECT_EQ(ed.body, u"1 one 1 one"_qs);
    EXPECT_EQ(ed.asked, 4);
    EXPECT_TRUE(o.cancelled);
    // Cancel at the fourth match ends the run before a search can fail, so this is a cancellation
    // and not a miss.
    EXPECT_FALSE(o.missed);
}

TEST(SearchLoop, SingleReplaceStopsAfterOneMatch) {
    FakeEditor ed;
    ed.body = u"x x x"_qs;
    SearchRequest once{u"x"_qs, u"y"_qs, true, true, false, false};
    runSearchLoop(ed, once);
    EXPECT_EQ(ed.body, u"y x x"_qs);
    // A No with single replace also stops.
    ed.answers = {answerNo};
    once.promptOnReplace = true;
    // The caret is behind the y from the first run, so this one meets the x at offset 2, and the
    // No leaves it there.
    SearchOutcome o = runSearchLoop(ed, once);
    EXPECT_EQ(o.matches, 1);
    EXPECT_EQ(ed.body, u"y x x"_qs);
}

TEST(SearchLoop, CancelledLongOperationStops) {
    FakeEditor ed;
    ed.body = u"x x x"_qs;
    ed.cancelAfterPolls = 1;
    SearchRequest all{u"x"_qs, u"y"_qs, true, true, true, false};
    SearchOutcome o = runSearchLoop(ed, all);
    EXPECT_TRUE(o.cancelled);
    EXPECT_EQ(ed.body, u"y x x"_qs);
}

TEST(SearchLoop, TextThatCannotBeCopiedCountsAsAMiss) {
    struct NoMemory : FakeEditor {
        // Stands for a text too large to copy: the loop has to catch the exception and report it
        // in the outcome.
        QString text() const override { throw std::bad_alloc(); }
    } ed;
    SearchRequest find{u"x"_qs, {}, false, false, false, false};
    const SearchOutcome o = runSearchLoop(ed, find);
    EXPECT_TRUE(o.memoryShortage);
    EXPECT_TRUE(o.missed);
    EXPECT_EQ(o.matches, 0);
}

TEST(SelectionScroll, LineBelowBecomesLastVisible) {
    EXPECT_EQ(firstVisibleLineFor(30, 0, 10), 21);
    EXPECT_EQ(firstVisibleLineFor(9, 0, 10), 0); // visible: no scroll
    EXPECT_EQ(firstVisibleLineFor(10, 0, 10), 1);
    EXPECT_EQ(firstVisibleLineFor(3, 20, 10), 3); // above: it becomes the first
    // With no visible lines at all, the wanted line itself becomes the first.
    EXPECT_EQ(firstVisibleLineFor(5, 0, 0), 5);
}

} // namespace
} // namespace tarn
