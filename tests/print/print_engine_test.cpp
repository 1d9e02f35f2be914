// The print engine's layout on a printer with fixed metrics: pages, lines, positions,
// labels, the table of contents, page ranges, cancelling and failures.
#include "core/settings.h"
#include "print/printout.h"
#include "print/text_printing.h"
#include "tests/print/fake_printer.h"

#include <gtest/gtest.h>

namespace tarn::test {
namespace {

// The fake page at the default margins of 0.25 inch: text from x 25; lines of 20 units;
// without header and footer the lines run from y 25 to 1015 (50 a page); page labels end
// at x 775 (the right margin is not above 0.25 inch) on the bottom line at y 1055.
constexpr int left = 25;
// 850 less the margin of 25 and another 50 units, half an inch. Labels end here, so their x
// depends on their length: a single digit starts at 765.
constexpr int labelEdge = 775;
// 1100 less the bottom margin of 25 and one line of 20.
constexpr int bottomLine = 1055;

QString lines(int count, const char* prefix = "line ") {
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QString::fromLatin1(prefix) + QString::number(i) + u'\n';
    return text;
}

// Each test gets a fresh fake printer and default options. A test changes options or the presets
// in printing.job first and then prints through a helper, which stores the options and queues the
// expected dialogs. When the test ends, the destructor of printing reports expected dialogs that
// were not shown.
class PrintEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        options = TPrintingOptions::defaults();
        // The flag is a stored setting that outlives a test, and the jump statement test turns it
        // on, so it is turned off here for the next one.
        writeFlag(sectionRareUsageFlags, keyPrintJumpsVerbatim, false);
    }
    // The options stored, the print dialog expected with the page range and, when message
    // is given, an error box with it after the dialog.
    void expectPrintout(int from = -1, int to = -1, const std::string& message = {}) {
        // The print calls take no options argument, so changes to options take effect through the
        // stored settings and must be stored before printing starts.
        storePrintingOptions(options);
        printing.expectPrintDialog(from, to);
        if (!message.empty())
            printing.expectMessage("ERRORMSG", message);
    }
    // Prints text as an editor does; message: an error or warning box expected after the
    // print dialog.
    bool printText(const QString& text, bool wrap = false, int from = -1, int to = -1,
                   const std::string& message = {}) {
        expectPrintout(from, to, message);
        return printPlainText(nullptr, QStringLiteral("Text"), text, wrap, std::nullopt, 8);
    }
    // A printout with a header and footer, as the folder commands make it.
    std::unique_ptr<TPrintout> startTopicsPrintout(int from = -1, int to = -1,
                                                   const std::string& message = {}) {
        expectPrintout(from, to, message);
        auto printout = std::make_unique<TPrintout>(nullptr, QStringLiteral("My title"), false,
                                                    std::nullopt, 8);
        printout->SetPageHeader(QStringLiteral("My title"));
        // The single blank counts as a footer: it adds no visible text, but the pages are labelled
        // "Page 1" where a printout without a footer has a bare "1".
        printout->SetPageFooter(QStringLiteral(" "));
        // An ASSERT macro cannot be used in a function that returns a value, so a failed start is
        // reported and the printout is returned all the same.
        EXPECT_TRUE(printout->StartPrinting());
        return printout;
    }

    TPrintingOptions options;
    FakePrinting printing;
};

TEST_F(PrintEngineTest, OnePagePrintoutHasNoPageNumberTwoPagesAreNumbered) {
    EXPECT_TRUE(printText(lines(3)));
    // Three drawn texts for three lines leave no room for a page number. The 60 lines below fill
    // one page of 50 and put 10 on a second, and then page 1 is numbered too.
    EXPECT_EQ(printing.job.drawn.size(), 3u) << printing.job.dump();
    EXPECT_TRUE(printing.job.ended);
    EXPECT_EQ(printing.job.documentName, QStringLiteral("Text"));

    // Clears the records and the preset results of the job together. Without this, find would
    // still meet the texts of the first printout. Pointers from an earlier find are no longer
    // valid after it.
    printing.job = {};
    EXPECT_TRUE(printText(lines(60)));
    const DrawnText* one = printing.job.find(QStringLiteral("1"));
    const DrawnText* two = printing.job.find(QStringLiteral("2"));
    ASSERT_TRUE(one && two) << printing.job.dump();
    EXPECT_EQ(one->page, 1);
    EXPECT_EQ(two->page, 2);
    EXPECT_EQ(one->x, labelEdge - 10);
    EXPECT_EQ(one->y, bottomLine);
    EXPECT_EQ(printing.job.find(QStringLiteral("line 50"))->page, 1);
    EXPECT_EQ(printing.job.find(QStringLiteral("line 51"))->page, 2);
    EXPECT_EQ(printing.job.find(QStringLiteral("line 51"))->y, 25);
    EXPECT_EQ(printing.job.pagesEnded, 2);
    EXPECT_TRUE(printing.statusClosed);
    EXPECT_EQ(printing.printerText, QStringLiteral("Fake Printer, Connected to FAKE:"));
    EXPECT_EQ(printing.statusTexts.back(), QStringLiteral("Now printing page 2"));
}

