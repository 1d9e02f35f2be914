// The folder print commands on a folder document: Print All Topics with PRINTOPTIONS, a
// single selected topic, the list of topics.
#include "folder/folder_document.h"
#include "print/printing_options.h"
#include "print/topic_printing.h"
#include "test_environment.h"
#include "tests/folder/folder_builder.h"
#include "tests/print/fake_printer.h"

#include <gtest/gtest.h>

namespace tarn::test {
namespace {

// Each test gets a freshly written folder of four topics, opened from disk, and a fake printer
// that records what is drawn. Dialog answers have to be scripted before the print command is
// called.
class TopicPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The printing options are shared by the whole process, so every test starts by resetting
        // them.
        storePrintingOptions(TPrintingOptions::defaults());
        FolderFileDescription description;
        description.setHeaderWord(headerAt::userOrder, 1);
        description.setHeaderText(headerAt::folderTitle, 41, "Holidays");
        RecordWords words = defaultRecordWords();
        // The topics are addressed by position, 0 to 3, and the one starting with "~~" counts:
        // Budget is 2 and Packing is 3.
        const std::pair<const char*, std::string> topics[] = {
            {"Travel plans", "Go by train.\r\n\r\nSee [~JUMP Budget].\r\n"},
            {"~~hidden", "not printed\r\n"},
            {"Budget", std::string(60, 'b') + "\r\n"},
            {"Packing", "Socks\r\n"},
        };
        for (std::size_t i = 0; i < std::size(topics); ++i) {
            // Word 8 gives each topic its own position; the other words stay the same for all
            // four.
            words[8] = std::uint16_t(i);
            description.addTopic(topics[i].first, topics[i].second, words);
        }
        path = makeScratchDirectory("print") + "/HOLIDAYS.TRN";
        writeFile(path, buildFolderFile(description));
        folder = std::make_unique<TFolderDocument>(path);
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // folder that did not open.
        ASSERT_TRUE(folder->openFolderDocument());
    }

    // Scripts the answer to the title and page break dialog. The title passed in is what the user
    // enters; the dialog itself must still propose "Holidays" under the given caption, or the
    // answer does not match.
    void expectChoice(const std::string& title, bool pageBreak, const std::string& caption) {
        ScriptedAnswer answer;
        answer.resource = printoptions::resource;
        answer.endCode = 1;
        answer.fields = {{printoptions::titleControl, title},
                         {printoptions::pageBreakControl, pageBreak ? "1" : "0"}};
        // The caption is captured by value because the matcher is kept in the answer and runs
        // after this function has returned.
        answer.matches = [caption](const DialogRequest& request) {
            return request.title == caption &&
                   request.fields.at(printoptions::titleControl) == "Holidays";
        };
        printing.dialogs.expect(answer);
    }

    FakePrinting printing;
    std::string path;
    std::unique_ptr<TFolderDocument> folder;
};

TEST_F(TopicPrintingTest, PrintAllTopicsWithTitlesRenderedJumpsAndContents) {
    expectChoice("Holidays", false, "Print All Topics");
    printing.expectPrintDialog();
    EXPECT_TRUE(printAllTopics(*folder, {}));
    const FakeJob& job = printing.job;
    const DrawnText* travel = job.find(QStringLiteral("Travel plans"));
    ASSERT_NE(travel, nullptr) << job.dump();
    EXPECT_EQ(travel->slot, 1);
    // The jump in the topic text is printed as the quoted name of its target, without the brackets
    // and the JUMP word.
    EXPECT_NE(job.find(QStringLiteral("See \"Budget\".")), nullptr);
    EXPECT_EQ(job.find(QStringLiteral("~~hidden")), nullptr);
    EXPECT_EQ(job.find(QStringLiteral("not printed")), nullptr);
    // Header with the title, footer with the topic's name and the page label.
    EXPECT_EQ(job.drawn.front().text, QStringLiteral("Holidays"));
    EXPECT_NE(job.find(QStringLiteral("Page 1")), nullptr);
    EXPECT_NE(job.find(QStringLiteral("Packing")), nullptr);
    // The contents on page 2 lists the three topics on page 1.
    const auto contents = job.onPage(2);
    // The names are also drawn on page 1 as topic titles, so only the texts of page 2 are counted.
    int entries = 0;
    for (const DrawnText& text : contents)
        if (text.text == QStringLiteral("Travel plans") || text.text == QStringLiteral("Budget") ||
            text.text == QStringLiteral("Packing"))
            ++entries;
    EXPECT_EQ(entries, 3) << job.dump();
    EXPECT_NE(job.find(QStringLiteral("Contents-1")), nullptr);
    EXPECT_FALSE(folder->modified()); // the title and choice were kept as proposed
}

