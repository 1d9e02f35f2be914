// The jumps that lead to a topic and their rewriting when it is renamed: which
// statements count (the walk that follows them decides), what is changed in them and
// what is left alone, over real folder files.

#include "jumps/jumps_to_topic.h"

#include "folder/folder_registries.h"
#include "tests/folderdoc/folderdoc_fixture.h"

namespace tarn::test {
namespace {

// Tests that look at a single text use renamedIn for the whole rename. Those that need the list of
// jumps, a second folder or the state before saving call the same steps themselves.
class JumpsToTopicTest : public FolderDocTest {
protected:
    // F.TRN with the topic Budget and one topic "Source" holding text; the folder is
    // opened, its jumps to oldName rewritten to newName, saved and read again.
    std::string renamedIn(const std::string& text, const std::string& oldName,
                          const std::string& newName, int* changed = nullptr,
                          int* unchanged = nullptr) {
        // Source is written last, so that back() on the contents read at the end gives its text.
        const std::string path =
            writeFolder("F.TRN", folderWith({{oldName, "x"}, {"Source", text}}));
        auto folder = open(path);
        std::vector<IncomingJump> jumps;
        // The finder looks for the old name and the rewrite works on the jumps it collected, so
        // finding has to come first.
        TIncomingJumpFinder finder = jumpFinderFor(*folder, oldName);
        EXPECT_TRUE(findJumpsToTopic(*folder, finder, nullptr, jumps));
        const JumpRewriteResult result = rewriteJumpsToTopic(*folder, jumps, newName, nullptr);
        EXPECT_TRUE(result.ok);
        if (changed)
            *changed = result.changed;
        if (unchanged)
            *unchanged = result.unchanged;
        // Rewriting the jumps leaves the topic itself under its old name; this call renames it.
        EXPECT_TRUE(folder->renameTopic(oldName, newName));
        EXPECT_TRUE(folder->saveFolder(folder->fileName(), false));
        // The folder is closed before the path is read again, so the comparison sees what the save
        // wrote and not the open document.
        folder.reset();
        return withoutEnding(contentsOf(path).back().second);
    }