TEST_F(PrintEngineTest, PageStatementsAndFormFeedsOnlyBreakThePage) {
    // Both kinds of break swallow the rest of their line, so " not printed" and "gone" are lost.
    // That leaves a, b and c on pages 1, 2 and 3, each break adding exactly one page.
    EXPECT_TRUE(printText(QStringLiteral("a\n[~page] not printed\nb\n\fgone\nc\n")));
    EXPECT_EQ(printing.job.find(QStringLiteral("a"))->page, 1);
    EXPECT_EQ(printing.job.find(QStringLiteral("b"))->page, 2);
    EXPECT_EQ(printing.job.find(QStringLiteral("b"))->y, 25);
    EXPECT_EQ(printing.job.find(QStringLiteral("c"))->page, 3);
    EXPECT_EQ(printing.job.find(QStringLiteral(" not printed")), nullptr);
    for (const DrawnText& text : printing.job.drawn)
        EXPECT_FALSE(text.text.contains(QStringLiteral("gone")) || text.text.contains(u'['));
}

TEST_F(PrintEngineTest, JumpStatementsPrintAsQuotedNames) {
    // The keyword is matched without regard to case, and "\]" puts a bracket into the name, so
    // "[~REF a\]b]" becomes "a]b" in quotes. A statement with another keyword, without a name or
    // without its closing bracket stays as written, and the statements around it are still
    // replaced.
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"[~JUMP Travel plans]", "\"Travel plans\""},
        {"see [~jumptrn other.trn::Topic] here", "see \"other.trn::Topic\" here"},
        {"[~REF a\\]b] [~JUMPFILE notes.txt] [~JumpTxt x.txt]", "\"a]b\" \"notes.txt\" \"x.txt\""},
        {"[~JUMPTO x] [~PAGE] [~JUMPX y]", "[~JUMPTO x] [~PAGE] [~JUMPX y]"},
        {"[~JUMP a] [~JUMP unclosed", "\"a\" [~JUMP unclosed"},
        {"[~JUMP] [~REF b]", "[~JUMP] \"b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderJumpStatements(QString::fromUtf8(c.line)), QString::fromUtf8(c.shown))
            << c.line;

    writeFlag(sectionRareUsageFlags, keyPrintJumpsVerbatim, true);
    EXPECT_TRUE(printText(QStringLiteral("[~JUMP Travel plans]\n")));
    EXPECT_NE(printing.job.find(QStringLiteral("[~JUMP Travel plans]")), nullptr);
}

TEST_F(PrintEngineTest, PageRangePrintsOnlyThosePages) {
    // Six pages of 50 lines; pages 3 to 4.
    EXPECT_TRUE(printText(lines(300), false, 3, 4));
    ASSERT_FALSE(printing.job.drawn.empty());
    EXPECT_EQ(printing.job.drawn.front().text, QStringLiteral("line 101"));
    EXPECT_EQ(printing.job.find(QStringLiteral("line 100")), nullptr);
    EXPECT_EQ(printing.job.find(QStringLiteral("line 201")), nullptr);
    // The labels keep the numbers of the whole printout, although the printer saw just two pages,
    // which the fake counts as 1 and 2.
    EXPECT_NE(printing.job.find(QStringLiteral("3")), nullptr);
    EXPECT_NE(printing.job.find(QStringLiteral("4")), nullptr);
    EXPECT_EQ(printing.job.pagesEnded, 2);
    EXPECT_TRUE(printing.job.ended);
    EXPECT_EQ(printing.statusTexts.front(),
              QStringLiteral("Selective page printing: ignoring page 1"));
}

