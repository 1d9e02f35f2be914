// Importing text files as topics and exporting topics to a text file, on folder documents
// without a window: the delimited and whole-file imports with their questions and limits,
// the encodings, a cancel between topics, the export with its options and the round trip.
// Each runs twice: with the new texts in working files, as the folder window keeps them,
// and held in memory until the save, as tarn keeps them.
#include "core/busy_state.h"
#include "folderwin/logic/topic_export.h"
#include "folderwin/logic/topic_import.h"
#include "tests/folderdoc/folderdoc_fixture.h"

#include <fstream>

namespace tarn::test {
namespace {

// Gives each test an open, empty folder document, import helpers that run against it, and names()
// and textOf() to read the result back. Dialogs are scripted: a test states the error or question
// it expects before the call that raises it, and satisfied() then tells whether the script was
// met.
class TopicImportTest : public FolderDocTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base set-up comes first, then the folder is opened. User order keeps topics in the order
    // of their import, which the name lists rely on, and the way new texts are kept must be chosen
    // before the first one arrives.
    void SetUp() override {
        FolderDocTest::SetUp();
        folder.openFolderDocument();
        folder.topics().setUserOrder(true);
        folder.holdNewTexts(GetParam());
    }

    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = pathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    bool importDelimited(const std::string& path) { return importDelimited(path, delimited()); }
    bool importDelimited(const std::string& path, const TImportOptions& options) {
        TFolderListTarget target(folder);
        return importDelimitedFile(folder, target, path, options);
    }
    bool importWhole(const std::vector<std::string>& paths, TImportOptions options = {}) {
        TFolderListTarget target(folder);
        return importWholeFiles(folder, target, paths, options);
    }
    // The delimiter is set here because the whole-file helper passes default options, and the
    // delimited import needs a line to split at.
    static TImportOptions delimited(bool append = false, bool join = false) {
        TImportOptions options;
        options.delimiterLine = "/**TOPIC**/";
        options.appendDuplicates = append ? 1 : 0;
        options.joinLines = join ? 1 : 0;
        return options;
    }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        for (const auto& [name, text] : contentsOf(folder))
            result.push_back(name);
        return result;
    }
    // Compares names exactly, case included, so "plan" and "Plan" differ here. The "(none)" result
    // tells a missing topic from one with an empty text.
    std::string textOf(const std::string& name) {
        for (const auto& [topic, text] : contentsOf(folder))
            if (topic == name)
                return text;
        return "(none)";
    }

    TFolderDocument folder;
};

TEST_P(TopicImportTest, DelimitedFileWithoutItsDelimiterImportsNothing) {
    expectError("does not contain any topic");
    // A file without a delimiter line and an empty file end alike: one error, a false result, and
    // a folder that does not count as modified.
    EXPECT_FALSE(importDelimited(file("none.txt", "just\r\ntext\r\n")));
    expectError("does not contain any topic");
    EXPECT_FALSE(importDelimited(file("empty.txt", "")));
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(folder.modified());
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
}

TEST_P(TopicImportTest, DuplicateSectionsBecomePartsOrAreAppended) {
    // Text before the first delimiter is dropped, and a heading loses the spaces around it. "plan"
    // equals "Plan" without regard to case and so becomes a part. A section without lines gets a
    // text of one space and a line break, and a blank heading gets a substitute name.
    const std::string path = file("dups.txt", "preamble\r\n/**TOPIC**/\r\n  Plan \r\none\r\n"
                                              "/**TOPIC**/\r\nplan\r\ntwo\r\n/**TOPIC**/\r\n"
                                              "Empty\r\n/**TOPIC**/\r\n\r\nnameless\r\n");
    ASSERT_TRUE(importDelimited(path));
    // The part takes the name of its own section.
    EXPECT_EQ(names(), (std::vector<std::string>{"Plan", "plan (Part 002.00)", "Empty",
                                                 "Empty Topic Name"}));
    EXPECT_EQ(textOf("Plan"), "one\r\n");
    EXPECT_EQ(textOf("plan (Part 002.00)"), "two\r\n");
    EXPECT_EQ(textOf("Empty"), " \r\n");
    // The pattern is made from the extension of the file just imported: "dups.txt" gives "*.txt".
    EXPECT_EQ(folder.header().importPattern.str(), "*.txt");
    EXPECT_TRUE(folder.modified());
    // Appending: the next section of that name goes to its last part.
    ASSERT_TRUE(
        importDelimited(file("more.txt", "/**TOPIC**/\r\nPLAN\r\nthree\r\n"), delimited(true)));
    EXPECT_EQ(textOf("plan (Part 002.00)"), "two\r\nthree\r\n");
    // The appended section found its topic although it is spelled "PLAN", so no fifth topic
    // appears.
    EXPECT_EQ(names().size(), 4u);
    // A text without a final line break gets one before the appended lines.
    ASSERT_TRUE(folder.addTopicWithText("Loose", "no break"));
    ASSERT_TRUE(
        importDelimited(file("loose.txt", "/**TOPIC**/\r\nLoose\r\nmore\r\n"), delimited(true)));
    EXPECT_EQ(textOf("Loose"), "no break\r\nmore\r\n");
}

