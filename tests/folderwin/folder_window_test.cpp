// The folder window and its topic editors in the real frame, offscreen, with dialogs
// answered by the scripted dialog service: a new user's first folder from start to
// reopening, the topic commands and their edge cases, menu states, and the editors'
// naming, saving, closing, browsing and drops.
#include "app/help_viewer.h"
#include "app/organizer_frame.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/ui_hooks.h"
#include "editors/editor_control.h"
#include "folder/folder_document.h"
#include "folder/folder_registries.h"
#include "folder/recovery.h"
#include "folder/recovery_record_keeper.h"
#include "folder/working_directory.h"
#include "folder_builder.h"
#include "folderwin/folder_window.h"
#include "folderwin/select_topic_dialog.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "mdi/frame_services.h"
#include "platform/file_dialog_request.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/private_message.h"
#include "qtservices/qt_dialog_service.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/resource.h>

using namespace tarn;

namespace {

// Key of the typed text in the fields of the input box 32514, in answers and in requests.
constexpr int inputField = 4090;

// Writes a folder file without going through the program's own saving. Topic X gets the text "text
// of X" and a line end, which many tests below expect literally. With userOrder the list keeps the
// order given here; without it the folder is a sorted one.
std::string writeFolder(const std::string& path, const std::vector<std::string>& topics,
                        bool userOrder = true) {
    test::FolderFileDescription description;
    // Header word 60 holds the order of the list: 1 for the user's own, 0 for sorted.
    description.setHeaderWord(60, userOrder ? 1 : 0);
    for (const std::string& topic : topics)
        description.addTopic(topic, "text of " + topic + "\r\n");
    test::writeFile(path, test::buildFolderFile(description));
    return path;
}

// The Word Count box with these totals.
ScriptedAnswer countAnswer(int words, int characters) {
    // The phrase picks out the box, and the predicate then demands both totals. The numbers are
    // looked for as part of the text, since the box shows more than these two.
    ScriptedAnswer answer = scriptedAnswer("INFOMSG", 1, "Counts for selected topics");
    answer.matches = [words, characters](const DialogRequest& request) {
        const std::string& body = request.fields.at(101);
        return body.find("Total number of words = " + std::to_string(words)) != std::string::npos &&
               body.find("Total size in characters = " + std::to_string(characters)) !=
                   std::string::npos;
    };
    return answer;
}

// Presses OK in the name box. The name is handed over exactly as given, blanks included, so
// trimming and refusing are left to the command under test.
ScriptedAnswer nameAnswer(const std::string& name) {
    return ScriptedAnswer{"32514", 1, {{inputField, name}}, {}, {}};
}

// What the folder file holds: names in list order with their texts.
std::vector<std::pair<std::string, std::string>> folderContents(const std::string& path) {
    // A second document, opened read-only from the disk, so the result shows what was saved and
    // not what a window still holds in memory. Tests wait until the folder has left openFolders()
    // before they call this.
    TFolderDocument folder(path);
    std::vector<std::pair<std::string, std::string>> contents;
    // A folder that cannot be opened gives an empty list, which fails the caller's comparison.
    if (!folder.openFolderDocument(FileAccess::readOnly))
        return contents;
    for (int i = 0; i < folder.topics().listCount(); ++i) {
        std::string text;
        readTopicText(*folder.topics().infoAt(i), folder.folderFile(), path, text);
        contents.emplace_back(folder.topics().keyAt(i)->name(), text);
    }
    return contents;
}

// What tarn prints on its standard output.
QString runTarn(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // Runs the command-line tool as a process of its own and waits up to 30 seconds. A tool that
    // does not start gives an empty string, so the failure shows in the comparison.
    QProcess tarn;
    tarn.start(QStringLiteral(TARN_BINARY), list);
    tarn.waitForFinished(30000);
    return QString::fromUtf8(tarn.readAllStandardOutput());
}

} // namespace