    // Saving ends every text with a line end; the cases are written without one.
    static std::string withoutEnding(std::string text) {
        // Just one final line end goes: "a\r\n\r\n" becomes "a\r\n". The size check comes first
        // because size() - 2 would wrap around for a shorter text.
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            text.resize(text.size() - 2);
        return text;
    }
};

// One text of the topic Source before and after Budget is renamed to Money. The name also becomes
// part of the test's name.
struct RenameCase {
    const char* name;
    std::string text;
    std::string expected;
};

// WithParamInterface adds only the parameter, since the fixture already brings the gtest base
// class.
class RenameRewrites : public JumpsToTopicTest, public ::testing::WithParamInterface<RenameCase> {};

// Whole texts are compared, so a change to anything but the name fails too: "[~ref budget]" must
// keep its lower-case keyword.
TEST_P(RenameRewrites, ExactlyTheFollowedStatements) {
    EXPECT_EQ(renamedIn(GetParam().text, "Budget", "Money"), GetParam().expected);
}

// A statement changes only if following it leads to Budget in F.TRN. A plain jump is judged by the
// part after its first colons, a folder jump by its file as well, so the G.TRN rows stay. JUMPTO
// and REFTO are not followed, though JUMPX is. In the nested row the escaped bracket belongs to
// the argument, so no statement there names plain Budget.
INSTANTIATE_TEST_SUITE_P(
    Statements, RenameRewrites,
    ::testing::Values(
        RenameCase{"jump", "See [~JUMP Budget].", "See [~JUMP Money]."},
        RenameCase{"reference in another case", "[~ref budget]", "[~ref Money]"},
        RenameCase{"other keywords beginning with JUMP", "[~JUMPX Budget]", "[~JUMPX Money]"},
        RenameCase{"the part after the colons", "[~JUMP Old::Budget]", "[~JUMP Old::Money]"},
        RenameCase{"jump to this folder", "[~JUMPTRN F.TRN::Budget]", "[~JUMPTRN F.TRN::Money]"},
        RenameCase{"text jump to this folder's topic", "[~JUMPTXT F.TRN::Budget]",
                   "[~JUMPTXT F.TRN::Money]"},
        RenameCase{"jump to another folder", "[~JUMPTRN G.TRN::Budget]",
                   "[~JUMPTRN G.TRN::Budget]"},
        RenameCase{"not followed", "[~JUMPTO Budget] [~REFTO Budget]",
                   "[~JUMPTO Budget] [~REFTO Budget]"},
        RenameCase{"a word like the name", "Budget budgets [Budget] ~JUMP Budget",
                   "Budget budgets [Budget] ~JUMP Budget"},
        RenameCase{"another topic", "[~JUMP Budgets] [~JUMP Bud]", "[~JUMP Budgets] [~JUMP Bud]"},
        RenameCase{"inside another statement's argument", "[~JUMPTRN G.TRN::x [~JUMP Budget\\]]",
                   "[~JUMPTRN G.TRN::x [~JUMP Budget\\]]"},
        RenameCase{"not closed on its line", "[~JUMP Budget\r\n]", "[~JUMP Budget\r\n]"},
        RenameCase{"several on lines", "[~JUMP Budget] [~REF Budget]\r\nand [~JUMP Budget]",
                   "[~JUMP Money] [~REF Money]\r\nand [~JUMP Money]"}),
    [](const ::testing::TestParamInfo<RenameCase>& info) {
        // gtest allows only letters, digits and underscores in these names, and they must be
        // unique within the suite. Two case names that differ only in punctuation or blanks would
        // therefore collide. The cast to unsigned char matters because isalnum is undefined for
        // negative values.
        std::string name;
        for (char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Names are passed plain and stand escaped in the text. The finder has to match A\]B with A]B, and
// the new name must be escaped when written, or its bracket would close the statement after the C.
TEST_F(JumpsToTopicTest, BracketsInNamesStayEscaped) {
    EXPECT_EQ(renamedIn("[~JUMP A\\]B] and [~JUMPTRN F.TRN::A\\]B]", "A]B", "C]D"),
              "[~JUMP C\\]D] and [~JUMPTRN F.TRN::C\\]D]");
}

TEST_F(JumpsToTopicTest, AStatementThatWouldNoLongerBeFollowedKeepsItsName) {
    // A folder jump's target is refused from 260 characters on: the long new name would
    // make it one, so it keeps the old name and is counted; the plain jump changes.
    const std::string longName(255, 'L');
    int changed = 0, unchanged = 0;
    // "F.TRN::" has 7 characters, so the folder jump would grow to 262 and pass the limit, while
    // the plain jump's argument is just the 255 of the name.
    EXPECT_EQ(renamedIn("[~JUMPTRN F.TRN::Budget] [~JUMP Budget]", "Budget", longName, &changed,
                        &unchanged),
              "[~JUMPTRN F.TRN::Budget] [~JUMP " + longName + "]");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(unchanged, 1);
}

TEST_F(JumpsToTopicTest, FindingListsTopicLineAndLinkTopics) {
    const std::string path = writeFolder(
        "F.TRN", folderWith({{"Budget", "self [~JUMP budget]"},
                             {"Plan", "one\r\ntwo [~JUMP Budget]\r\n[~JUMPTRN F.TRN::Budget]"},
                             {"~~JumpTrn Link", "\r\n  F.TRN::Budget  \r\nmore"},
                             {"~~JumpTxt Text", "F.TRN::Budget"},
                             {"Plain", "nothing here"}}));
    auto folder = open(path);
    std::vector<IncomingJump> jumps;
    TIncomingJumpFinder finder = jumpFinderFor(*folder, "Budget");
    ASSERT_TRUE(findJumpsToTopic(*folder, finder, nullptr, jumps));
    std::vector<std::string> seen;
    for (const IncomingJump& jump : jumps)
        seen.push_back(jump.sourceTopic + ":" + std::to_string(jump.line) + ":" +
                       std::to_string(jump.linkTopic));
    EXPECT_EQ(seen, (std::vector<std::string>{"Budget:1:0", "Plan:2:0", "Plan:3:0",
                                              "~~JumpTrn Link:2:1"}));
    // The link topic's target keeps its blanks; only the name changes.
    EXPECT_TRUE(rewriteJumpsToTopic(*folder, jumps, "Money", nullptr).ok);
    ASSERT_TRUE(folder->renameTopic("Budget", "Money"));
    ASSERT_TRUE(folder->saveFolder(folder->fileName(), false));
    folder.reset();
    // The contents come in the order the topics were written: index 2 is the ~~JumpTrn topic,
    // index 3 the ~~JumpTxt one, whose text must be unchanged.
    const auto contents = contentsOf(path);
    EXPECT_EQ(withoutEnding(contents[2].second), "\r\n  F.TRN::Money  \r\nmore");
    EXPECT_EQ(withoutEnding(contents[3].second), "F.TRN::Budget");
}

TEST_F(JumpsToTopicTest, OtherFoldersCountOnlyWhenTheyNameThisFile) {
    const std::string here = writeFolder("F.TRN", folderWith({{"Budget", "x"}}));
    const std::string there = writeFolder(
        "G.TRN",
        folderWith({{"A", "[~JUMPTRN F.TRN::Budget] [~JUMP Budget] [~JUMPTRN G.TRN::Budget]"},
                    {"B", "[~JUMPTRN " + here + "::budget]"}}));
    auto folder = open(here);
    auto other = open(there);
    // The finder takes the folder the jumps should lead to, then the one being searched. A plain
    // [~JUMP Budget] in G.TRN means that folder's own topic and does not count. F.TRN is found
    // beside G.TRN, and the full path in B counts as well, with the topic in another case.
    TIncomingJumpFinder finder("Budget", jumpFolderPath(*folder), jumpFolderPath(*other));
    std::vector<IncomingJump> jumps;
    ASSERT_TRUE(findJumpsToTopic(*other, finder, nullptr, jumps));
    // Two of the four statements lead here: the first in A and the one in B. The size is asserted
    // because the lines below index the list.
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_EQ(jumps[0].sourceTopic, "A");
    EXPECT_EQ(jumps[0].start, 0);
    EXPECT_EQ(jumps[1].sourceTopic, "B");
}

TEST_F(JumpsToTopicTest, RewrittenTextsGoToNewWorkingFilesAndTheFolderKeepsItsText) {
    const std::string path =
        writeFolder("F.TRN", folderWith({{"Budget", "x"}, {"Plan", "[~JUMP Budget]"}}));
    // Taken before the folder is opened, so the comparison at the end covers opening and finding
    // as well as rewriting.
    const std::string before = fileBytes(path);
    auto folder = open(path);
    std::vector<IncomingJump> jumps;
    TIncomingJumpFinder finder = jumpFinderFor(*folder, "Budget");
    ASSERT_TRUE(findJumpsToTopic(*folder, finder, nullptr, jumps));
    ASSERT_TRUE(rewriteJumpsToTopic(*folder, jumps, "Money", nullptr).ok);
    // The pointer is checked before use, as a topic may have no store name. After the rewrite the
    // name must not begin with a tilde and must be that of an existing file.
    const std::string* store = folder->topics().textStoreName("Plan");
    ASSERT_TRUE(store);
    EXPECT_NE((*store)[0], '~');
    EXPECT_TRUE(pathExists(*store));
    // The new text is not in the folder file yet, so the folder has to count as modified.
    EXPECT_TRUE(folder->modified());
    // Nothing reaches the folder file before it is saved.
    EXPECT_EQ(fileBytes(path), before);
}

} // namespace
} // namespace tarn::test