TEST_P(TopicImportTest, LongSectionsContinueInNumberedParts) {
    // 50,000 characters in lines of 100 (98 and CR LF).
    std::string section;
    // The letter changes from line to line, so a lost or swapped line shows when the parts are
    // joined and compared with the section. The first part takes 200 lines, exactly 20,000
    // characters, and the other 300 lines go into the next two.
    for (int i = 0; i < 500; ++i)
        section += std::string(98, char('a' + i % 26)) + "\r\n";
    ASSERT_TRUE(importDelimited(file("long.txt", "/**TOPIC**/\r\nBig\r\n" + section)));
    EXPECT_EQ(names(), (std::vector<std::string>{"Big", "Big (Part 002.00)", "Big (Part 003.00)"}));
    EXPECT_EQ(textOf("Big") + textOf("Big (Part 002.00)") + textOf("Big (Part 003.00)"), section);
    EXPECT_EQ(textOf("Big").size(), 20000u);
    // One line longer than a topic holds is cut into topics of 20,000 characters rather
    // than tried again and again.
    ASSERT_TRUE(importWhole({file("line.txt", std::string(30000, 'z'))}));
    // The 30,000 characters split into 20,000 and 10,000, and each topic gains the two bytes of a
    // CR LF because the file has no line break.
    EXPECT_EQ(textOf("Copy of line.txt").size(), 20002u);
    EXPECT_EQ(textOf("Copy of line.txt (Part 002.00)").size(), 10002u);
}

TEST_P(TopicImportTest, JoinLinesMakesParagraphs) {
    // "one" loses its trailing spaces and takes "two" after a single space. The empty line closes
    // the paragraph. "- item" and the indented line each start a line of their own, but "more" and
    // "-word" are joined on, since a hyphen without a space after it marks no list item.
    ASSERT_TRUE(importDelimited(file("join.txt", "/**TOPIC**/\r\nNotes\r\none  \r\ntwo\r\n\r\n"
                                                 "- item\r\n  indented\r\nmore\r\n-word\r\n"),
                                delimited(false, true)));
    EXPECT_EQ(textOf("Notes"), "one two\r\n\r\n- item\r\n  indented more -word\r\n");
}

