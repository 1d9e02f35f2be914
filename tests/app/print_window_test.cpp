// Printing in the running program offscreen: the folder window's print commands and an
// editor's Print into real PDF files (read back with pdftotext and pdfinfo), Cancel in
// the status dialog, a printer that fails, and the printing options dialog.
#include "app/help_viewer.h"
#include "app/organizer_frame.h"
#include "core/busy_state.h"
#include "editors/editor_control.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "print/print_services.h"
#include "print/printing_options.h"
#include "print/printing_options_fields.h"
#include "print/qt/print_status_dialog.h"
#include "print/qt/qt_printer_device.h"
#include "print/topic_printing.h"
#include "qt_test_main.h"
#include "qtservices/dialog_fields.h"
#include "qtservices/qt_dialog_service.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

using namespace tarn;

namespace {

// The text of a PDF file as pdftotext gives it (layout kept), or of its pages first..last.
QString pdfText(const QString& path, int first = 0, int last = 0) {
    // -layout keeps the printed lines as lines, which the line-anchored searches of the contents
    // test rely on.
    QStringList args{QStringLiteral("-layout")};
    // With first left at 0 no range is passed and the whole file is read; pdfText(pdf, 2, 2) reads
    // page 2 alone.
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
             << QString::number(last);
    // The dash makes pdftotext write to standard output, where it is read back below, instead of
    // into a file.
    args << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the count from the "Pages:" line of pdfinfo. Without such a line, as when there is no
// readable PDF, the result is -1, which no expected page count equals.
int pdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// Each test queues the answers to the coming dialogs first, in the order in which they appear, and
// then dispatches the command. The command returns only when its printout has ended, so the PDF
// can be read on the next line. The member pdf is both the path the printer hook writes to and the
// one the tests read.
class PrintWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT
    QString pdf;

    // Queues an accepting answer to the print dialog. The default of -1 for both ends prints
    // everything, contents included; 2 and 3 print just those two pages.
    void expectPrintDialog(int from = -1, int to = -1) {
        dialogs.expect(printdialog::resource, 1,
                       {{printdialog::fromPageField, std::to_string(from)},
                        {printdialog::toPageField, std::to_string(to)}});
    }
    // Queues a message box that must carry exactly this text; it has no fields to fill in.
    void expectMessage(const char* resource, const char* text) {
        dialogs.expect(ScriptedAnswer{resource, 1, {}, text, {}});
    }
    // Printouts go into pdf instead of the printer the print dialog chose.
    void printIntoPdf() {
        // The hook captures this, not the path, so pdf is looked up at each printout and a test
        // may change it after init().
        printHooks().openPrinter = [this]() -> std::unique_ptr<TPrinterDevice> {
            return TQtPrinterDevice::forPdfFile(pdf);
        };
    }
    // The text of each topic names its own number and jumps to the next topic, so a printed page
    // shows which topic it came from. Callers check the result for null before using it.
    TFolderWindow* openTwentyTopics() {
        std::vector<std::pair<std::string, std::string>> topics;
        // i % 20 + 1 closes the ring: topic 1 points to Topic 2, topic 19 to Topic 20, and topic
        // 20 back to Topic 1.
        for (int i = 1; i <= 20; ++i)
            topics.push_back({"Topic " + std::to_string(i),
                              "Text of topic " + std::to_string(i) + ".\r\nSee [~JUMP Topic " +
                                  std::to_string(i % 20 + 1) + "] next.\r\n" +
                                  std::string(30, 'x') + "\r\n"});
        return opened(test::writeFolderWithTexts(work, "TWENTY.TRN", topics));
    }

private slots:
    void initTestCase() {
        passFirstRunOfVersion();
        // A skip in initTestCase() skips all tests of the class, as most of them read their result
        // through pdftotext.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP(
                "pdftotext (poppler-utils) is not installed; scripts/install-deps.sh installs it");
    }
    void init() {
        prepare("print");
        // Options outlast the dialog that stores them, so each test starts from the defaults and
        // not from what another test stored.
        storePrintingOptions(TPrintingOptions::defaults());
        started();
        // The path is set anew for each test, because the failing printer test points it
        // elsewhere.
        pdf = QString::fromStdString(work) + QStringLiteral("/out.pdf");
        printIntoPdf();
    }
    void cleanup() { finish(); }

