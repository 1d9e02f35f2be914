// Import, export, drag and drop and the clipboard through the folder window in the real
// frame, offscreen, with every dialog answered by the scripted dialog service.
#include "app/organizer_frame.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "editors/editor_control.h"
#include "folder/folder_document.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "platform/file_dialog_request.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "resources/dialog_resources.h"
#include "tests/folder/folder_builder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <fstream>

using namespace tarn;

namespace {

// Key of the typed text in the fields of an answer to the input box 32514.
constexpr int inputField = 4090;

// Binary mode keeps each CR LF as it stands, so that tests can compare whole files byte for byte.
// A file that cannot be opened gives an empty string, which then fails the caller's comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Presses OK in a file dialog, with the paths in the name field. Several files go into the one
// string, separated by line feeds.
ScriptedAnswer fileAnswer(const char* resource, const std::string& paths) {
    return ScriptedAnswer{resource, 1, {{filedialog::nameField, paths}}, {}, {}};
}

// Answers a Yes/No box whose text contains body. With a defaultButton other than 0 the answer also
// demands that the box comes up with that button as its default, which is how the tests see that
// an earlier answer was remembered.
ScriptedAnswer question(const std::string& body, int answer, int defaultButton = 0) {
    ScriptedAnswer scripted = scriptedAnswer("YESNOMSG", answer, body);
    if (defaultButton != 0)
        scripted.matches = [defaultButton](const DialogRequest& request) {
            // Looked up with find, so that a request without the field counts as no match instead
            // of throwing.
            auto found = request.fields.find(messageDefaultButtonField);
            return found != request.fields.end() && found->second == std::to_string(defaultButton);
        };
    return scripted;
}

// Reads a topic's text through the folder document, wherever it is stored at the moment. A name
// that is not in the folder gives "(none)", so a missing topic can be told from an empty one.
std::string textOf(TFolderWindow* window, const std::string& name) {
    TFolderDocument& folder = window->document();
    const VTopic* key = folder.topics().findKey(name);
    std::string text = "(none)";
    if (key)
        readTopicText(*key->info, folder.folderFile(), folder.fileName(), text);
    return text;
}

} // namespace