// Drives the folder window and its editors in a fresh frame for each test. Commands go through
// frame->dispatchCommand() where the active window matters, or straight to the window or editor
// where it does not. Functions ending in _data supply the rows for the test of the same name.
// Dialog answers must be queued before the step that asks, and windows close with a delay, so
// their going is awaited with the QTRY macros.
class FolderWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("folderwin");
        generalOptions() = GeneralOptions::defaults();
        // Switching a folder between sorted and own order also changes the default for new
        // folders, so without this a test would start from the order an earlier one left behind.
        newFolderDefaults() = TFolderHeader::builtInDefaults();
        started(900, 700);
    }
    void cleanup() { finish(); }

    void aNewUsersFirstFolder() {
        TFolderWindow* window = newFolder();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Untitled"));
        // Own order, so that topics can be moved.
        frame->dispatchCommand(foldercmd::sortedList);
        // The command switches the order over. New folders start sorted under the built-in
        // defaults, so running it once turns the user's order on.
        QVERIFY(window->document().topics().userOrder());

        dialogs.expect(nameAnswer("Shopping"));
        frame->dispatchCommand(foldercmd::addTopic);
        TTopicEditWindow* shopping = currentEditor();
        QVERIFY(shopping);
        QCOMPARE(shopping->windowTitle(), QString("Shopping"));
        QTest::keyClicks(shopping->editor(), "milk");
        // The Return becomes CR LF in the stored text, and a line end is added after the last
        // line: the file is expected to hold milk, CR LF, eggs, CR LF.
        QTest::keyClick(shopping->editor(), Qt::Key_Return);
        QTest::keyClicks(shopping->editor(), "eggs");
        frame->dispatchCommand(topiccmd::saveTopic);
        QVERIFY(!shopping->editor()->isModified());

        // Another topic from the editor, and a third from the folder window.
        dialogs.expect(nameAnswer("Alpha"));
        frame->dispatchCommand(foldercmd::addTopic);
        QTRY_COMPARE(frame->topicWindowCount(), 2);
        // This text is not saved by any topic command. It must reach the file through the folder's
        // Save, which collects it from the open editor.
        QTest::keyClicks(currentEditor()->editor(), "first letter");
        // Makes the folder window the active one again, so that the next command is handled there
        // and not by Alpha's editor.
        frame->activateChild(window);
        dialogs.expect(nameAnswer("Beta"));
        frame->dispatchCommand(foldercmd::addTopic);
        QCOMPARE(test::listedTopicNames(window), (QStringList{"Shopping", "Alpha", "Beta"}));
        QCOMPARE(window->findChild<QLabel*>("countLabel")->text(),
                 QString("List of topics: total 3 topics."));

        // Beta to the top, Alpha renamed, Beta deleted.
        frame->activateChild(window);
        select(window, {2});
        frame->dispatchCommand(foldercmd::moveToTop);
        QCOMPARE(test::listedTopicNames(window), (QStringList{"Beta", "Shopping", "Alpha"}));
        // Beta's move to the top has pushed Alpha from item 1 to item 2.
        select(window, {2});
        dialogs.expect(nameAnswer("Apple"));
        frame->dispatchCommand(foldercmd::renameTopic);
        QCOMPARE(test::listedTopicNames(window), (QStringList{"Beta", "Shopping", "Apple"}));
        select(window, {0});
        dialogs.expect(scriptedAnswer("YESNOMSG", answerYes, "delete topic 'Beta'"));
        frame->dispatchCommand(foldercmd::deleteSelected);
        QCOMPARE(test::listedTopicNames(window), (QStringList{"Shopping", "Apple"}));
        // Shopping has moved up into the deleted topic's place and is selected there.
        QCOMPARE(window->topicList().firstSelected(), 0);
        // Beta's editor goes with its topic, which leaves those of Shopping and Alpha, now Apple.
        QTRY_COMPARE(frame->topicWindowCount(), 2);

        // Save: a new folder asks for its name; the open editor hands in its text.
        const std::string path = work + "/first.trn";
        ScriptedAnswer save;
        save.resource = filedialog::saveResource;
        save.fields[filedialog::nameField] = path;
        dialogs.expect(save);
        frame->dispatchCommand(foldercmd::save);
        QVERIFY(!window->document().untitled());
        QCOMPARE(window->windowTitle(), QString::fromStdString(path));
        frame->dispatchCommand(foldercmd::close);
        QTRY_COMPARE(frame->folderWindowCount(), 0);
        // Closing the folder takes its topic editors along.
        QCOMPARE(frame->topicWindowCount(), 0);
        QTRY_VERIFY(!openFolders().find(path)); // the window is gone and the file free

        // In list order, not by name: the folder was saved with the user's own order.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"Shopping", "milk\r\neggs\r\n"}, {"Apple", "first letter\r\n"}};
        QCOMPARE(folderContents(path), expected);
        // The command-line tool reads the same file.
        QCOMPARE(runTarn({"ls", path}), QString("Shopping\nApple\n"));
        QCOMPARE(runTarn({"cat", path, "Shopping"}), QString("milk\r\neggs\r\n"));

        // Reopened, the folder shows the same topics; Apple's editor shows its text.
        window = opened(path);
        QVERIFY(window);
        QCOMPARE(test::listedTopicNames(window), (QStringList{"Shopping", "Apple"}));
        select(window, {1});
        frame->dispatchCommand(foldercmd::openSelected);
        QVERIFY(currentEditor());
        QCOMPARE(currentEditor()->editor()->widgetText(), QString("first letter\n"));
    }

    void listItemsAndControlsAreNamedForScreenReaders() {
        TFolderWindow* window = opened(writeFolder(work + "/named.trn", {"Alpha", "B & C"}));
        QVERIFY(window);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&window->topicList());
        QVERIFY(list);
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QString("Alpha"));
        // The ampersand must be read out as part of the name and not be taken for the mark of a
        // shortcut key.
        QCOMPARE(list->child(1)->text(QAccessible::Name), QString("B & C"));
        auto* label = window->findChild<QLabel*>("countLabel");
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
                 QString("List of topics: total 2 topics."));
        // Looks at every tool button of the window, so that one added later without a name fails
        // here too.
        for (QToolButton* button : window->findChildren<QToolButton*>())
            QVERIFY(
                !QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty());
        select(window, {0});
        window->openSelectedTopics();
        // The caret stands at the start of a newly opened text, so the letter lands before the
        // stored words.
        QTest::keyClicks(currentEditor()->editor(), "x");
        QAccessibleInterface* text =
            QAccessible::queryAccessibleInterface(currentEditor()->editor());
        QVERIFY(text->textInterface());
        QVERIFY(text->textInterface()
                    ->text(0, text->textInterface()->characterCount())
                    .startsWith("xtext of Alpha"));
        currentEditor()->editor()->setModified(false);
    }

    // Typing leaves a journal of the whole text in the working directory, named by the
    // record with the topic and the caret; keeping or giving up the text deletes it. The
    // titles show the unsaved work meanwhile.
    void typedTextIsJournaledUntilKeptAndTitlesShowUnsavedWork() {
        const std::string path = writeFolder(work + "/j.trn", {"A", "B"});
        TFolderWindow* window = opened(path);
        QVERIFY(window);
        QVERIFY(!window->isWindowModified());
        select(window, {0});
        frame->dispatchCommand(foldercmd::openSelected);
        TTopicEditWindow* editor = currentEditor();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QString("A"));
        // The caret is moved behind the stored line end, so the journal's caret position below is
        // not simply 0.
        editor->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->editor(), "typed");
        // windowTitle() gives the title with Qt's placeholder [*] still in it; on the screen it
        // appears as an asterisk while the window is marked as modified.
        QCOMPARE(editor->windowTitle(), QString("A[*]"));
        QVERIFY(editor->isWindowModified() && window->isWindowModified());
        QVERIFY(window->windowTitle().endsWith("[*]"));

        const std::string directory = window->document().workingDirectory().path();
        // Reads the record from the disk again at each call, so every check sees what a recovery
        // would find at that moment.
        auto journals = [&] { return readRecoveryRecord(directory).record.journals; };
        // The journal is written some time after the typing, so its name is awaited first and then
        // the end of the write itself. Reading the file earlier could find it incomplete.
        QTRY_VERIFY(!editor->journalName().empty());
        waitForJournalWrites();
        QCOMPARE(journals().size(), std::size_t(1));
        QCOMPARE(readRecoveryRecord(directory).record.folderPath, path);
        const JournalEntry journal = journals()[0];
        QCOMPARE(journal.subject.name, std::string("A"));
        // The caret is kept beside the text so that both can be brought back together.
        QCOMPARE(journal.selectionEnd, editor->editor()->selectionEnd());
        const std::string journalFile = directory + "/" + journal.journalFile;
        QFile written(QString::fromStdString(journalFile));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The journal holds the whole text as UTF-8 with plain line feeds, as the editor has it,
        // not the form in which a folder stores it.
        QCOMPARE(QString::fromUtf8(written.readAll()), editor->editor()->widgetText());

        // F2 keeps it: the journal goes, and the record names the working file, even when
        // it had been lost meanwhile.
        ::unlink((directory + "/RECOVERY").c_str());
        frame->dispatchCommand(topiccmd::saveTopic);
        QVERIFY(!QFile::exists(QString::fromStdString(journalFile)));
        RecoveryRecordReading reading = readRecoveryRecord(directory);
        QCOMPARE(reading.state, RecoveryRecordReading::State::ok);
        // A record names unsaved text under journals and kept text under entries. After F2 the
        // topic has passed from the first to the second.
        QVERIFY(reading.record.journals.empty());
        QCOMPARE(reading.record.entries.size(), std::size_t(1));
        QCOMPARE(reading.record.entries[0].topicName, std::string("A"));
        QCOMPARE(editor->windowTitle(), QString("A"));
        QVERIFY(window->isWindowModified()); // the folder itself is not saved yet

        // Given up: Discard Changes, or closing without saving.
        QTest::keyClicks(editor->editor(), " again");
        // Called directly so that the test does not have to wait for the delayed write that typing
        // sets off.
        editor->writeJournal();
        waitForJournalWrites();
        QCOMPARE(journals().size(), std::size_t(1));
        frame->dispatchCommand(topiccmd::discardChanges);
        QVERIFY(journals().empty());
        QTest::keyClicks(editor->editor(), " and again");
        editor->writeJournal();
        waitForJournalWrites();
        dialogs.expect(scriptedAnswer("YESNOMSG", answerNo, "has changed"));
        editor->subWindow()->close();
        QTRY_COMPARE(frame->topicWindowCount(), 0);
        QTRY_VERIFY(journals().empty()); // when the window goes

        // A text file editor journals into a directory of its own, never beside the file.
        frame->dispatchCommand(framecmd::newTextFile);
        const auto texts = frame->childrenOfKind(textWindowKind);
        QCOMPARE(texts.size(), std::size_t(1));
        // The frame lists subwindows, so the editor window has to be taken out of the subwindow's
        // child widget.
        auto* text = dynamic_cast<TFileEditWindow*>(texts.front()->childWidget());
        QVERIFY(text);
        QTest::keyClicks(text->editor(), "draft");
        QCOMPARE(text->windowTitle(), QString("(Untitled Text File)[*]"));
        text->writeJournal();
        waitForJournalWrites();
        QVERIFY(!text->journalName().empty());
        const std::vector<RecoveryOffer> none = findRecoveryOffers(); // ours is alive
        QVERIFY(none.empty());
        // Closing asks about the unsaved draft; No lets the window go without a file name being
        // needed.
        dialogs.expect(scriptedAnswer("YESNOMSG", answerNo));
        text->parentWidget()->close();
        QTRY_COMPARE(frame->childrenOfKind(textWindowKind).size(), std::size_t(0));
    }

    // A cleaner removes the working directory: F2, Add Topic and Save still work, and a
    // kept text whose working file is gone is saved from its open editor.
    void aRemovedWorkingDirectoryDoesNotBlockSaving() {
        const std::string path = writeFolder(work + "/gone.trn", {"A", "B"});
        TFolderWindow* window = opened(path);
        QVERIFY(window);
        select(window, {0});
        frame->dispatchCommand(foldercmd::openSelected);
        TTopicEditWindow* editor = currentEditor();
        QVERIFY(editor);
        editor->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->editor(), "kept");
        frame->dispatchCommand(topiccmd::saveTopic);
        QVERIFY(!editor->editor()->isModified());
        // Removes the directory after F2 has put A's text there. From here on the open editor
        // holds the one remaining copy of the added word, and Save must take it from there.
        removeWorkingDirectoryAt(window->document().workingDirectory().path());

        frame->activateChild(window);
        dialogs.expect(nameAnswer("C"));
        // Adding and then saving a topic needs the working directory again, although it has gone.
        frame->dispatchCommand(foldercmd::addTopic);
        QTRY_COMPARE(frame->topicWindowCount(), 2);
        QTest::keyClicks(currentEditor()->editor(), "new");
        frame->dispatchCommand(topiccmd::saveTopic);
        QVERIFY(!currentEditor()->editor()->isModified());
        frame->activateChild(window);
        frame->dispatchCommand(foldercmd::save);
        QVERIFY(!window->document().modified());
        frame->dispatchCommand(foldercmd::close);
        QTRY_VERIFY(!openFolders().find(path));
        const auto contents = folderContents(path);
        // Compared as maps, so C's place in the list does not matter. "kept" stands on a line of
        // its own because the caret was at the end, behind the stored line break.
        QCOMPARE((std::map<std::string, std::string>(contents.begin(), contents.end())),
                 (std::map<std::string, std::string>{
                     {"A", "text of A\r\nkept\r\n"}, {"B", "text of B\r\n"}, {"C", "new\r\n"}}));
    }

    // The selection stays at the deleted item's number, so the following topic takes over.
    // Deleting the last of three (item 2) selects the new last, item 1, and an emptied list has no
    // selection, -1.
    void deletingReselects_data() {
        QTest::addColumn<int>("topics");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("middle of three") << 3 << 1 << 1;
        QTest::newRow("last of three") << 3 << 2 << 1;
        QTest::newRow("the only topic") << 1 << 0 << -1;
    }
    void deletingReselects() {
        QFETCH(int, topics);
        QFETCH(int, deleted);
        QFETCH(int, selectedAfter);
        std::vector<std::string> names;
        for (int i = 0; i < topics; ++i)
            names.push_back("T" + std::to_string(i));
        TFolderWindow* window = opened(writeFolder(work + "/del.trn", names));
        select(window, {deleted});
        dialogs.expect("YESNOMSG", answerYes);
        window->deleteSelectedTopics();
        QCOMPARE(window->topicList().itemCount(), topics - 1);
        QCOMPARE(window->topicList().firstSelected(), selectedAfter);
        QVERIFY(window->document().modified());
    }

    void deletingSeveralAsksOnceAndDeletesTheirWorkingFiles() {
        TFolderWindow* window = opened(writeFolder(work + "/several.trn", {"A", "B", "C", "D"}));
        select(window, {1});
        window->openSelectedTopics();
        QTest::keyClicks(currentEditor()->editor(), "changed");
        // Saving gives B a working file in place of the text in the folder file. Deleting the
        // topic must remove that file as well.
        QVERIFY(currentEditor()->saveTopic());
        const std::string store = currentEditor()->textStoreName();
        QVERIFY(std::filesystem::exists(store));
        // One question covers the whole selection and names its size. No must leave all four
        // topics, Yes deletes both without asking again.
        select(window, {1, 2});
        dialogs.expect(scriptedAnswer("YESNOMSG", answerNo, "delete the 2 selected topics"));
        window->deleteSelectedTopics();
        QCOMPARE(window->topicList().itemCount(), 4);
        dialogs.expect("YESNOMSG", answerYes);
        window->deleteSelectedTopics();
        QCOMPARE(test::listedTopicNames(window), (QStringList{"A", "D"}));
        // With B and C gone from A, B, C, D, item 1 is D, the topic that followed the deleted
        // ones.
        QCOMPARE(window->topicList().firstSelected(), 1);
        QVERIFY(!std::filesystem::exists(store));
        QTRY_COMPARE(frame->topicWindowCount(), 0);
    }

    // An empty dialog column means that no message may be needed. The topic renamed is item 1,
    // plan: names are compared without regard to case, but a topic does not stand in its own way,
    // so Plan is accepted for plan while OTHER is refused because of Other.
    void renaming_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("letter case only") << "Plan"
                                          << "" << QStringList{"Other", "Plan"};
        QTest::newRow("same name") << "plan"
                                   << "" << QStringList{"Other", "plan"};
        QTest::newRow("taken (any case)") << "OTHER"
                                          << "already exists" << QStringList{"Other", "plan"};
        QTest::newRow("control character") << "a\tb"
                                           << "control character" << QStringList{"Other", "plan"};
        QTest::newRow("blank") << "   "
                               << "" << QStringList{"Other", "plan"};
    }
    void renaming() {
        QFETCH(QString, newName);
        QFETCH(QString, dialog);
        QFETCH(QStringList, after);
        TFolderWindow* window = opened(writeFolder(work + "/ren.trn", {"Other", "plan"}));
        select(window, {1});
        // The topic is renamed while its editor is open, to check that the window takes on the new
        // name and keeps its text.
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        dialogs.expect(nameAnswer(newName.toStdString()));
        if (!dialog.isEmpty())
            dialogs.expect(scriptedAnswer({}, 1, dialog.toStdString()));
        window->renameTopicCommand();
        QCOMPARE(test::listedTopicNames(window), after);
        QCOMPARE(window->topicList().firstSelected(), 1);
        // The editor follows the name and the text stays.
        QCOMPARE(editor->windowTitle(), after[1]);
        QCOMPARE(editor->editor()->widgetText(), QString("text of plan\n"));
        // Just a real change of the name marks the folder as modified. Typing the same name again
        // or being refused leaves it unchanged.
        QCOMPARE(window->document().modified(), after[1] != "plan");
    }

    void renameNeedsExactlyOneTopic() {
        TFolderWindow* window = opened(writeFolder(work + "/one.trn", {"A", "B"}));
        select(window, {0, 1});
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "select only one topic"));
        window->renameTopicCommand();
        // The menu item is grayed for two topics, yet the command checks for itself as well,
        // because it can be called directly as above.
        QVERIFY(!frame->commandState(foldercmd::renameTopic).enabled);
    }

    // Blanks around a typed name are dropped, and a name of nothing but blanks and tabs adds no
    // topic and shows no message. The link prefix is recognized in capitals too, and such a topic
    // is added without opening an editor.
    void addingTopics_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("editors");
        QTest::newRow("after the selection") << "  New  "
                                             << "" << QStringList{"A", "New", "B"} << 1;
        QTest::newRow("link topic not opened") << "~~JUMPFILE x"
                                               << "" << QStringList{"A", "~~JUMPFILE x", "B"} << 0;
        QTest::newRow("existing name") << "b"
                                       << "already exists" << QStringList{"A", "B"} << 0;
        QTest::newRow("blank") << " \t "
                               << "" << QStringList{"A", "B"} << 0;
    }
    void addingTopics() {
        QFETCH(QString, typed);
        QFETCH(QString, dialog);
        QFETCH(QStringList, after);
        QFETCH(int, editors);
        TFolderWindow* window = opened(writeFolder(work + "/add.trn", {"A", "B"}));
        // A new topic goes in behind the selected one, so with A selected it becomes item 1,
        // before B.
        select(window, {0});
        dialogs.expect(nameAnswer(typed.toStdString()));
        if (!dialog.isEmpty())
            dialogs.expect(scriptedAnswer({}, 1, dialog.toStdString()));
        window->addTopicCommand();
        QCOMPARE(test::listedTopicNames(window), after);
        QCOMPARE(frame->topicWindowCount(), editors);
        // Three names mean that the topic was added, and then it must be the selected one.
        if (after.size() == 3)
            QCOMPARE(window->topicList().firstSelected(), 1);
    }

    void addingWithTheDatePrefixProposesTheDate() {
        TFolderWindow* window = newFolder();
        window->document().header().prefixFlags |= TFolderHeader::prefixDate;
        // Keeps the new topic from opening in an editor, which the last check relies on.
        window->document().header().noOpenOnAdd = 1;
        // No name is supplied, so the box is accepted with whatever the command proposed. The
        // predicate is used to note down that proposal and agrees to it in any case.
        ScriptedAnswer accept = scriptedAnswer("32514", 1);
        std::string proposal;
        accept.matches = [&proposal](const DialogRequest& request) {
            proposal = request.fields.at(inputField);
            return true;
        };
        dialogs.expect(accept);
        window->addTopicCommand();
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        // The blank after the date is there for typing on. Accepted as it stands, the name is
        // trimmed and the topic is called by the date alone.
        QCOMPARE(QString::fromStdString(proposal), date + " ");
        QCOMPARE(test::listedTopicNames(window), QStringList{date});
        QCOMPARE(frame->topicWindowCount(), 0);
    }

    void copyCommandsPutTextOnTheClipboard_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("clipboard");
        // A closing bracket ends a jump statement, so the one inside a]b is written with a
        // backslash before it. The list of names below is plain text and keeps the bracket as it
        // is.
        QTest::newRow("jump with ]") << foldercmd::copyJump << QList<int>{0} << "[~JUMP a\\]b]";
        QTest::newRow("reference") << foldercmd::copyReference << QList<int>{1} << "[~REF c d]";
        QTest::newRow("names of two") << foldercmd::copyNames << QList<int>{0, 1} << "a]b\nc d\n";
    }
    void copyCommandsPutTextOnTheClipboard() {
        QFETCH(int, command);
        QFETCH(QList<int>, selected);
        QFETCH(QString, clipboard);
        TFolderWindow* window = opened(writeFolder(work + "/copy.trn", {"a]b", "c d"}));
        window->topicList().deselectAll();
        for (int item : selected)
            window->topicList().setItemSelected(item, true);
        frame->dispatchCommand(command);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void wordCountIncludesNamesAndOpenTexts() {
        test::FolderFileDescription description;
        description.addTopic("Notes", "don't stop\r\n");
        description.addTopic("Other", "one two\r\n");
        test::writeFile(work + "/count.trn", test::buildFolderFile(description));
        TFolderWindow* window = opened(work + "/count.trn");
        select(window, {0});
        // The name counts as a word and don't as one: Notes, don't, stop make 3. The characters
        // are 5 for the name, 10 for the text and 1 for the line end, 16 in all.
        dialogs.expect(countAnswer(3, 16));
        frame->dispatchCommand(foldercmd::wordCount);
        // An open editor's unsaved text counts.
        select(window, {1});
        window->openSelectedTopics();
        QTest::keyClicks(currentEditor()->editor(), "zero ");
        frame->activateChild(window);
        // Other, zero, one, two make 4 words; 5 for the name, 12 for the text as edited and 1 for
        // the line end make 18.
        dialogs.expect(countAnswer(4, 18));
        frame->dispatchCommand(foldercmd::wordCount);
    }

    void listStatusShowsCountsAndFile() {
        const std::string path = writeFolder(work + "/status.trn", {"A", "B", "C"});
        TFolderWindow* window = opened(path);
        select(window, {0, 2});
        // The path picks out the box and the predicate checks the three counts. Topics are
        // numbered from 1 in the visible range, and all three rows fit into the window.
        ScriptedAnswer status = scriptedAnswer("INFOMSG", 1, "Folder file: " + path);
        status.matches = [](const DialogRequest& request) {
            const std::string& body = request.fields.at(101);
            return body.find("Total topics:\t3") != std::string::npos &&
                   body.find("Visible topics:\t1 to 3") != std::string::npos &&
                   body.find("Selected topics:\t2") != std::string::npos;
        };
        dialogs.expect(status);
        frame->dispatchCommand(foldercmd::listStatus);
    }

    // Lists commands by number that must be enabled and grayed for a given order, selection and
    // font size. Among the move commands, 138 and 140 are open to the first topic and 137 and 139
    // to the last; a sorted list grays all four.
    void menuStatesFollowTheList_data() {
        QTest::addColumn<bool>("userOrder");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<QList<int>>("grayed");
        using L = QList<int>;
        QTest::newRow("first selected")
            << true << L{0} << 10 << L{138, 140, 110, 144, 145} << L{137, 139, 192};
        QTest::newRow("last selected") << true << L{2} << 10 << L{137, 139} << L{138, 140};
        QTest::newRow("sorted") << false << L{1} << 10 << L{136} << L{137, 138, 139, 140};
        // 110 needs a single topic, so it is grayed with two selected. 145 is grayed at 8 points
        // and 144 at 18, the two ends of the list font's range.
        QTest::newRow("two selected, 8 points")
            << true << L{0, 1} << 8 << L{109, 147, 144, 195} << L{110, 145};
        QTest::newRow("18 points, none selected")
            << true << L{} << 18 << L{145, 149} << L{144, 108, 109, 135};
    }
    void menuStatesFollowTheList() {
        QFETCH(bool, userOrder);
        QFETCH(QList<int>, selected);
        QFETCH(int, fontSize);
        QFETCH(QList<int>, enabled);
        QFETCH(QList<int>, grayed);
        TFolderWindow* window =
            opened(writeFolder(work + "/state.trn", {"A", "B", "C"}, userOrder));
        // Written straight into the header, with no command run: the states are worked out from
        // the folder when they are asked for.
        window->document().header().listFontSize = std::int16_t(fontSize);
        window->topicList().deselectAll();
        for (int item : selected)
            window->topicList().setItemSelected(item, true);
        for (int id : enabled)
            QVERIFY2(frame->commandState(id).enabled, qPrintable(QString::number(id)));
        for (int id : grayed)
            QVERIFY2(!frame->commandState(id).enabled, qPrintable(QString::number(id)));
        // The item is checked for a sorted list, so its check mark is the opposite of the user
        // order flag.
        QCOMPARE(frame->commandState(foldercmd::sortedList).checked, !userOrder);
        // The move buttons follow items 137 to 140.
        QCOMPARE(window->findChild<QToolButton*>("button300")->isEnabled(),
                 frame->commandState(foldercmd::moveUp).enabled);
        QCOMPARE(window->findChild<QToolButton*>("button303")->isEnabled(),
                 frame->commandState(foldercmd::moveToBottom).enabled);
    }

    void listSettingsChangeTheDesktopOnly() {
        TFolderWindow* window = opened(writeFolder(work + "/settings.trn", {"A"}));
        // Twelve steps are more than the range from 8 to 18 points has room for, so the size must
        // stop at 18 wherever it starts.
        for (int i = 0; i < 12; ++i)
            frame->dispatchCommand(foldercmd::enlargeFont);
        QCOMPARE(window->document().header().listFontSize, std::int16_t(18));
        frame->dispatchCommand(foldercmd::horizontalScrolling);
        QVERIFY(window->topicList().hScrollEnabled());
        QVERIFY(frame->commandState(foldercmd::horizontalScrolling).checked);
        QCOMPARE(window->document().header().listHScroll, std::int16_t(1));
        // Font and scrolling belong to the folder's look. They are tracked apart from its
        // contents, so they do not mark the folder as modified.
        QVERIFY(window->document().desktopChanged());
        QVERIFY(!window->document().modified());
        // Sorting is a change of the folder, and the default for new folders.
        frame->dispatchCommand(foldercmd::sortedList);
        // The folder was written in the user's order, so the command has turned sorting on, and a
        // folder created from the defaults now starts sorted too.
        QVERIFY(window->document().modified());
        QCOMPARE(TFolderHeader::forNewFolder(newFolderDefaults().data()).userOrder,
                 std::int16_t(0));
    }

    void forceWordWrapSetsOpenAndClosedTopics() {
        test::FolderFileDescription description;
        description.addTopic("Open", "x\r\n");
        description.addTopic("Closed", "y\r\n");
        test::writeFile(work + "/wrap.trn", test::buildFolderFile(description));
        TFolderWindow* window = opened(work + "/wrap.trn");
        // Just one of the two topics gets an editor. The command has to switch wrapping in the
        // open window and also in the record of the topic without one.
        select(window, {0});
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        QVERIFY(!editor->wordWrap());
        select(window, {0, 1});
        // The question names how many topics it concerns; Cancel changes nothing.
        dialogs.expect(scriptedAnswer("YESNOMSG", 2, "word-wrap ON for the 2 selected topics"));
        window->forceWordWrapCommand();
        QVERIFY(!window->document().modified());
        dialogs.expect("YESNOMSG", answerYes);
        window->forceWordWrapCommand();
        QVERIFY(editor->wordWrap());
        QCOMPARE(window->document().topics().recordAt(1)->wordWrap, std::int16_t(1));
        // The choice also becomes the folder's setting for topics added later.
        QCOMPARE(window->document().header().newTopicWordWrap, std::int16_t(1));
        QVERIFY(window->document().modified());
    }

    void moveButtonsAndTheirExplanation() {
        TFolderWindow* window = opened(writeFolder(work + "/buttons.trn", {"A", "B", "C"}));
        select(window, {2});
        // Moves C up by one. The selection goes along with the topic, so the next button moves C
        // again, this time to the top.
        window->findChild<QToolButton*>("button300")->click();
        QCOMPARE(test::listedTopicNames(window), (QStringList{"A", "C", "B"}));
        window->findChild<QToolButton*>("button302")->click();
        QCOMPARE(test::listedTopicNames(window), (QStringList{"C", "A", "B"}));
        QVERIFY(window->document().modified());
        dialogs.expect(scriptedAnswer("INFOMSG", 1, "move the selected topics by move buttons"));
        window->findChild<QToolButton*>("button304")->click();
    }

    void topicEditorNamesFollowTheTextStore() {
        TFolderWindow* window = opened(writeFolder(work + "/store.trn", {"A", "B"}));
        select(window, {0});
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        // While a topic's text is still in the folder file, its open editor goes by a made-up name
        // that starts with a tilde. The list of open editors is keyed by this name and the topic's
        // info carries the same one, which is how a topic leads to its window.
        const std::string counterName = editor->textStoreName();
        QCOMPARE(counterName.substr(0, 1), std::string("~"));
        QCOMPARE(openTopicEditors().find(counterName), static_cast<void*>(editor));
        QCOMPARE(window->document().topics().infoAt(0)->textStoreName(), counterName);
        QVERIFY(window->topicOpen(*window->document().topics().keyAt(0)));
        // Saving moves the text into a working file, which names the editor from then on.
        QTest::keyClicks(editor->editor(), "new ");
        frame->dispatchCommand(topiccmd::saveTopic);
        const std::string working = editor->textStoreName();
        // The working file's name must begin with the working directory's path.
        QVERIFY(working.find(window->document().workingDirectory().path()) == 0);
        QCOMPARE(openTopicEditors().find(working), static_cast<void*>(editor));
        // The old name has to leave the list when the new one enters it, or one editor would be
        // found under two names.
        QVERIFY(!openTopicEditors().find(counterName));
        QVERIFY(window->document().modified());
        // Closing keeps the working file as the topic's text.
        editor->shutDown();
        QTRY_COMPARE(frame->topicWindowCount(), 0);
        // The topic now has its text in the working file, so the name stays after the editor has
        // gone, unlike for B below.
        QCOMPARE(window->document().topics().infoAt(0)->textStoreName(), working);
        QTRY_VERIFY(!window->topicOpen(*window->document().topics().keyAt(0)));

        // A topic opened and closed without saving has no text-store name again.
        select(window, {1});
        window->openSelectedTopics();
        TTopicEditWindow* second = currentEditor();
        QCOMPARE(second->textStoreName().substr(0, 1), std::string("~"));
        // The made-up name is a new one, not A's earlier name used again.
        QVERIFY(second->textStoreName() != counterName);
        QTest::keyClicks(second->editor(), "dropped");
        dialogs.expect(scriptedAnswer("YESNOMSG", answerNo, "Topic \"B\" has changed.  Save?"));
        // canClose() puts the question; No allows the closing and gives up the typed text. The
        // window itself goes with shutDown().
        QVERIFY(second->canClose());
        second->shutDown();
        QTRY_COMPARE(window->document().topics().infoAt(1)->textStoreName(), std::string());
    }

    // Yes and the option without confirmation both store the edited text, No leaves the old one.
    // In the Cancel row textAfter is not looked at, since the test ends with the editor still
    // open.
    void savingQueryOfChangedTopics_data() {
        QTest::addColumn<bool>("noConfirm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("yes saves") << false << answerYes << false << "edited text of A\r\n";
        QTest::newRow("no drops") << false << answerNo << false << "text of A\r\n";
        QTest::newRow("cancel keeps") << false << answerCancel << true << "";
        QTest::newRow("no confirmation") << true << 0 << false << "edited text of A\r\n";
    }
    void savingQueryOfChangedTopics() {
        QFETCH(bool, noConfirm);
        QFETCH(int, answer);
        QFETCH(bool, stillOpen);
        QFETCH(QString, textAfter);
        generalOptions().setFlag(flagNoSaveTopicConfirmation, noConfirm);
        TFolderWindow* window = opened(writeFolder(work + "/query.trn", {"A"}));
        select(window, {0});
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        QTest::keyClicks(editor->editor(), "edited ");
        // With confirmation switched off no answer is queued, because the text is saved without a
        // question.
        if (!noConfirm)
            dialogs.expect(scriptedAnswer("YESNOMSG", answer, "Topic \"A\" has changed."));
        const bool closed = editor->canClose();
        QCOMPARE(closed, !stillOpen);
        if (stillOpen) {
            // A Cancel must leave the editor as it was, with its text still unsaved.
            QVERIFY(editor->editor()->isModified());
            editor->editor()->setModified(false);
            return;
        }
        editor->shutDown();
        QTRY_COMPARE(frame->topicWindowCount(), 0);
        std::string text;
        TFolderDocument& document = window->document();
        QVERIFY(readTopicText(*document.topics().infoAt(0), document.folderFile(),
                              document.fileName(), text));
        QCOMPARE(QString::fromStdString(text), textAfter);
        // A text that was given up is still read from the folder file; a saved one has moved into
        // a working file until the folder itself is saved.
        QCOMPARE(document.topics().infoAt(0)->textInFolderFile(), answer == answerNo);
    }

    // A topic still in the folder file whose first write is refused (a character the
    // folder cannot hold, answered No) or fails (the file size limit stands in for a full
    // disk) keeps reading its stored text, on every road that writes it: F2, the folder's
    // Save and Word Count, and Discard Changes after the refused F2. No working file is
    // left behind, and a later folder save keeps the text.
    void refusedFirstWriteKeepsTheStoredText_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("failingDisk");
        QTest::newRow("F2 refused") << int(topiccmd::saveTopic) << "\u2192" << false;
        QTest::newRow("folder Save refused") << int(foldercmd::save) << "\u2192" << false;
        QTest::newRow("Word Count refused") << int(foldercmd::wordCount) << "\u2192" << false;
        QTest::newRow("Discard after refused F2")
            << int(topiccmd::discardChanges) << "\u2192" << false;
        QTest::newRow("F2 on a full disk") << int(topiccmd::saveTopic) << "more text" << true;
    }
    void refusedFirstWriteKeepsTheStoredText() {
        QFETCH(int, command);
        QFETCH(QString, typed);
        QFETCH(bool, failingDisk);
        const std::string path = writeFolder(work + "/refused.trn", {"A"});
        TFolderWindow* window = opened(path);
        select(window, {0});
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        editor->editor()->insertPlainText(typed);
        if (failingDisk)
            dialogs.expect(scriptedAnswer("ERRORMSG", 1, "Unable to write to file"));
        else
            dialogs.expect(scriptedAnswer("YESNOMSG", answerNo, "cannot store"));
        // Put back after the command. The limit holds for the whole process, so it may cover the
        // one command and nothing else.
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        // A write beyond the limit sends SIGXFSZ, which would end the process. With the signal
        // ignored the write fails with an error instead. The hard limit stays unlimited, as an
        // ordinary process could not raise it again.
        if (failingDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit tiny{4, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &tiny);
        }
        // This row needs two commands: F2 is refused first, and then the discard has to find the
        // stored text.
        if (command == topiccmd::discardChanges) {
            frame->dispatchCommand(topiccmd::saveTopic);
            frame->dispatchCommand(topiccmd::discardChanges);
            QCOMPARE(editor->editor()->ansiText(), std::string("text of A\r\n"));
        } else if (command == topiccmd::saveTopic) {
            frame->dispatchCommand(command);
        } else {
            // Save and Word Count belong to the folder and are sent to its window directly, as the
            // editor is the active one here.
            window->runCommand(command);
        }
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        // Checked before the closing steps below, so the refusal must have come from the command
        // itself.
        QCOMPARE(dialogs.pendingAnswers(), std::size_t(0));
        TFolderDocument& document = window->document();
        // The topic must have kept its tilde name, and the editor must still be listed under it. A
        // switch to a working file name would leave the topic reading a file without its text.
        QCOMPARE(document.topics().infoAt(0)->textStoreName().substr(0, 1), std::string("~"));
        QCOMPARE(openTopicEditors().find(editor->textStoreName()), static_cast<void*>(editor));
        // Working files of topics have names that begin with N. Other files, such as the recovery
        // record, may be there.
        for (const auto& entry :
             std::filesystem::directory_iterator(document.workingDirectory().path()))
            QVERIFY2(entry.path().filename().string()[0] != 'N', entry.path().c_str());
        // After a refusal the typed text is still in the editor and closing asks about it. After
        // the discard there is nothing left to ask.
        if (editor->editor()->isModified())
            dialogs.expect(scriptedAnswer("YESNOMSG", answerNo, "Topic \"A\" has changed."));
        QVERIFY(editor->canClose());
        editor->shutDown();
        QTRY_VERIFY(!window->topicOpen(*document.topics().keyAt(0)));
        QCOMPARE(dialogs.pendingAnswers(), std::size_t(0));
        // Marks the folder as modified so that Save really writes the file anew, with A's text
        // carried over from the old one.
        document.setModified();
        window->runCommand(foldercmd::save);
        QVERIFY(!document.modified());
        std::string saved;
        QVERIFY(readTopicText(*document.topics().infoAt(0), document.folderFile(), path, saved));
        QCOMPARE(saved, std::string("text of A\r\n"));
    }

    // A stored text longer than the editor holds opens whole and read-only with a message
    // saying so; typing is refused with the reason, and neither F2, the folder's Word
    // Count (which hands the text in) nor its Save ever store it cut. A text at the limit
    // opens for editing as before. Line breaks count two.
    void topicBeyondTheEditorLimitIsKeptWhole_data() {
        // 32766 bytes is the most that can be edited. The row with lines has 8191 times 4 bytes
        // plus 3, which is 32767: one too many, though it would be well below the limit if a line
        // break counted as one.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("at the limit") << QByteArray(32766, 'x') << false;
        QTest::newRow("one past the limit") << QByteArray(32767, 'x') << true;
        QTest::newRow("lines, one past") << QByteArray("ab\r\n").repeated(8191) + "xyz" << true;
        QTest::newRow("40,000 bytes and more") << QByteArray(40000, 'x') + "\r\nend\r\n" << true;
    }
    void topicBeyondTheEditorLimitIsKeptWhole() {
        QFETCH(QByteArray, text);
        QFETCH(bool, readOnly);
        const std::string longText = text.toStdString();
        const std::string path =
            test::writeFolderWithTexts(work, "long.trn", {{"Long", longText}, {"Short", "s\r\n"}});
        TFolderWindow* window = opened(path);
        select(window, {0});
        if (readOnly)
            dialogs.expect(scriptedAnswer("ERRORMSG", 1, "It is open read-only"));
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        QCOMPARE(editor->editor()->isReadOnly(), readOnly);
        // The text is shown whole in either case; the limit decides whether it can be changed, not
        // how much is loaded.
        QCOMPARE(editor->editor()->ansiText(), longText);
        if (!readOnly)
            return;
        // The message comes once on opening and again at the attempt to type, so it is queued a
        // second time.
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "It is open read-only"));
        QTest::keyClick(editor->editor(), Qt::Key_A);
        // No further answer is queued for F2: on an unchanged text it has nothing to store.
        frame->dispatchCommand(topiccmd::saveTopic);
        QVERIFY(!editor->editor()->isModified());
        dialogs.expect(scriptedAnswer("INFOMSG", 1, "Total number of words"));
        select(window, {0});
        window->runCommand(foldercmd::wordCount);
        TFolderDocument& document = window->document();
        std::string stored;
        // Read from the topic's storage after Word Count, which collects texts from open editors
        // and could have replaced the stored one.
        QVERIFY(readTopicText(*document.topics().infoAt(0), document.folderFile(), path, stored));
        QCOMPARE(stored, longText);
        // Forces a real write with the editor still open, the case in which Save takes texts from
        // the editors.
        document.setModified();
        window->runCommand(foldercmd::save);
        QVERIFY(!document.modified());
        QVERIFY(editor->canClose());
        editor->shutDown();
        QTRY_VERIFY(!window->topicOpen(*document.topics().keyAt(0)));
        // Read once more after the editor has closed, since closing is another occasion on which
        // its text could be stored.
        QVERIFY(readTopicText(*document.topics().infoAt(0), document.folderFile(), path, stored));
        QCOMPARE(stored, longText);
    }

    void nextAndPreviousTopicAreGrayedAtTheEnds() {
        TFolderWindow* window = opened(writeFolder(work + "/browse.trn", {"A", "B", "C"}));
        select(window, {0});
        window->openSelectedTopics();
        QVERIFY(!frame->commandState(foldercmd::previousTopic).enabled);
        QVERIFY(frame->commandState(foldercmd::nextTopic).enabled);
        frame->dispatchCommand(foldercmd::nextTopic);
        QCOMPARE(currentEditor()->windowTitle(), QString("B"));
        frame->dispatchCommand(foldercmd::nextTopic);
        QCOMPARE(currentEditor()->windowTitle(), QString("C"));
        QVERIFY(!frame->commandState(foldercmd::nextTopic).enabled);
        // Run from the last topic although the item is grayed: no fourth window opens and C stays
        // the active editor.
        frame->dispatchCommand(foldercmd::nextTopic);
        // Browsing opens a further editor for each topic and leaves the earlier ones open.
        QCOMPARE(frame->topicWindowCount(), 3);
        frame->dispatchCommand(foldercmd::previousTopic);
        QCOMPARE(currentEditor()->windowTitle(), QString("B"));
        // The selection in the folder's list follows the topic that browsing has reached.
        QCOMPARE(window->topicList().firstSelected(), 1);
    }

    void wordWrapKeepsTextSelectionAndModifiedFlag() {
        TFolderWindow* window = opened(writeFolder(work + "/ww.trn", {"A"}));
        select(window, {0});
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        QTest::keyClicks(editor->editor(), "more ");
        // A selection that does not start at 0, so that losing it while the wrapping changes would
        // show.
        editor->editor()->setSelection(2, 6);
        frame->dispatchCommand(topiccmd::wordWrap);
        QVERIFY(editor->wordWrap());
        QVERIFY(frame->commandState(topiccmd::wordWrap).checked);
        QVERIFY(editor->editor()->isModified());
        QCOMPARE(editor->editor()->selectionStart(), 2);
        QCOMPARE(editor->editor()->selectionEnd(), 6);
        QCOMPARE(editor->editor()->widgetText(), QString("more text of A\n"));
        QCOMPARE(window->document().topics().recordAt(0)->wordWrap, std::int16_t(1));
        frame->dispatchCommand(topiccmd::autoIndent);
        // Whichever way the command has turned it, the text control and its window must agree.
        QCOMPARE(editor->editor()->autoIndent(), !editor->autoIndent() ? false : true);
        editor->editor()->setModified(false);
    }

    void droppedTopicsBecomeJumpStatements() {
        const std::string saved = writeFolder(work + "/target.trn", {"Here", "There"});
        TFolderWindow* target = opened(saved);
        TFolderWindow* untitled = newFolder();
        dialogs.expect(nameAnswer("Loose"));
        // Keeps Loose from opening, so that the one editor of this test is Here's.
        untitled->document().header().noOpenOnAdd = 1;
        untitled->addTopicCommand();
        select(target, {0});
        target->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        // The message carries the address of the list box the topics come from. The editor learns
        // from it which folder and which selected topics were dropped.
        const qintptr fromUntitled = reinterpret_cast<qintptr>(&untitled->topicList());
        // A jump into another folder has to name its file, and an untitled folder has none. The
        // drop is refused with a message and the text stays unchanged.
        dialogs.expect(scriptedAnswer("INFOMSG", 1, "UNTITLED TarnFolder"));
        editor->sendMessage(topicsDroppedMessage, 0, fromUntitled);
        QCOMPARE(editor->editor()->widgetText(), QString("text of Here\n"));
        // Topics of the same folder: plain jumps, one a line.
        select(target, {0, 1});
        // The statements go in at the caret, here before the stored text.
        editor->editor()->setSelection(0, 0);
        editor->sendMessage(topicsDroppedMessage, 0,
                            reinterpret_cast<qintptr>(&target->topicList()));
        // The line break stands between the statements and not after the last one, so the old text
        // follows directly.
        QCOMPARE(editor->editor()->widgetText(),
                 QString("[~JUMP Here]\n[~JUMP There]text of Here\n"));
        // A topic of another, saved folder: the jump names that folder's file.
        TFolderWindow* other = opened(writeFolder(work + "/other.trn", {"Far"}));
        select(other, {0});
        frame->activateChild(editor);
        editor->editor()->setSelection(0, 0);
        editor->sendMessage(topicsDroppedMessage, 0,
                            reinterpret_cast<qintptr>(&other->topicList()));
        QVERIFY(editor->editor()->widgetText().startsWith(
            QString::fromStdString("[~JUMPTRN " + work + "/other.trn::Far][~JUMP Here]")));
        editor->editor()->setModified(false);
    }

    // The status text appears from the sixth file on; five are inserted without it.
    void droppedFilesBecomeFileJumps_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("statusShown");
        QTest::newRow("five") << 5 << false;
        QTest::newRow("six") << 6 << true;
    }
    void droppedFilesBecomeFileJumps() {
        QFETCH(int, files);
        QFETCH(bool, statusShown);
        TFolderWindow* window = opened(writeFolder(work + "/files.trn", {"A"}));
        select(window, {0});
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        editor->editor()->setSelection(0, 0);
        QList<QUrl> urls;
        QStringList expected;
        for (int i = 0; i < files; ++i) {
            // The bracket in the name has to be escaped as in a topic jump. The files are not
            // created, since a drop uses nothing but their paths.
            const QString path = QString::fromStdString(work) + QString("/f%1]x.txt").arg(i);
            urls << QUrl::fromLocalFile(path);
            expected << QString("[~JUMPFILE %1]").arg(QString(path).replace("]", "\\]"));
        }
        QStringList statusTexts;
        // The replacement refers to a local list, so the earlier hook has to be back in place
        // before this function ends.
        auto previous = uiHooks().showStatusText;
        uiHooks().showStatusText = [&statusTexts](const std::string& text) {
            statusTexts << QString::fromStdString(text);
        };
        QVERIFY(editor->filesDropped(urls));
        uiHooks().showStatusText = previous;
        // One statement a line in the order of the drop, with the old text directly after the
        // last.
        QCOMPARE(editor->editor()->widgetText(), expected.join("\n") + "text of A\n");
        QCOMPARE(statusTexts.join("|").contains("Dropping links to external files..."),
                 statusShown);
        editor->editor()->setModified(false);
    }

    void editorsReportTheirPlaceAndCaretToTheTopic() {
        TFolderWindow* window = opened(writeFolder(work + "/place.trn", {"A"}));
        // Makes the folder keep the place and caret of its topics' windows, the condition for what
        // follows.
        window->document().header().openAtLastPosition = 1;
        select(window, {0});
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        editor->activated();
        // Merely activating an editor must not count as a change of the folder.
        QVERIFY(!window->document().modified());
        editor->subWindow()->setGeometry(30, 40, 300, 200);
        // A reference, so the later checks see what closing writes into the same record.
        const TTopicRecord& record = *window->document().topics().recordAt(0);
        QCOMPARE(QRect(record.windowX, record.windowY, record.windowWidth, record.windowHeight),
                 QRect(30, 40, 300, 200));
        QVERIFY(window->topicSized(*window->document().topics().keyAt(0)));
        QVERIFY(window->document().modified());
        // Closing stores a moved caret.
        editor->editor()->setSelection(3, 5);
        // The text is unchanged, so canClose() asks nothing; it still writes the caret into the
        // record.
        QVERIFY(editor->canClose());
        QCOMPARE(record.selectionStart, std::int16_t(3));
        QCOMPARE(record.selectionEnd, std::int16_t(5));
        editor->shutDown();
        // Opened again, the editor takes its place and caret.
        QTRY_VERIFY(!window->topicOpen(*window->document().topics().keyAt(0)));
        window->openSelectedTopics();
        QCOMPARE(currentEditor()->subWindow()->geometry(), QRect(30, 40, 300, 200));
        QCOMPARE(currentEditor()->editor()->selectionStart(), 3);
    }

    // Keys of the folder's accelerator table, pressed in the active frame.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the frame, whose shortcuts need an active window, so the activation is
        // awaited first. Qt Test runs slots without parameters as tests, so this helper is not
        // taken for one.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        QTest::keyClick(frame.get(), key, modifiers);
    }

    void keysOfGrayedItemsAndEmptyMovesChangeNothing() {
        const std::string path = writeFolder(work + "/keys.trn", {"A", "B", "C"});
        TFolderWindow* window = opened(path);
        // Alt+Up at the top: the item is grayed, the key does nothing.
        select(window, {0});
        QVERIFY(!frame->commandState(foldercmd::moveUp).enabled);
        // The key reaches the same command as the grayed menu item, so the graying has to hold for
        // it too.
        pressKey(Qt::Key_Up, Qt::AltModifier);
        QVERIFY(!window->document().modified());
        // Nothing selected: Alt+Down is offered but moves nothing, and F6 counts nothing.
        window->topicList().deselectAll();
        pressKey(Qt::Key_Down, Qt::AltModifier);
        pressKey(Qt::Key_F6);
        QVERIFY(!window->document().modified());
        QCOMPARE(test::listedTopicNames(window), (QStringList{"A", "B", "C"}));
        // The keys themselves work.
        select(window, {2});
        pressKey(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(test::listedTopicNames(window), (QStringList{"A", "C", "B"}));
        QVERIFY(window->document().modified());
        // C with the text "text of C" makes 4 words, and 1 for the name, 9 for the text and 1 for
        // the line end make 11 characters.
        dialogs.expect(countAnswer(4, 11));
        pressKey(Qt::Key_F6);
        // Saved to clear the modified mark, which the last check needs. Switching to sorted sets
        // it again, hence the second save.
        QVERIFY(window->saveCommand());
        // A sorted list moves nothing: neither the key nor the command changes the folder.
        frame->dispatchCommand(foldercmd::sortedList);
        QVERIFY(window->saveCommand());
        select(window, {0});
        pressKey(Qt::Key_End, Qt::AltModifier);
        // Called past the menu and its graying, so the method itself must leave a sorted list
        // alone.
        window->moveSelectedTopics(MoveKind::toBottom);
        QVERIFY(!window->document().modified());
    }

    void goBackFollowsTheFolderRuleInFoldersAndTheirEditors_data() {
        QTest::addColumn<bool>("saved");
        QTest::newRow("untitled folder") << false;
        QTest::newRow("folder with a file") << true;
    }
    void goBackFollowsTheFolderRuleInFoldersAndTheirEditors() {
        QFETCH(bool, saved);
        const std::string elsewhere = writeFolder(work + "/elsewhere.trn", {"Far"});
        // Puts a place to return to on the jump chain, so that an empty chain is not the reason
        // for a grayed item.
        frameServices().pushJump(elsewhere, "Far", 1, -1);
        TFolderWindow* window =
            saved ? opened(writeFolder(work + "/here.trn", {"Near"})) : newFolder();
        // A new folder has no topics, so one is added to have an editor for the second half of the
        // test.
        if (!saved) {
            dialogs.expect(nameAnswer("Near"));
            frame->dispatchCommand(foldercmd::addTopic);
            frame->activateChild(window);
        }
        // The item is open in a folder that has a file and grayed in an untitled one. The same is
        // checked again below with one of its editors active.
        QCOMPARE(frame->commandState(foldercmd::goBackOnJumpChain).enabled, saved);
        window->topicList().selectOnlyItem(0);
        window->openSelectedTopics();
        QVERIFY(currentEditor());
        QCOMPARE(frame->commandState(foldercmd::goBackOnJumpChain).enabled, saved);
        // Run all the same, the grayed item goes nowhere.
        frame->dispatchCommand(foldercmd::goBackOnJumpChain);
        // Going back uses up the one entry and opens the other folder. From the untitled folder
        // neither happens, and the entry stays on the chain.
        QCOMPARE(frameServices().jumpChainEmpty(), saved);
        QCOMPARE(newestFolderWindow()->document().fileName() == elsewhere, saved);
        if (!saved)
            window->document().setModified(false);
    }

    void selectTopicHelpButtonOpensItsHelp() {
        // The real dialog for this one request, scripted answers for the rest.
        struct RealSearchTopicDialog : DialogService {
            DialogService* rest = nullptr;
            QtDialogService real;
            DialogResult run(const DialogRequest& request) override {
                // Decides for each request by its resource, so any other dialog is still answered
                // by the script.
                return request.resource == searchTopicResource ? real.run(request)
                                                               : rest->run(request);
            }
        } service;
        service.rest = &dialogs;
        registerTopicListDialogs();
        // Puts the mixed service in place until the end of the test. It is declared after the
        // service, so it goes first and the service outlives its use.
        ScopedDialogService scope(&service);
        TFolderWindow* window = opened(writeFolder(work + "/help.trn", {"Alpha", "Beta"}));
        // The command below blocks in the modal dialog, so the clicks are scheduled before it and
        // run in the dialog's own event loop.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            qobject_cast<QAbstractButton*>(findControl(dialog, searchTopicHelpButton))->click();
            // Ends the modal loop; without it the command would not return.
            dialog->reject();
        });
        frame->dispatchCommand(foldercmd::selectBeginningWith);
        THelpViewer* viewer = frame->helpViewer();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->currentPage(), QString("folder_window.html#select_beginning"));
        QCOMPARE(THelpViewer::pageOfContext(searchTopicHelpContext), viewer->currentPage());
        viewer->close();
        QVERIFY(window->loaded());
    }

    void openingSelectedTopicsStopsAtTheWindowLimit() {
        TFolderWindow* window = opened(writeFolder(work + "/many.trn", {"A", "B", "C", "D"}));
        // Fill the frame up to the last window the limit allows.
        while (frame->folderWindowCount() + frame->textWindowCount() + frame->topicWindowCount() <
               49)
            frame->dispatchCommand(framecmd::newTextFile);
        frame->activateChild(window);
        select(window, {0, 1, 2, 3});
        // One editor opens; the first refusal is told once and ends the command.
        dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, "Too many windows", {}});
        window->openSelectedTopics();
        QCOMPARE(frame->topicWindowCount(), 1);
    }

    // Zero and negative sizes count as not set and become 10. Others are brought to the nearer end
    // of the range: 5 becomes 8 and 30 becomes 18.
    void listFontSizeIsBroughtIntoRangeWhenRead_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("reduce");
        QTest::newRow("not set") << 0 << 10 << true;
        QTest::newRow("negative") << -3 << 10 << true;
        QTest::newRow("too small") << 5 << 8 << false;
        QTest::newRow("too large") << 30 << 18 << true;
        QTest::newRow("in range") << 12 << 12 << true;
    }
    void listFontSizeIsBroughtIntoRangeWhenRead() {
        QFETCH(int, stored);
        QFETCH(int, kept);
        QFETCH(bool, reduce);
        test::FolderFileDescription description;
        // Header words are 16 bits without a sign. -3 is stored as 65533 and becomes -3 again when
        // the header reads it as a signed number.
        description.setHeaderWord(test::headerAt::listFontSize, std::uint16_t(stored));
        description.addTopic("A", "x\r\n");
        test::writeFile(work + "/font.trn", test::buildFolderFile(description));
        TFolderWindow* window = opened(work + "/font.trn");
        QCOMPARE(int(window->document().header().listFontSize), kept);
        QCOMPARE(window->topicList().font().pointSize(), kept);
        QCOMPARE(frame->commandState(foldercmd::reduceFont).enabled, reduce);
        frame->dispatchCommand(foldercmd::enlargeFont);
        // Enlarging goes on from the corrected size: 8 becomes 9, while 18 stays at 18.
        QCOMPARE(int(window->document().header().listFontSize), std::min(kept + 1, 18));
    }

    void storedRectangleAndIconPositionReachTheEditor() {
        // A folder that keeps its desktop reopens its topic with the icon position kept.
        test::FolderFileDescription description;
        description.setHeaderWord(test::headerAt::openAtLastPosition, 1);
        description.setHeaderWord(test::headerAt::restoreDesktop, 1);
        test::RecordWords words = test::defaultRecordWords();
        // The flag says that the topic's editor was open. Together with restoreDesktop it makes
        // the folder open that editor while loading, so the test does not open one itself.
        words[15] = TTopicRecord::editorWasOpen;
        words[16] = 40; // icon position
        words[17] = 300;
        description.addTopic("A", "x\r\n", words);
        test::writeFile(work + "/icon.trn", test::buildFolderFile(description));
        TFolderWindow* window = opened(work + "/icon.trn");
        // The editor has to be there already, without a command having been run.
        TTopicEditWindow* editor = window->editorOf(*window->document().topics().keyAt(0));
        QVERIFY(editor);
        QCOMPARE(editor->iconPosition(), QPoint(40, 300));
        QMdiSubWindow* sub = editor->subWindow();
        // Minimized, the editor shows at its icon position.
        sub->showMinimized();
        QTRY_COMPARE(sub->pos(), QPoint(40, 300));
        // A rectangle given meanwhile waits for the window to be restored.
        editor->applyRect(QRect(20, 30, 320, 210));
        // Giving the rectangle must not bring the window out of its minimized state.
        QVERIFY(sub->isMinimized());
        sub->showNormal();
        QTRY_COMPARE(sub->geometry(), QRect(20, 30, 320, 210));
        sub->showMaximized();
        // A maximized window is treated alike: the rectangle becomes its normal one and shows when
        // it is restored.
        editor->applyRect(QRect(25, 35, 330, 220));
        sub->showNormal();
        QTRY_COMPARE(sub->geometry(), QRect(25, 35, 330, 220));
        // A normal window moves at once.
        editor->applyRect(QRect(5, 6, 300, 200));
        QCOMPARE(sub->geometry(), QRect(5, 6, 300, 200));
        // Moved while minimized, the icon keeps its new place, which the folder's desktop
        // stores when the editor closes.
        sub->showMinimized();
        QTRY_COMPARE(sub->pos(), QPoint(40, 300));
        sub->move(60, 280);
        // A move of the minimized window is taken as the new icon position in place of the stored
        // 40, 300.
        QCOMPARE(editor->iconPosition(), QPoint(60, 280));
        dialogs.expect("YESNOMSG", answerNo); // the folder's places changed: not saved
        QVERIFY(window->canClose());
        const TTopicRecord& record = *window->document().topics().recordAt(0);
        // Saying No keeps the file as it is, but the record in memory has been brought up to date
        // before the question.
        QCOMPARE(record.desktopValue1, std::int16_t(60));
        QCOMPARE(record.desktopValue2, std::int16_t(280));
        QVERIFY(record.stateFlags & TTopicRecord::editorMinimized);
    }

    void editorRefusesPressesAndClosingDuringALongOperation() {
        TFolderWindow* window = opened(writeFolder(work + "/walk.trn", {"A"}));
        window->topicList().selectOnlyItem(0);
        window->openSelectedTopics();
        TTopicEditWindow* editor = currentEditor();
        // Closing may delete the subwindow, and a QPointer then becomes null instead of pointing
        // to freed memory.
        QPointer<QMdiSubWindow> sub = editor->subWindow();
        editor->editor()->setSelection(0, 0);
        editor->setActivationMarker(0); // the click that activated the window is past
        beginLongOperation("walking");
        // The close button, a click into the text, the system menu: all refused.
        sub->close();
        // Lets a close that was merely put off take effect, so the check does not pass too early.
        QCoreApplication::processEvents();
        QVERIFY(sub && sub->isVisible());
        // 30 pixels to the right of the caret at position 0. A click that gets through would move
        // the caret, so a selection start of 0 proves that it was refused.
        const QPoint inText =
            editor->editor()->cursorRect(editor->editor()->textCursor()).center() + QPoint(30, 0);
        QTest::mouseClick(editor->editor()->viewport(), Qt::LeftButton, {}, inText);
        QCOMPARE(editor->editor()->selectionStart(), 0);
        endLongOperation();
        // Afterwards clicks place the caret and the window closes as usual.
        QTest::mouseClick(editor->editor()->viewport(), Qt::LeftButton, {}, inText);
        QVERIFY(editor->editor()->selectionStart() > 0);
        sub->close();
        // The window may be deleted or just hidden at this moment; either counts as closed.
        QTRY_VERIFY(!sub || !sub->isVisible());
    }

    void topicFontThatCannotBeMadeFallsBackToTheDefault() {
        test::FolderFileDescription description;
        // A height given as a negative number, stored as a 16-bit word without a sign.
        description.setHeaderWord(test::headerAt::editorFont, std::uint16_t(-5000)); // height
        description.setHeaderText(test::headerAt::faceName, 32, "Liberation Mono");
        description.addTopic("A", "x\r\n");
        test::writeFile(work + "/badfont.trn", test::buildFolderFile(description));
        // Queued before the folder is opened, because the font is made during the opening.
        dialogs.expect(scriptedAnswer(
            "ERRORMSG", 1, "Error occurred when creating desired font for topic editor."));
        TFolderWindow* window = opened(work + "/badfont.trn");
        // The message does not stop the folder from opening; its editors get Times New Roman at 16
        // pixels instead.
        QCOMPARE(window->editorFont().family(), QString("Times New Roman"));
        QCOMPARE(window->editorFont().pixelSize(), 16);
    }

    void caretMessagePlacesTheCaretAndActivates() {
        TFolderWindow* window = opened(writeFolder(work + "/caret.trn", {"A", "B"}));
        // A program-wide value that the next opened topic picks up. It is set back to -1 once
        // applied, so that a later opening does not place its caret there too.
        caretPositionToApply = 5;
        QVERIFY(window->openTopic("B", 0));
        QCOMPARE(currentEditor()->windowTitle(), QString("B"));
        QCOMPARE(currentEditor()->editor()->selectionStart(), 5);
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
        dialogs.expect(
            ScriptedAnswer{"INFOMSG", 1, {}, "Jump error: Topic 'Nowhere' does not exist!", {}});
        // A topic that does not exist gives the message and a false result, by which a caller can
        // tell that nothing was opened.
        QVERIFY(!window->openTopic("Nowhere", 0));
    }
};

TARN_QTEST_MAIN(FolderWindowTest)
#include "folder_window_test.moc"