TEST_F(PrintEngineTest, PageRangeBeyondTheEndPrintsNothingAndSaysSo) {
    EXPECT_FALSE(printText(lines(300), false, 8, 9,
                          "You specified selective printing beyond the last page 6."));
    EXPECT_TRUE(printing.job.drawn.empty()) << printing.job.dump();
    // With no page printed the job is dropped, not completed, and the call reports failure.
    EXPECT_TRUE(printing.job.aborted);
}

TEST_F(PrintEngineTest, PageRangeBeyondTheContentsNamesItsFirstPage) {
    {
        auto printout = startTopicsPrintout(8, 9,
                                            "beyond the last page 7. For your information, the "
                                            "Table of contents started on page 7.");
        printout->AddContentsEntry(QStringLiteral("Only"));
        // PrintLine must return true for lines on skipped pages as well, because the pages still
        // have to be counted. The 250 lines take six pages here, fewer lines to a page than in
        // plain text because of the header and footer. The contents therefore start and end on
        // page 7, still short of page 8.
        for (int i = 0; i < 250; ++i)
            ASSERT_TRUE(printout->PrintLine(QStringLiteral("x")));
        EXPECT_TRUE(printout->PrintContents());
        printout->FinishPrinting();
    }
    EXPECT_TRUE(printing.job.drawn.empty());
}

TEST_F(PrintEngineTest, PageNumbersStandHalfAnInchInWithTheSmallestRightMargin) {
    // A margin of up to 0.25 inch gets another 50 units: 850 - 25 - 50 = 775, and 850 - 0 - 50 =
    // 800. Wider margins count alone: 0.5 inch gives 850 - 50 = 800, and 1 inch gives 850 - 100 =
    // 750.
    const struct {
        float rightMargin;
        int edge;
    } cases[] = {{0.25f, 850 - 25 - 50}, {0.0f, 850 - 50}, {0.5f, 850 - 50}, {1.0f, 750}};
    for (const auto& c : cases) {
        options.rightMargin = c.rightMargin;
        printing.job = {};
        EXPECT_TRUE(printText(lines(60)));
        const DrawnText* one = printing.job.find(QStringLiteral("1"));
        ASSERT_NE(one, nullptr);
        // The label "1" is one character of 10 units, so x + 10 is its right edge.
        EXPECT_EQ(one->x + 10, c.edge) << c.rightMargin;
    }
}

TEST_F(PrintEngineTest, HeaderRuleFooterAndLabelsOfTopicPages) {
    {
        // No FinishPrinting is called: the end of the block destroys the printout, which must
        // complete the page with its footer and label before the checks below.
        auto printout = startTopicsPrintout();
        printout->PrintLine(QStringLiteral("first"));
    }
    const FakeJob& job = printing.job;
    const DrawnText* header = job.find(QStringLiteral("My title"));
    ASSERT_NE(header, nullptr) << job.dump();
    EXPECT_EQ(header->y, 25);
    // Centred in the 800 units between the margins: the title's 8 characters are 80 wide, so it
    // starts at 25 + 360 = 385.
    EXPECT_EQ(header->x, 25 + (800 - 80) / 2);
    const DrawnText* rule = job.find(QString(80, u'_'));
    // 80 underscores of 10 units span the full text width. The rule stands one line of 20 below
    // the header, and the text follows a line and a half, 30 units, further down.
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->y, 45);
    // First text line below the rule; the footer's rule and the label at the bottom.
    EXPECT_EQ(job.find(QStringLiteral("first"))->y, 45 + 30);
    const auto page = job.onPage(1);
    EXPECT_EQ(std::count_if(page.begin(), page.end(),
                            [](const DrawnText& t) { return t.text == QString(80, u'_'); }),
              2);
    const DrawnText* label = job.find(QStringLiteral("Page 1"));
    ASSERT_NE(label, nullptr);
    // "Page 1" has 6 characters, 60 units, so it starts at 715 to end at the label edge.
    EXPECT_EQ(label->x, labelEdge - 60);
    EXPECT_EQ(label->y, bottomLine);
}