TEST_P(TopicImportTest, BinaryFilesAreRefusedOrQuestioned) {
    // The length is given because of the zero byte: 13 bytes of delimiter line, 3 of "X" with its
    // break and 3 binary ones make 19. The delimited import refuses such a file outright, while
    // the whole-file import leaves the choice to the user.
    const std::string binary = file("data.bin", std::string("/**TOPIC**/\r\nX\r\n\0\1\2", 19));
    expectError("does not look like a text file");
    EXPECT_FALSE(importDelimited(binary));
    expectQuestion("does not look like a text file", answerNo);
    EXPECT_FALSE(importWhole({binary}));
    EXPECT_TRUE(names().empty());
    expectQuestion("does not look like a text file", answerYes);
    EXPECT_TRUE(importWhole({binary}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Copy of data.bin"}));
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
}

TEST_P(TopicImportTest, WholeFilesAndAnExistingTopic) {
    const std::string a = file("a.txt", "alpha\r\n");
    const std::string b = file("b.txt", "beta");
    ASSERT_TRUE(importWhole({a, b}));
    EXPECT_EQ(textOf("Copy of a.txt"), "alpha\r\n");
    EXPECT_EQ(textOf("Copy of b.txt"), "beta\r\n");
    // Importing a again: skipped on Yes (the next file follows), the end on No.
    const std::string c = file("c.txt", "gamma\r\n");
    expectQuestion("already exists as topic", answerYes);
    EXPECT_TRUE(importWhole({a, c}));
    expectQuestion("already exists as topic", answerNo);
    // On No the import ends with false before d.txt is reached, so the count stays at the topics
    // of a, b and c.
    EXPECT_FALSE(importWhole({a, file("d.txt", "delta\r\n")}));
    EXPECT_EQ(names().size(), 3u);
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
}

TEST_P(TopicImportTest, Utf8TextsAreConvertedAndUnfitCharactersAsked) {
    // The byte order mark has to go before lines are compared, or the first one would not match
    // the delimiter. In Windows-1252 C3 A9 becomes the single byte E9 and E2 82 AC becomes 80.
    ASSERT_TRUE(importDelimited(
        file("utf8.txt", "\xEF\xBB\xBF/**TOPIC**/\r\nCaf\xC3\xA9\r\n\xE2\x82\xAC 5\r\n")));
    EXPECT_EQ(textOf("Caf\xE9"), "\x80 5\r\n");
    const std::string greek =
        file("greek.txt", "/**TOPIC**/\r\nOmega\r\n\xCE\xA9 and \xCE\xA9\r\n");
    // The question counts characters, repeats included: two omegas of two bytes each make 2. No
    // imports nothing, Yes puts a "?" for each.
    expectQuestion("holds 2 characters", answerNo);
    EXPECT_FALSE(importDelimited(greek));
    EXPECT_EQ(textOf("Omega"), "(none)");
    expectQuestion("holds 2 characters", answerYes);
    EXPECT_TRUE(importDelimited(greek));
    EXPECT_EQ(textOf("Omega"), "? and ?\r\n");
    // Bytes that are not UTF-8 are Windows-1252 as they stand.
    ASSERT_TRUE(importWhole({file("ansi.txt", "na\xEFve\r\n")}));
    EXPECT_EQ(textOf("Copy of ansi.txt"), "na\xEFve\r\n");
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
}

// Cancels the import once two topics are in.
class CancellingTarget : public TFolderListTarget {
public:
    using TFolderListTarget::TFolderListTarget;
    // The import reports its running count here. Setting the shared flag from inside the call
    // stands in for a user who cancels at that moment, and the import has to notice it before it
    // adds the third topic.
    void topicsListed(int count) override {
        if (count == 2)
            cancelRequested = true;
    }
};

TEST_P(TopicImportTest, ACancelKeepsTheWholeTopicsImported) {
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        bytes += "/**TOPIC**/\r\nT" + std::to_string(i) + "\r\ntext\r\n";
    CancellingTarget target(folder);
    EXPECT_FALSE(importDelimitedFile(folder, target, file("ten.txt", bytes), delimited()));
    // A cancelled import must also clear the flag of the running operation, not just one that
    // reaches its end.
    EXPECT_FALSE(longOperationRunning);
    EXPECT_EQ(names(), (std::vector<std::string>{"T0", "T1"}));
    EXPECT_EQ(textOf("T1"), "text\r\n");
}

TEST_P(TopicImportTest, ExportWritesHeadingsAndBreaksLines) {
    ASSERT_TRUE(folder.addTopicWithText("One", "alpha beta gamma\r\n"));
    ASSERT_TRUE(folder.addTopicWithText("Two", "last line"));
    // These are pointers to the folder's own topics in list order, which is the order of the
    // export.
    std::vector<const VTopic*> topics(folder.topics().list().begin(), folder.topics().list().end());
    TExportOptions options;
    options.breakLines = 1;
    options.breakColumn = "10";
    options.blankAround = 1;
    options.dashLine = 1;
    const std::string out = pathOf("out.txt");
    ASSERT_TRUE(writeExport(folder, topics, out, options));
    // The blank lines stand before the delimiter and after the dashes. Column 10 breaks "alpha
    // beta gamma" after "beta", while "last line" has 9 characters and stays whole, gaining the CR
    // LF it lacked.
    EXPECT_EQ(fileBytes(out), "\r\n/**TOPIC**/\r\nOne\r\n---\r\n\r\nalpha beta\r\ngamma\r\n"
                              "\r\n/**TOPIC**/\r\nTwo\r\n---\r\n\r\nlast line\r\n");
    EXPECT_EQ(folder.header().exportFile.str(), out);
    // The second export replaces the file instead of adding to it, and the plain options write the
    // text without delimiter or heading.
    ASSERT_TRUE(writeExport(folder, {topics[1]}, out, plainExportOptions(false)));
    EXPECT_EQ(fileBytes(out), "last line\r\n");
}

TEST_P(TopicImportTest, ExportOverAnExistingFileKeepsItAsBak) {
    const std::string out = file("old.txt", "previous\r\n");
    expectQuestion("exists!", answerNo);
    EXPECT_FALSE(prepareExportFile(out));
    EXPECT_EQ(fileBytes(out), "previous\r\n");
    expectQuestion("exists!", answerYes);
    // On Yes the old file is renamed with its extension replaced, old.txt to old.BAK, so the path
    // is free for the new export. On No it stays where it was.
    EXPECT_TRUE(prepareExportFile(out));
    EXPECT_FALSE(pathExists(out));
    EXPECT_EQ(fileBytes(pathOf("old.BAK")), "previous\r\n");
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
}

TEST_P(TopicImportTest, ADelimitedFileExportsBackToTheSameText) {
    std::string bytes;
    // The tab, the blank line and the byte E9 show that nothing is expanded, dropped or converted
    // on the way. E9 before a CR is not valid UTF-8, so the file is read as Windows-1252.
    for (int i = 0; i < 50; ++i)
        bytes += "/**TOPIC**/\r\nTopic " + std::to_string(i) + "\r\nline\t" + std::to_string(i) +
                 "\r\n\r\nend \xE9\r\n";
    ASSERT_TRUE(importDelimited(file("round.txt", bytes)));
    std::vector<const VTopic*> topics(folder.topics().list().begin(), folder.topics().list().end());
    const std::string out = pathOf("back.txt");
    ASSERT_TRUE(writeExport(folder, topics, out, TExportOptions()));
    EXPECT_EQ(fileBytes(out), bytes);
}

TEST_P(TopicImportTest, TheSaveWritesEveryNewTextIntoTheFolder) {
    // B ends without a line break on purpose: the later section "b" finds it regardless of case,
    // and a CR LF must come between "two" and "more".
    ASSERT_TRUE(
        importDelimited(file("first.txt", "/**TOPIC**/\r\nA\r\none\r\n/**TOPIC**/\r\nB\r\ntwo")));
    ASSERT_TRUE(folder.addTopicWithText("C", "three\r\n"));
    ASSERT_TRUE(importDelimited(file("more.txt", "/**TOPIC**/\r\nb\r\nmore\r\n"), delimited(true)));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"A", "one\r\n"}, {"B", "two\r\nmore\r\n"}, {"C", "three\r\n"}};
    EXPECT_EQ(contentsOf(folder), expected);
    // Held texts need no working file at all.
    EXPECT_EQ(folder.workingDirectory().exists(), !GetParam());
    const std::string saved = pathOf("saved.trn");
    ASSERT_TRUE(folder.saveFolderAsName(saved));
    // The folder holds its file locked: a copy of it is read.
    EXPECT_EQ(contentsOf(file("copy.trn", fileBytes(saved))), expected);
    // The folder now reads the texts from its new file.
    EXPECT_EQ(contentsOf(folder), expected);
    // After the save no topic may still hold its text in memory, in either of the two runs, since
    // the folder file has it now.
    for (const VTopic* key : folder.topics().list())
        EXPECT_EQ(key->info->heldText(), nullptr) << key->name();
    // A held text that an edit replaces goes to a working file like any other.
    ASSERT_TRUE(folder.replaceTopicText("A", "new\r\n"));
    EXPECT_EQ(textOf("A"), "new\r\n");
    // The edited text is not in the folder file until another save, and the topic's record has to
    // say so.
    EXPECT_FALSE(folder.topics().infoOf("A")->textInFolderFile());
}

INSTANTIATE_TEST_SUITE_P(NewTexts, TopicImportTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These become part of the test names, where GoogleTest allows
                             // letters, digits and underscores but no spaces.
                             return info.param ? "HeldUntilSaved" : "InWorkingFiles";
                         });

} // namespace
} // namespace tarn::test