// Every test queues its dialog answers first, in the order in which the command will ask, then
// runs the command by its number and checks with verifyDialogs() that the script was used up. The
// commands ask while they run, so an answer queued afterwards would come too late.
class FolderTransferWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

    void selectNamed(TFolderWindow* window, std::initializer_list<const char*> names) {
        window->topicList().deselectAll();
        for (const char* name : names)
            window->topicList().setItemSelected(window->topicList().FindExact(name), true);
    }
    // The service's own report becomes the failure message. On failure the macro returns from this
    // helper alone, so the calling test counts as failed but runs on.
    void verifyDialogs() { QVERIFY2(dialogs.satisfied(), dialogs.report().c_str()); }

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("transfer");
        // The options are program-wide, so they are set back before each test and before the frame
        // starts.
        generalOptions() = GeneralOptions::defaults();
        started(900, 700);
    }
    void cleanup() { finish(); }

    void delimitedFileImportsAndExportsBack() {
        TFolderWindow* window = newFolder();
        QVERIFY(window);
        // Each delimiter line is followed by a line with the topic's name and then by its text.
        // The export further down must give back exactly these bytes, so the line ends are written
        // as CR LF here.
        const std::string bytes = "/**TOPIC**/\r\nFirst\r\none\r\n/**TOPIC**/\r\nSecond\r\ntwo\r\n";
        const std::string input = test::writeText(work, "notes.txt", bytes);
        dialogs.expect(fileAnswer("OPENFILE", input));
        // OK without a delimiter line is refused (text 180) and the dialog comes again.
        dialogs.expect(ScriptedAnswer{"IMPORTOPTIONS", 1, {{101, ""}}, {}, {}});
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "You must enter a delimiter line."));
        dialogs.expect(ScriptedAnswer{"IMPORTOPTIONS", 1, {{101, "/**TOPIC**/"}}, {}, {}});
        window->runCommand(173);
        verifyDialogs();
        QCOMPARE(test::listedTopicNames(window), QStringList({"First", "Second"}));
        // The line after the delimiter has become the topic's name and is no longer part of its
        // text.
        QCOMPARE(textOf(window, "Second"), std::string("two\r\n"));
        QVERIFY(window->document().modified());
        QCOMPARE(window->document().header().importPattern.str(), std::string("*.txt"));

        // Export Selected Topics: a column that is no number is refused (text 139).
        select(window, {0, 1});
        const std::string output = work + "/back.txt";
        dialogs.expect(fileAnswer("SAVEFILE", output));
        // With field 102 at 1 the break column in field 103 is checked, and x is refused. The
        // second round sets 102 to 0 and leaves 103 out, and the export goes through.
        dialogs.expect(ScriptedAnswer{"EXPORTOPTIONS", 1, {{102, "1"}, {103, "x"}}, {}, {}});
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "Invalid value for break column x"));
        dialogs.expect(ScriptedAnswer{"EXPORTOPTIONS", 1, {{102, "0"}}, {}, {}});
        window->runCommand(172);
        verifyDialogs();
        // No delimiter was scripted for the export, so it comes from the program's export options,
        // whose value is checked at the end of the test.
        QCOMPARE(readFile(output), bytes);
        QCOMPARE(window->document().header().exportFile.str(), output);
        // Save Selected Topics to Text File over it: the old file becomes the BAK file.
        select(window, {1});
        // The command asks in this order: topic names or not, then the file, then whether to
        // replace the file that is there.
        dialogs.expect(question("include topic names", answerYes));
        dialogs.expect(fileAnswer("SAVEFILE", output));
        dialogs.expect(question("exists!", answerYes));
        window->runCommand(117);
        verifyDialogs();
        // With names included, a topic is written as an empty line, its name, a row of dashes as
        // long as the name (6 for Second), another empty line and the text.
        QCOMPARE(readFile(output), std::string("\r\nSecond\r\n------\r\n\r\ntwo\r\n"));
        QCOMPARE(readFile(work + "/back.BAK"), bytes);
        // The program-wide export options stay as they were.
        QCOMPARE(exportOptions().delimiterLine, std::string("/**TOPIC**/"));
    }

    void binaryFileIsRefused() {
        TFolderWindow* window = newFolder();
        // The length is given because the string holds NUL bytes and would otherwise end at the
        // first one, leaving plain text. The 20 bytes are 16 for the delimiter and name lines, two
        // NULs, the byte 0x89 and P.
        const std::string input =
            test::writeText(work, "image.png", std::string("/**TOPIC**/\r\nX\r\n\0\0\x89PNG", 20));
        // Setting the delimiter beforehand lets the options dialog be accepted as it comes up,
        // without fields, so that the refusal is due to the file's contents.
        TImportOptions options;
        options.delimiterLine = "/**TOPIC**/";
        setImportOptions(options);
        dialogs.expect(fileAnswer("OPENFILE", input));
        dialogs.expect(ScriptedAnswer{"IMPORTOPTIONS", 1, {}, {}, {}});
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "does not look like a text file."));
        window->runCommand(173);
        verifyDialogs();
        // The file starts with a valid delimiter and name, yet not even that first topic may be
        // left behind.
        QCOMPARE(window->topicList().itemCount(), 0);
        QVERIFY(!window->document().modified());
    }

    void wholeFilesImportAsTopicsAndLongOnesInParts() {
        TFolderWindow* window = newFolder();
        // 300 lines of 98 letters plus CR LF make 30,000 bytes. The second part is checked to hold
        // 10,000 of them, which leaves 20,000 for the first.
        std::string longText;
        for (int i = 0; i < 300; ++i)
            longText += std::string(98, 'x') + "\r\n";
        const std::string a = test::writeText(work, "a.txt", "alpha\r\n");
        const std::string b = test::writeText(work, "b.txt", longText);
        // b is given before a, but the list below shows a first.
        dialogs.expect(fileAnswer("OPENFILE", b + "\n" + a));
        // No is the default while joining is off; the answer is remembered.
        dialogs.expect(question("join the lines", answerNo, answerNo));
        window->runCommand(175);
        verifyDialogs();
        QCOMPARE(test::listedTopicNames(window),
                 QStringList({"Copy of a.txt", "Copy of b.txt", "Copy of b.txt (Part 002.00)"}));
        QCOMPARE(textOf(window, "Copy of b.txt (Part 002.00)").size(), std::size_t(10000));
        // The same file again: skipped or the end, as the user says.
        dialogs.expect(fileAnswer("OPENFILE", a));
        // No is still the default, remembered from the import above. This time the answer is Yes,
        // which the import options must hold afterwards, even though the one file is then skipped.
        dialogs.expect(question("join the lines", answerYes, answerNo));
        dialogs.expect(question("already exists as topic", answerNo));
        window->runCommand(175);
        verifyDialogs();
        QCOMPARE(importOptions().joinLines, std::uint16_t(1));
        QCOMPARE(window->topicList().itemCount(), 3);
    }

    void topicsDroppedOnAnotherFolderAreCopiedAndMoved() {
        TFolderWindow* source = opened(test::writeFolderWithTexts(
            work, "source.trn", {{"A", "text a\r\n"}, {"B", "text b\r\n"}, {"C", "text c\r\n"}}));
        TFolderWindow* target =
            opened(test::writeFolderWithTexts(work, "target.trn", {{"B", "old b\r\n"}}));
        QVERIFY(source && target);
        // Set on the source's record to show that a copy takes the topic's settings along with its
        // text.
        source->document().topics().recordOf("A")->wordWrap = 1;
        // A copy: the name that exists is replaced on Yes.
        select(source, {0, 1});
        dialogs.expect(question("Topic 'B' already exists!", answerYes));
        // The first argument asks for a move, the second for links; with both false the topics are
        // copied and the source keeps its three.
        target->dropTopics(false, false, &source->topicList());
        verifyDialogs();
        QCOMPARE(test::listedTopicNames(target), QStringList({"A", "B"}));
        QCOMPARE(textOf(target, "A"), std::string("text a\r\n"));
        QCOMPARE(textOf(target, "B"), std::string("text b\r\n"));
        QCOMPARE(target->document().topics().recordOf("A")->wordWrap, std::int16_t(1));
        QCOMPARE(source->topicList().itemCount(), 3);
        // A move of three, No for the existing one: only the two copied leave the source.
        target->document().topics().recordOf("B");
        select(source, {0, 1, 2});
        // A exists in the target since the copy above, so it is asked about now, while C is new
        // and comes without a question.
        dialogs.expect(question("Topic 'A' already exists!", answerYes));
        dialogs.expect(question("Topic 'B' already exists!", answerNo));
        // The move deletes from the source after the copying, and after this further question. B
        // was refused, so it has no copy and must stay.
        dialogs.expect(question("To complete the MOVE", answerYes));
        target->dropTopics(true, false, &source->topicList());
        verifyDialogs();
        QCOMPARE(test::listedTopicNames(target), QStringList({"A", "B", "C"}));
        QCOMPARE(test::listedTopicNames(source), QStringList({"B"}));
        QVERIFY(source->document().modified());
        // Cancel ends a copy at once, with what was copied before it.
        select(source, {0});
        // The source's one remaining topic is B. Nothing is copied before the Cancel, so no
        // question about completing the move is scripted.
        dialogs.expect(question("Topic 'B' already exists!", answerCancel));
        target->dropTopics(true, false, &source->topicList());
        verifyDialogs();
        QCOMPARE(test::listedTopicNames(source), QStringList({"B"}));
    }

    void topicsDroppedWithCtrlBecomeLinkTopics() {
        const std::string sourcePath = test::writeFolder(work, "linked.trn", {"Plan"});
        TFolderWindow* source = opened(sourcePath);
        TFolderWindow* target = newFolder();
        select(source, {0});
        target->dropTopics(false, true, &source->topicList());
        // The link topic's name carries just the folder's file name, while its text holds the full
        // path. Two folders of the same name in different directories would therefore collide,
        // which the next steps play through.
        const std::string name = "~~JumpTrn Link to linked.trn::Plan";
        QCOMPARE(test::listedTopicNames(target), QStringList({QString::fromStdString(name)}));
        QCOMPARE(textOf(target, name),
                 sourcePath + "::Plan\r\n\r\nPut your comments about the above file here.");
        // Again: the full path is offered; a third time that exists as well.
        dialogs.expect(question("Should I try full file name", answerYes));
        target->dropTopics(false, true, &source->topicList());
        QVERIFY(target->document().topics().findKey("~~JumpTrn Link to " + sourcePath + "::Plan"));
        // Both the short and the full name are taken by now. Yes leads to the message, and the
        // count stays at 2.
        dialogs.expect(question("Should I try full file name", answerYes));
        dialogs.expect(scriptedAnswer("INFOMSG", 1, "Link by even full name already exists"));
        target->dropTopics(false, true, &source->topicList());
        verifyDialogs();
        QCOMPARE(target->topicList().itemCount(), 2);
    }

    void filesDroppedFromAFileManager() {
        TFolderWindow* window = newFolder();
        const QString a = QString::fromStdString(test::writeText(work, "a.txt", "alpha\r\n"));
        const QString b = QString::fromStdString(test::writeText(work, "b.txt", "beta\r\n"));
        // The box answers 101 for importing the files as topics, 102 for making link topics and 2
        // for Cancel. The import then asks about joining lines like the menu command.
        dialogs.expect(scriptedAnswer("DROPASK", 101));
        dialogs.expect(question("join the lines", answerNo, answerNo));
        window->dropFiles({a, b}, false);
        verifyDialogs();
        QCOMPARE(test::listedTopicNames(window), QStringList({"Copy of a.txt", "Copy of b.txt"}));
        dialogs.expect(scriptedAnswer("DROPASK", 102));
        window->dropFiles({a}, false);
        verifyDialogs();
        QCOMPARE(textOf(window, "~~JumpFile Link to a.txt"),
                 a.toStdString() + "\r\n\r\nPut your comments about the above file here.");
        // Ctrl held: links without the dialog; Cancel in the dialog: nothing.
        window->dropFiles({b}, true);
        QVERIFY(window->document().topics().findKey("~~JumpFile Link to b.txt"));
        dialogs.expect(scriptedAnswer("DROPASK", 2));
        window->dropFiles({a}, false);
        verifyDialogs();
        // Two imported files and two links; the cancelled drop added nothing.
        QCOMPARE(window->topicList().itemCount(), 4);
    }

    void clipboardCommandsWorkBothWays() {
        TFolderWindow* window = opened(test::writeFolderWithTexts(
            work, "clip.trn", {{"One", "first\r\n"}, {"Two", "second\r\n"}}));
        select(window, {0});
        window->runCommand(24321);
        // A single topic is copied without the question about names, and its CR LF arrives on the
        // clipboard as a line feed.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("first\n"));
        select(window, {0, 1});
        dialogs.expect(question("include topic names", answerNo, answerYes));
        window->runCommand(24321);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("first\nsecond\n"));
        // The last answer is the next default.
        dialogs.expect(question("include topic names", answerYes, answerNo));
        window->runCommand(24321);
        verifyDialogs();
        // With names, an empty line separates a name from its text, and two empty lines separate
        // one topic from the next.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("One\n\nfirst\n\n\nTwo\n\nsecond\n"));
        // Paste New Topic Contents: a new topic whose editor holds the clipboard's text.
        QGuiApplication::clipboard()->setText("pasted text");
        dialogs.expect(ScriptedAnswer{"32514", 1, {{inputField, "Pasted"}}, {}, {}});
        window->runCommand(24322);
        verifyDialogs();
        TTopicEditWindow* editor = currentEditor();
        QVERIFY(editor);
        QCOMPARE(editor->editor()->widgetText(), QString("pasted text"));
        // An unmodified editor has nothing to ask about when it is closed after the test.
        editor->editor()->setModified(false);
    }

    void popupMenusFollowTheSelection() {
        TFolderWindow* window = opened(test::writeFolder(work, "popup.trn", {"A", "B"}));
        select(window, {0, 1});
        window->rightButtonPressed(QPoint(5, 5));
        auto* menu = window->findChild<QMenu*>("TOPICPOPUP");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // Keyed by the command number in the action's data. Separators are left out, as they stand
        // for no command.
        QMap<int, bool> enabled;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled[action->data().toInt()] = action->isEnabled();
        QCOMPARE(enabled.value(110), false); // Rename needs exactly one
        QCOMPARE(enabled.value(24321), true);
        QCOMPARE(enabled.value(107), true);
        // This checks that the item is there, whatever its state: value() would give false for a
        // missing item as well.
        QVERIFY(enabled.contains(122));
        menu->hide();
        select(window, {});
        // The same menu object is used again with its states brought up to date, so the pointer
        // found above still serves.
        window->rightButtonPressed(QPoint(5, 5));
        for (QAction* action : menu->actions())
            if (action->data().toInt() == 108 || action->data().toInt() == 24321)
                QVERIFY(!action->isEnabled());
        QVERIFY(menu->isVisible());
        // Show List Status from the menu goes to the folder window.
        dialogs.expect(scriptedAnswer("INFOMSG", 1, "Total topics:\t2"));
        for (QAction* action : menu->actions())
            if (action->data().toInt() == 149)
                action->trigger();
        menu->hide();
        // Waits for the scripted message to be used, so the command may also run from the event
        // loop after trigger() has returned.
        QTRY_VERIFY(dialogs.satisfied());
    }
};

TARN_QTEST_MAIN(FolderTransferWindowTest)

#include "folder_transfer_window_test.moc"