TEST_F(PrintEngineTest, NoHeaderDropsTheRulesNoFooterLeavesBareNumbers) {
    options.noPageHeader = 1;
    {
        auto printout = startTopicsPrintout();
        printout->PrintLine(QStringLiteral("first"));
    }
    EXPECT_EQ(printing.job.find(QStringLiteral("My title")), nullptr);
    // No rule at all may be found, so the one above the footer goes with the header. The label
    // stays, and the text moves up to the top margin.
    EXPECT_EQ(printing.job.find(QString(80, u'_')), nullptr);
    EXPECT_NE(printing.job.find(QStringLiteral("Page 1")), nullptr);
    EXPECT_EQ(printing.job.find(QStringLiteral("first"))->y, 25);

    // Brings the header back, so that the second half tests the footer switch alone.
    options = TPrintingOptions::defaults();
    options.noPageFooter = 1;
    printing.job = {};
    {
        auto printout = startTopicsPrintout();
        // Two pages are needed here, because bare page numbers are left out of a printout of one
        // page.
        for (int i = 0; i < 60; ++i)
            printout->PrintLine(QStringLiteral("x"));
    }
    EXPECT_EQ(printing.job.find(QStringLiteral("Page 1")), nullptr);
    EXPECT_NE(printing.job.find(QStringLiteral("1")), nullptr);
    EXPECT_NE(printing.job.find(QStringLiteral("2")), nullptr);
}

TEST_F(PrintEngineTest, TooWideHeaderIsShortenedWithDots) {
    expectPrintout();
    {
        TPrintout printout(nullptr, QStringLiteral("t"), false, std::nullopt, 8);
        printout.SetPageHeader(QString(100, u'h'));
        ASSERT_TRUE(printout.StartPrinting());
    }
    ASSERT_FALSE(printing.job.drawn.empty());
    const QString header = printing.job.drawn.front().text;
    // The 100 letters would take 1000 units. Of the 775 allowed, 77 whole characters fit: 74
    // letters and the three dots.
    EXPECT_EQ(header.size(), 77); // 800 less a quarter inch, in 10-unit characters
    EXPECT_TRUE(header.endsWith(QStringLiteral("hh...")));
}

TEST_F(PrintEngineTest, DoubleSpacingSpacesBodyLinesNotTitles) {
    options.spacing = 2;
    expectPrintout();
    {
        TPrintout printout(nullptr, QStringLiteral("t"), false, std::nullopt, 8);
        ASSERT_TRUE(printout.StartPrinting());
        // Applies to the next line alone: the title is drawn in font slot 1, while "one" after it
        // is back in slot 0.
        printout.setNextLineBold();
        printout.PrintTitleLine(QStringLiteral("Title"));
        printout.PrintLine(QStringLiteral("one"));
        printout.PrintLine(QStringLiteral("two"));
    }
    const FakeJob& job = printing.job;
    EXPECT_EQ(job.find(QStringLiteral("Title"))->y, 25);
    EXPECT_EQ(job.find(QStringLiteral("Title"))->slot, 1);
    // The title moves down by a single line of 20, from 25 to 45. Each body line takes 40 with
    // double spacing, so "two" stands at 85; the extra space comes after a line, not before it.
    EXPECT_EQ(job.find(QStringLiteral("one"))->y, 45);
    EXPECT_EQ(job.find(QStringLiteral("one"))->slot, 0);
    EXPECT_EQ(job.find(QStringLiteral("two"))->y, 85);
    // The title font: the body font made bold and underlined by default.
    EXPECT_EQ(job.fonts[1].weight, 700);
    EXPECT_TRUE(job.fonts[1].underline);
    EXPECT_EQ(job.fonts[0].face, QStringLiteral("Courier New"));
    // 12 points at 100 units per inch and 72 points per inch: 1200 / 72 is cut to 16 by the
    // integer division.
    EXPECT_EQ(job.fonts[0].height, -(12 * 100 / 72));
}