    void printAllTopicsGivesNumberedPagesAndContents() {
        TFolderWindow* window = openTwentyTopics();
        QVERIFY(window);
        // Printing all topics asks twice: first for the title and page breaks, then in the print
        // dialog. The answers are queued in that order.
        dialogs.expect(
            printoptions::resource, 1,
            {{printoptions::titleControl, "Twenty topics"}, {printoptions::pageBreakControl, "0"}});
        expectPrintDialog();
        frame->dispatchCommand(foldercmd::printAll);
        const int pages = pdfPages(pdf);
        // The second printout below asks for pages 2 to 3, so there must be at least three.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QString first = pdfText(pdf, 1, 1);
        QVERIFY2(first.contains(QStringLiteral("Twenty topics")), qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Page 1")));
        // A jump is printed as its quoted target, without the markup that stands in the topic's
        // text.
        QVERIFY(first.contains(QStringLiteral("See \"Topic 2\" next.")));
        QVERIFY(!first.contains(QStringLiteral("[~JUMP")));
        // The contents come after the topics and have their own numbering, so the last page being
        // Contents-1 also shows that they fill just one page.
        const QString contents = pdfText(pdf, pages, pages);
        QVERIFY2(contents.contains(QStringLiteral("Contents-1")), qPrintable(contents));
        // Each topic's contents entry names the page its title is on.
        for (int i : {1, 11, 20}) {
            // The search stops before the last page, since the contents hold the same names. The
            // pattern must match a whole line, so "Topic 1" is not found in "Topic 11" or in a
            // jump to Topic 1. A page of 0 means not found.
            const QString name = QStringLiteral("Topic %1").arg(i);
            int page = 0;
            for (int p = 1; p < pages && page == 0; ++p)
                if (pdfText(pdf, p, p).contains(
                        QRegularExpression(QStringLiteral("^\\s*%1\\s*$").arg(name),
                                           QRegularExpression::MultilineOption)))
                    page = p;
            QVERIFY2(page > 0, qPrintable(name));
            // An entry is the name, at least five dots and the page number at the line's end. For
            // Topic 11 on page 2 that is "Topic 11 ..... 2"; the line end keeps 2 from matching
            // 23.
            QVERIFY2(contents.contains(QRegularExpression(
                         QStringLiteral("%1\\s*\\.{5,}\\s*%2\\n").arg(name).arg(page))),
                     qPrintable(contents));
        }
        // The title typed into the dialog is kept in the folder's header, which makes the document
        // count as modified.
        QCOMPARE(window->document().header().printTitle.str(), std::string("Twenty topics"));
        QVERIFY(window->document().modified());
        window->document().setModified(false);

        // Pages 2 to 3 only.
        QFile::remove(pdf);
        // With the first PDF removed, the pages counted below can only come from this second run.
        dialogs.expect(
            printoptions::resource, 1,
            {{printoptions::titleControl, "Twenty topics"}, {printoptions::pageBreakControl, "0"}});
        expectPrintDialog(2, 3);
        frame->dispatchCommand(foldercmd::printAll);
        QCOMPARE(pdfPages(pdf), 2);
        const QString range = pdfText(pdf);
        // A range keeps the numbers of the full printout: its first page is still Page 2 and does
        // not start again at 1.
        QVERIFY(range.contains(QStringLiteral("Page 2")) &&
                range.contains(QStringLiteral("Page 3")));
        QVERIFY(!range.contains(QStringLiteral("Page 1")) &&
                !range.contains(QStringLiteral("Contents")));
    }

    void printListAndSelectedTopics() {
        TFolderWindow* window = openTwentyTopics();
        QVERIFY(window);
        expectPrintDialog();
        // The list needs only the print dialog; no title or page break question comes before it.
        frame->dispatchCommand(foldercmd::printList);
        QCOMPARE(pdfPages(pdf), 1);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Topic 20")));

        // The row is looked up by name, so this does not depend on how the list is sorted.
        window->topicList().selectOnlyItem(
            int(test::listedTopicNames(window).indexOf(QStringLiteral("Topic 4"))));
        expectPrintDialog();
        frame->dispatchCommand(foldercmd::printSelected);
        const QString one = pdfText(pdf);
        QVERIFY2(one.contains(QStringLiteral("Text of topic 4.")), qPrintable(one));
        // A single selected topic is printed without a contents page.
        QVERIFY(!one.contains(QStringLiteral("Contents")));
    }

    void editorPrintsItsText() {
        TFolderWindow* window = openTwentyTopics();
        QVERIFY(window);
        window->topicList().selectOnlyItem(0);
        frame->dispatchCommand(foldercmd::openSelected);
        // The editor may appear only after events have been handled, so the test waits for it
        // before printing.
        QVERIFY(QTest::qWaitFor([this] { return currentEditor() != nullptr; }));
        expectPrintDialog();
        frame->dispatchCommand(112);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Text of topic 1.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("See \"Topic 2\" next.")));
        QVERIFY(!text.contains(QStringLiteral("Page 1"))); // one page: no number
    }

    void cancelStopsALongPrintoutAndTheProgramGoesOn() {
        frame->dispatchCommand(framecmd::newTextFile);
        QVERIFY(QTest::qWaitFor([this] { return frame->currentChild() != nullptr; }));
        auto* editor = dynamic_cast<TFileEditWindow*>(frame->currentChild());
        QVERIFY(editor);
        QString lines; // 200 pages
        // The text must be long enough for the printout to be still running when the timer below
        // gets its turn.
        for (int i = 0; i < 10000; ++i)
            lines += QStringLiteral("x\n");
        editor->editor()->setText(lines);
        bool sawStatus = false, frameDisabled = false;
        // The timer is set before the command because dispatchCommand() does not return until
        // printing ends. It fires while the printout lets events through, finds the visible status
        // dialog and presses Cancel. The captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1StringView(printStatusDialogName) &&
                    widget->isVisible()) {
                    sawStatus = true;
                    // This has to be noted during the printout, since the frame is enabled again
                    // by the time the command returns.
                    frameDisabled = !frame->isEnabled();
                    if (auto* cancel = qobject_cast<QPushButton*>(
                            findControl(widget, printStatusCancelButton)))
                        cancel->click();
                }
        });
        expectPrintDialog();
        expectMessage("INFOMSG", "Printing has been canceled.");
        frame->dispatchCommand(112);
        QVERIFY(sawStatus);
        QVERIFY(frameDisabled);
        // Canceling must undo all that the printout set up: the frame takes input again, the busy
        // state is over and no partial PDF is left behind.
        QVERIFY(frame->isEnabled());
        QVERIFY(!programBusy());
        QVERIFY(!QFile::exists(pdf));
        // The program goes on: the next printout runs.
        editor->editor()->setText(QStringLiteral("short"));
        expectPrintDialog();
        frame->dispatchCommand(112);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("short")));
    }

    void failingPrinterGivesItsMessageAndLosesNothing() {
        frame->dispatchCommand(framecmd::newTextFile);
        QVERIFY(QTest::qWaitFor([this] { return frame->currentChild() != nullptr; }));
        auto* editor = dynamic_cast<TFileEditWindow*>(frame->currentChild());
        QVERIFY(editor);
        editor->editor()->setText(QStringLiteral("keep me"));
        editor->editor()->setModified(true);
        // The folder "missing" does not exist, so the PDF cannot be created and the printer fails.
        pdf = QString::fromStdString(work) + QStringLiteral("/missing/out.pdf");
        expectPrintDialog();
        expectMessage("ERRORMSG", "Can not create PDF file");
        frame->dispatchCommand(112);
        // A failed printout leaves both the text and its modified mark as they were.
        QCOMPARE(editor->editor()->widgetText(), QStringLiteral("keep me"));
        QVERIFY(editor->editor()->isModified());
        QVERIFY(frame->isEnabled());
        editor->editor()->setModified(false);
    }

    void printingOptionsDialogStoresOrRefuses() {
        // The map starts with every default, so only the two entries changed below differ from the
        // stored options.
        std::map<int, std::string> fields = genprint::dialogFields(TPrintingOptions::defaults());
        fields[genprint::spacing] = "2";
        fields[genprint::italic] = "1";
        dialogs.expect(genprint::resource, 1, fields);
        frame->dispatchCommand(framecmd::printingOptions);
        QCOMPARE(currentPrintingOptions().spacing, std::uint16_t(2));
        QCOMPARE(currentPrintingOptions().titleItalic, std::uint16_t(1));
        fields[genprint::spacing] = "3";
        // Answer 2 closes the dialog without storing: spacing stays at the 2 stored before and
        // does not become 3.
        dialogs.expect(genprint::resource, 2, fields);
        frame->dispatchCommand(framecmd::printingOptions);
        QCOMPARE(currentPrintingOptions().spacing, std::uint16_t(2));
    }

    void printingOptionsDialogKeepsRefusedEntriesOpen() {
        DialogRequest request;
        request.resource = genprint::resource;
        TPrintingOptions options = TPrintingOptions::defaults();
        options.keepLines = 40; // out of range: shown empty
        request.fields = genprint::dialogFields(options);
        // The dialog is built directly instead of being answered by the script, because its own
        // checks in accept() are under test. The unique_ptr deletes it at the end of the test,
        // before cleanup() runs, although the frame is its parent.
        std::unique_ptr<QDialog> dialog(
            findDialogFactory(genprint::resource)(request, frame.get()));
        QVERIFY(dialog);
        putDialogFields(dialog.get(), request.fields);
        dialog->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Printing options"));
        auto* keep = qobject_cast<QLineEdit*>(findControl(dialog.get(), genprint::keepLines));
        auto* before = qobject_cast<QLineEdit*>(findControl(dialog.get(), genprint::linesBefore));
        auto* margin = qobject_cast<QLineEdit*>(findControl(dialog.get(), genprint::leftMargin));
        QVERIFY(keep && before && margin);
        QCOMPARE(keep->text(), QString());
        QCOMPARE(before->maxLength(), 1);
        QCOMPARE(margin->maxLength(), 4);
        QCOMPARE(margin->text(), QStringLiteral("0.25"));

        before->setText(QStringLiteral("1"));
        // Two entries are wrong here, 1 for the lines before and the empty keep lines, but only
        // the first is reported. The checks stop at the first refused entry.
        expectMessage("ERRORMSG", "Invalid entry '1' for lines before topic title! Please enter a "
                                  "value between 2 and 7.");
        dialog->accept();
        // Rejected is also the result a dialog has before it is closed, so the next check, that it
        // is still visible, shows that accept() did not close it.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(dialog->isVisible());
        // The refused entry is selected, so typing replaces it.
        QCOMPARE(before->selectedText(), QStringLiteral("1"));

        before->setText(QStringLiteral("4"));
        // With 4 in the range 2 to 7 the first check passes and the empty keep lines are refused
        // next.
        expectMessage("ERRORMSG", "Invalid entry '' for keep lines! Please enter a value between "
                                  "2 and 10.");
        dialog->accept();
        QVERIFY(dialog->isVisible());
        keep->setText(QStringLiteral("5"));
        margin->setText(QStringLiteral("2.5"));
        // Keep lines of 5 now pass, and the margin of 2.5 lies above the limit of 2.00.
        expectMessage("ERRORMSG", "Invalid entry '2.5' for margin! Please enter a value between "
                                  "0.00 and 2.00.");
        dialog->accept();
        QVERIFY(dialog->isVisible());
        // Help opens the page of the printing options.
        auto* help = qobject_cast<QPushButton*>(findControl(dialog.get(), genprint::helpButton));
        QVERIFY(help);
        help->click();
        QVERIFY(frame->helpViewer()->isVisible());
        QCOMPARE(frame->helpViewer()->currentPage(), THelpViewer::pageOfContext(5196));
        QVERIFY(frame->helpViewer()->currentPage().endsWith(QStringLiteral("#printing")));

        // 1.5 is within 0.00 to 2.00, so no entry is left to refuse and the dialog closes.
        margin->setText(QStringLiteral("1.5"));
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        TPrintingOptions read = TPrintingOptions::defaults();
        // A result of 0 means that no entry was refused. The default margin is 0.25, so the 1.5 in
        // read can only come from the dialog.
        QCOMPARE(genprint::readDialogFields(takeDialogFields(dialog.get()), read), 0);
        QCOMPARE(read.leftMargin, 1.5f);
        QCOMPARE(read.keepLines, std::uint16_t(5));
    }
};

TARN_QTEST_MAIN(PrintWindowTest)
#include "print_window_test.moc"