TEST_F(TopicPrintingTest, ChangedTitleAndPageBreakAreKeptWithTheFolder) {
    // Both answers differ from what the dialog proposed, so they have to be written to the folder
    // header and mark the folder as modified.
    expectChoice("Summer", true, "Print All Topics");
    printing.expectPrintDialog();
    EXPECT_TRUE(printAllTopics(*folder, {}));
    EXPECT_EQ(folder->header().printTitle.str(), "Summer");
    EXPECT_EQ(folder->header().printPageBreak, 1);
    EXPECT_TRUE(folder->modified());
    EXPECT_EQ(printing.job.find(QStringLiteral("Travel plans"))->page, 1);
    // Budget follows on page 2 because the hidden topic between it and the travel plans takes no
    // page.
    EXPECT_EQ(printing.job.find(QStringLiteral("Budget"))->page, 2);
    EXPECT_EQ(printing.job.find(QStringLiteral("Packing"))->page, 3);
    // The stored title replaces "Holidays" as the proposal for the next printout.
    EXPECT_EQ(proposedPrintTitle(*folder), "Summer");
}

TEST_F(TopicPrintingTest, CancelledChoicePrintsNothing) {
    // End code 2 cancels, where 1 confirms. No print dialog is scripted, since the command must
    // stop before it.
    printing.dialogs.expect(printoptions::resource, 2);
    EXPECT_FALSE(printAllTopics(*folder, {}));
    EXPECT_EQ(printing.job.pagesStarted, 0);
}

TEST_F(TopicPrintingTest, OneSelectedTopicPrintsUnderItsNameWithoutContents) {
    // No title choice is scripted here: a single topic goes straight to the print dialog and uses
    // its own name as the document name.
    printing.expectPrintDialog();
    EXPECT_TRUE(printSelectedTopics(*folder, {2}, {}));
    EXPECT_EQ(printing.job.documentName, QStringLiteral("Budget"));
    EXPECT_EQ(printing.job.find(QStringLiteral("Contents-1")), nullptr);
    EXPECT_EQ(printing.job.drawn.front().text, QStringLiteral("Budget"));
    EXPECT_EQ(printing.job.drawn.front().y, 25); // no header

    // The record of the first job is cleared so that its texts cannot satisfy or spoil the checks
    // on the second.
    printing.job = {};
    expectChoice("Holidays", false, "Print Selected Topics");
    printing.expectPrintDialog();
    // With two topics the title dialog and the contents come back, under the caption for selected
    // topics.
    EXPECT_TRUE(printSelectedTopics(*folder, {0, 3}, {}));
    EXPECT_NE(printing.job.find(QStringLiteral("Contents-1")), nullptr);
    // The travel plans still mention Budget inside a longer line, but no drawn text consists of
    // that name alone.
    EXPECT_EQ(printing.job.find(QStringLiteral("Budget")), nullptr);
}

TEST_F(TopicPrintingTest, ListOfTopicsIsOneLineEach) {
    printing.expectPrintDialog();
    EXPECT_TRUE(printTopicList(*folder, {}));
    std::vector<QString> texts;
    for (const DrawnText& text : printing.job.drawn)
        texts.push_back(text.text);
    // Texts are compared in drawing order. Unlike Print All Topics, the list includes the hidden
    // topic, and it ends with a single space and the page label.
    const std::vector<QString> expected = {
        QStringLiteral("Travel plans"), QStringLiteral("~~hidden"), QStringLiteral("Budget"),
        QStringLiteral("Packing"),      QStringLiteral(" "),        QStringLiteral("Page 1")};
    EXPECT_EQ(texts, expected) << printing.job.dump();
}

} // namespace
} // namespace tarn::test