TEST_F(PrintEngineTest, WideLinesPrintInPieces) {
    // 80 characters fit between the margins.
    EXPECT_TRUE(printText(QString(100, u'x') + u'\n'));
    // The three texts are the first piece, the marker and the rest. The marker is 30 wide and
    // starts 30 left of the margin, so it ends where the text begins.
    ASSERT_EQ(printing.job.drawn.size(), 3u) << printing.job.dump();
    EXPECT_EQ(printing.job.drawn[0].text, QString(80, u'x'));
    EXPECT_EQ(printing.job.drawn[1].text, QStringLiteral("-> "));
    EXPECT_EQ(printing.job.drawn[1].x, left - 30);
    EXPECT_EQ(printing.job.drawn[2].text, QString(20, u'x'));
    EXPECT_EQ(printing.job.drawn[2].y, 45);

    printing.job = {};
    QString words;
    for (int i = 0; i < 30; ++i)
        words += QStringLiteral("word ");
    EXPECT_TRUE(printText(words + u'\n', true));
    // With wrapping there is no marker, so the 150 characters give two texts. Sixteen words of
    // five characters, blanks included, make exactly 80; without the last blank 79 are drawn, and
    // the other 14 words go to the second line.
    ASSERT_EQ(printing.job.drawn.size(), 2u) << printing.job.dump();
    EXPECT_EQ(printing.job.drawn[0].text, words.left(79)); // 16 words, the blank after left out
    EXPECT_TRUE(printing.job.drawn[1].text.startsWith(QStringLiteral("word")));
}

TEST_F(PrintEngineTest, TableOfContentsHasDotsAndRightAlignedPageNumbers) {
    {
        auto printout = startTopicsPrintout();
        printout->AddContentsEntry(QStringLiteral("Alpha"));
        printout->PrintLine(QStringLiteral("a"));
        printout->NewPage();
        printout->AddContentsEntry(QStringLiteral("Beta"));
        // Set after NewPage, so it belongs to page 2. PrintContents then begins a new page, and
        // page 2 has to be completed with this footer before the contents use their own.
        printout->SetPageFooter(QStringLiteral("Beta's footer"));
        printout->PrintLine(QStringLiteral("b"));
        ASSERT_TRUE(printout->PrintContents());
        printout->FinishPrinting();
    }
    const FakeJob& job = printing.job;
    const auto contents = job.onPage(3);
    ASSERT_FALSE(contents.empty()) << job.dump();
    // Gives a position, not a pointer, because each contents line is drawn as three texts in a
    // row: title, dots, page number. A text that was not drawn gives drawn.size(), which for Beta
    // the check below turns into a failure.
    const auto indexOf = [&job](const QString& text) {
        return std::size_t(std::find_if(job.drawn.begin(), job.drawn.end(),
                                        [&text](const DrawnText& t) { return t.text == text; }) -
                           job.drawn.begin());
    };
    const std::size_t alpha = indexOf(QStringLiteral("Alpha"));
    const std::size_t beta = indexOf(QStringLiteral("Beta"));
    ASSERT_LT(beta + 2, job.drawn.size()) << job.dump();
    EXPECT_EQ(job.drawn[alpha].page, 3);
    EXPECT_EQ(job.drawn[alpha].x, left);
    // Dots from the end of the title up to the page number, which ends at the label edge.
    const DrawnText& dots = job.drawn[alpha + 1];
    const DrawnText& number = job.drawn[alpha + 2];
    EXPECT_EQ(dots.x, left + 50);
    EXPECT_EQ(dots.y, job.drawn[alpha].y);
    // "Alpha" ends at 25 + 50 = 75 and the number starts at 765, which leaves 690 units, or 69
    // dots.
    EXPECT_EQ(dots.text, QString(69, u'.'));
    EXPECT_EQ(number.text, QStringLiteral("1"));
    EXPECT_EQ(number.x, labelEdge - 10);
    EXPECT_EQ(number.y, dots.y);
    EXPECT_EQ(job.drawn[beta + 2].text, QStringLiteral("2"));
    EXPECT_EQ(job.drawn[beta].y, job.drawn[alpha].y + 20);
    // The last body page keeps its own footer; the contents pages carry the title at the
    // bottom and "Contents-1".
    const DrawnText* lastFooter = job.find(QStringLiteral("Beta's footer"));
    ASSERT_NE(lastFooter, nullptr);
    EXPECT_EQ(lastFooter->page, 2);
    EXPECT_EQ(lastFooter->y, bottomLine);
    EXPECT_NE(job.find(QStringLiteral("Contents-1")), nullptr);
    EXPECT_NE(job.find(QStringLiteral("Page 2")), nullptr);
    // The status counts the contents pages from 1, although this is the third page of the job.
    EXPECT_EQ(printing.statusTexts.back(), QStringLiteral("Printing Table of Contents: page 1"));
}

TEST_F(PrintEngineTest, TextOnlyPrintersKeepWiderMargins) {
    // The device name alone makes the engine choose the wider margins; the metrics of the fake
    // page stay the same.
    printing.job.deviceName = QStringLiteral("Generic / Text Only");
    EXPECT_TRUE(printText(lines(60)));
    const DrawnText* one = printing.job.find(QStringLiteral("1"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->y, bottomLine - 75);
    EXPECT_EQ(one->x, labelEdge - 50 - 10);
    EXPECT_EQ(printing.job.find(QStringLiteral("line 47"))->page, 2);
}

TEST_F(PrintEngineTest, FailuresShowTheirMessagesAndStop) {
    printing.job.startDocResult = printErrorDiskFull;
    EXPECT_FALSE(
        printText(lines(3), false, -1, -1, "Printing error encountered: Out of disk space!"));
    EXPECT_TRUE(printing.job.drawn.empty());

    // Also clears the startDoc result, which would otherwise stop the next printout before its
    // first page.
    printing.job = {};
    printing.job.failingEndPage = 1;
    printing.job.endPageResult = printErrorMemory;
    EXPECT_FALSE(
        printText(lines(120), false, -1, -1, "Printing error encountered: Out of memory!"));
    EXPECT_EQ(printing.job.find(QStringLiteral("line 51")), nullptr);
    EXPECT_TRUE(printing.job.aborted);

    printing.job = {};
    printing.job.abortProcedureFails = true;
    EXPECT_FALSE(
        printText(lines(3), false, -1, -1, "Error encountered when setting abort procedure."));
    EXPECT_TRUE(printing.job.drawn.empty());
    EXPECT_TRUE(printing.statusClosed);

    printing.job = {};
    // Unlike the failures above this one gives a warning and goes on: the print call returns true
    // and both lines are drawn in Courier New.
    printing.job.fontsFail = true;
    expectPrintout(-1, -1, "Can not create desired fonts for printing! Will use default font.");
    PrintFont font;
    // Must differ from Courier New, which the fake accepts even when fonts are set to fail.
    font.face = QStringLiteral("Missing Face");
    font.height = -16;
    EXPECT_TRUE(printPlainText(nullptr, QStringLiteral("t"), lines(2), false, font, 8));
    EXPECT_EQ(printing.job.fonts[0].face, QStringLiteral("Courier New"));
    EXPECT_EQ(printing.job.drawn.size(), 2u);
}

TEST_F(PrintEngineTest, CallerFontIsScaledToThePrinter) {
    expectPrintout();
    PrintFont font;
    font.face = QStringLiteral("Liberation Serif");
    font.height = -16; // at 96 pixels per inch
    font.weight = 400;
    EXPECT_TRUE(printPlainText(nullptr, QStringLiteral("t"), lines(2), false, font, 8));
    EXPECT_EQ(printing.job.fonts[0].face, QStringLiteral("Liberation Serif"));
    // -1600 / 96 is cut towards zero to -16. The title font is made from the same caller font,
    // with its weight raised from 400 to 700.
    EXPECT_EQ(printing.job.fonts[0].height, -16 * 100 / 96);
    EXPECT_EQ(printing.job.fonts[1].weight, 700);
}

TEST_F(PrintEngineTest, CancelStopsThePrintoutAndDropsTheJob) {
    // The third pump sets printCancelled in the middle of the printout. The 500 lines would fill
    // ten pages, so fewer than ten started pages show that it stopped early.
    printing.cancelAtPump = 3;
    EXPECT_FALSE(printText(lines(500)));
    EXPECT_TRUE(printing.job.aborted);
    EXPECT_FALSE(printing.job.ended);
    EXPECT_LT(printing.job.pagesStarted, 10);
    EXPECT_TRUE(printing.statusClosed);
    // The next printout starts afresh.
    printing.cancelAtPump = 0;
    // The test does not clear printCancelled, so the next printout succeeds only if the flag is
    // cleared when it starts.
    printing.job = {};
    EXPECT_TRUE(printText(lines(3)));
    EXPECT_EQ(printing.job.drawn.size(), 3u);
}

TEST_F(PrintEngineTest, CancelledPrintDialogPrintsNothing) {
    // Called directly because expectPrintout would queue a print dialog answered with Ok, while
    // this one is answered with 2, Cancel.
    storePrintingOptions(options);
    printing.dialogs.expect(printdialog::resource, 2);
    EXPECT_FALSE(printPlainText(nullptr, QStringLiteral("t"), lines(2), false, std::nullopt, 8));
    EXPECT_EQ(printing.job.pagesStarted, 0);
}

} // namespace
} // namespace tarn::test
