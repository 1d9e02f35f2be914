// The folder-wide search in the real frame, offscreen, with dialogs answered by the
// scripted dialog service: Find through names and texts into editors and back, Replace
// in names and texts with and without prompts, Select Topics Containing Text with open
// editors, and Escape and the cancel dialog stopping a long walk.
#include "app/organizer_frame.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/ui_hooks.h"
#include "editors/editor_control.h"
#include "editors/logic/search_dialog_fields.h"
#include "editors/logic/search_settings.h"
#include "folder/folder_document.h"
#include "folder_builder.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/search_cancel_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tarn;

namespace {

using Topics = std::vector<std::pair<std::string, std::string>>;

// Drives the folder window's search commands through the frame, on real folder files and editor
// windows. A test writes its topics to a file, opens it, queues the dialog answers in the order
// they will be asked for and dispatches a command; then it checks the selection, the editors and
// the names. Search settings are shared by the whole program, so init resets them before each
// test. PollSpy wraps the global event pump, which lets a test act in the middle of a walk. Checks
// that wait are used where the search can go on after the command returns.
std::string writeTopics(const std::string& path, const Topics& topics, bool userOrder = true) {
    test::FolderFileDescription description;
    // 0 gives a sorted list: topics written as B plan, A plan come back as A plan, B plan.
    description.setHeaderWord(test::headerAt::userOrder, userOrder ? 1 : 0);
    // The records' order words keep the topics in the order given.
    test::RecordWords words = test::defaultRecordWords();
    for (std::size_t i = 0; i < topics.size(); ++i) {
        words[8] = std::uint16_t(i);
        description.addTopic(topics[i].first, topics[i].second, words);
    }
    test::writeFile(path, test::buildFolderFile(description));
    return path;
}

// Topics "<prefix> 0" to "<prefix> count-1", each with a short text.
Topics numberedTopics(const std::string& prefix, int count) {
    Topics topics;
    for (int i = 0; i < count; ++i)
        topics.emplace_back(prefix + " " + std::to_string(i), "text " + std::to_string(i));
    return topics;
}

// The defaults search names and texts, ignore case and, for a replace, change all occurrences
// without asking. findFields makes no use of all and prompt.
struct SearchBoxes {
    bool contents = true;
    bool caseSensitive = false;
    bool all = true;
    bool prompt = false;
};

// The start-at-first box is set whatever the boxes argument says, so a search begins at the top
// and not at the current selection.
DialogFields findFields(const std::string& text, const SearchBoxes& boxes) {
    return {{findTextControl, text},
            {caseSensitiveControl, checkField(boxes.caseSensitive)},
            {folderSearchContentsControl, checkField(boxes.contents)},
            {folderStartAtFirstControl, "1"}};
}

// A replace dialog gets the find fields plus three of its own, so both dialogs are answered from
// the same SearchBoxes.
DialogFields replaceFields(const std::string& find, const std::string& with,
                           const SearchBoxes& boxes) {
    DialogFields fields = findFields(find, boxes);
    fields[replaceTextControl] = with;
    fields[allOccurrencesControl] = checkField(boxes.all);
    fields[promptOnReplaceControl] = checkField(boxes.prompt);
    return fields;
}

// Only builds the answer; it has to be passed to dialogs.expect to be queued.
ScriptedAnswer question(const std::string& text, int answer) {
    return scriptedAnswer("YESNOMSG", answer, text);
}

const char* const endOfFolder = "The search has reached the end of TarnFolder file!";
const char* const replaceQuestion = "Replace this occurrence?";

// Runs extra work inside every poll of a long operation, before events are let through.
class PollSpy {
public:
    // The old hook is saved before the new one is installed, because the initializer runs before
    // the body. The new hook captures this, so it must not stay installed after the spy is gone.
    // atPoll runs ahead of the old hook, so an event posted by it can be delivered in that same
    // poll.
    explicit PollSpy(std::function<void(int poll)> atPoll) : previous_(uiHooks().pumpAllEvents) {
        uiHooks().pumpAllEvents = [this, atPoll = std::move(atPoll)] {
            // Pumps outside a long operation are passed on but not counted, so polls() counts
            // steps of the walk alone.
            if (longOperationRunning)
                atPoll(++polls_);
            if (previous_)
                previous_();
        };
    }
    // Puts the old hook back also when a failed QCOMPARE or QVERIFY returns early from the test.
    ~PollSpy() { uiHooks().pumpAllEvents = previous_; }
    int polls() const { return polls_; }

private:
    std::function<void()> previous_;
    int polls_ = 0;
};

// Looks through the application's top-level windows and returns null when no such dialog is
// showing; a hidden one does not count.
TSearchCancelDialog* visibleCancelDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TSearchCancelDialog*>(widget);
            dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// QtTest runs the private slots as tests, with init before and cleanup after each one, and takes
// the rows for a test from the slot of the same name ending in _data. QObject has to be the first
// base for moc.
class FolderSearchWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

    // A folder window for a new file with these topics, loaded.
    TFolderWindow* openedWith(const Topics& topics, bool userOrder = true) {
        // The counter gives a new file name for each call, so a second folder does not overwrite
        // the first.
        static int made = 0;
        const std::string path = work + "/search" + std::to_string(++made) + ".trn";
        return opened(writeTopics(path, topics, userOrder));
    }

    // The open editor of the topic at the list index, or null.
    static TTopicEditWindow* editorAt(TFolderWindow* window, int index) {
        return window->editorOf(*window->document().topics().keyAt(index));
    }
    static TTopicEditWindow* openEditor(TFolderWindow* window, int index) {
        return window->openTopicEditor(index);
    }
    static QList<int> selection(TFolderWindow* window) {
        QList<int> selected;
        for (int index : window->topicList().selectedItems())
            selected << index;
        return selected;
    }
    static QStringList topicNames(TFolderWindow* window) {
        QStringList out;
        for (const VTopic* key : window->document().topics().list())
            out << QString::fromStdString(std::string(key->name()));
        return out;
    }
    static std::pair<int, int> editorSelection(TTopicEditWindow* editor) {
        return {editor->editor()->selectionStart(), editor->editor()->selectionEnd()};
    }

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("foldersearch");
        generalOptions() = GeneralOptions::defaults();
        // Without this reset the text and replace mode of one test would reach the next.
        programSearchSettings() = TSearchSettings{};
        started(900, 700);
    }
    void cleanup() {
        // Edits a test leaves behind are dropped, not saved.
        if (frame)
            for (TMdiChild* child : frame->childrenOfKind(topicWindowKind))
                static_cast<TTopicEditWindow*>(child)->editor()->setModified(false);
        finish();
    }

    // Follows one search for plan through six topics: a match in a name, two in one text, one in a
    // further editor, then the end of the folder.
    void findWalksNamesAndTextsIntoEditorsAndBack() {
        TFolderWindow* window = openedWith({{"plan first", "no match"},
                                            {"Intro", "nothing"},
                                            {"Plan A", "x"},
                                            {"Notes", "the plan is here\r\nplan again"},
                                            {"Other", "none"},
                                            {"Later", "PLAN"}});
        QVERIFY(window);
        // The first topic's name is not compared by Find; "Plan A" matches, folded.
        dialogs.expect(folderFindDialogResource, 1, findFields("plan", {}));
        frame->dispatchCommand(foldercmd::find);
        QCOMPARE(selection(window), QList<int>{2});
        QCOMPARE(frame->currentChild(), static_cast<TMdiChild*>(window));

        // F3 goes into the first text that holds it, in a new editor, caret on the match.
        frame->dispatchCommand(foldercmd::findNext);
        TTopicEditWindow* notes = currentEditor();
        QVERIFY(notes);
        QCOMPARE(notes->caption(), QString("Notes"));
        QCOMPARE(selection(window), QList<int>{3});
        QCOMPARE(editorSelection(notes), std::make_pair(4, 8));
        frame->dispatchCommand(foldercmd::findNext);
        // The first line has 16 characters and its line break takes two positions, so the second
        // match runs from 18 to 22.
        QCOMPARE(editorSelection(notes), std::make_pair(18, 22));

        // At the end of the text the folder goes on, into the next topic's editor.
        frame->dispatchCommand(foldercmd::findNext);
        // The next editor may come only after dispatchCommand has returned, so the check waits and
        // lets events run.
        QTRY_VERIFY(currentEditor() && currentEditor() != notes);
        TTopicEditWindow* later = currentEditor();
        QCOMPARE(later->caption(), QString("Later"));
        QCOMPARE(editorSelection(later), std::make_pair(0, 4));

        // Past the last topic: message 152 with the last topic selected.
        dialogs.expect(scriptedAnswer("INFOMSG", 1, endOfFolder));
        frame->dispatchCommand(foldercmd::findNext);
        QTRY_COMPARE(dialogs.pendingAnswers(), std::size_t(0));
        QCOMPARE(frame->currentChild(), static_cast<TMdiChild*>(window));
        QCOMPARE(selection(window), QList<int>{5});
        QVERIFY(!programBusy());
    }

    void findEndsWithTheirMessages_data() {
        QTest::addColumn<bool>("contents");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("selected");
        // A search of names alone that finds nothing says so and selects topic 0, while one that
        // goes through the texts ends at the last topic with the end message.
        QTest::newRow("names only, nothing found") << false << "'zzz' not found!" << QList<int>{0};
        QTest::newRow("texts searched") << true << endOfFolder << QList<int>{2};
    }
    void findEndsWithTheirMessages() {
        QFETCH(bool, contents);
        QFETCH(QString, message);
        QFETCH(QList<int>, selected);
        TFolderWindow* window = openedWith({{"A", "a"}, {"B", "b"}, {"C", "c"}});
        SearchBoxes boxes;
        boxes.contents = contents;
        dialogs.expect(folderFindDialogResource, 1, findFields("zzz", boxes));
        // Both answers are queued before the command, since the dialog and the message come up
        // while dispatchCommand is running.
        dialogs.expect(scriptedAnswer("INFOMSG", 1, message.toStdString()));
        frame->dispatchCommand(foldercmd::find);
        QCOMPARE(selection(window), selected);
        // Texts without a match are searched without opening an editor for them.
        QCOMPARE(frame->topicWindowCount(), 0);
    }

    void anOpenTextIsSearchedInItsEditor() {
        TFolderWindow* window =
            openedWith({{"A", "none"}, {"B", "stored needle"}, {"C", "none"}, {"D", "none"}});
        // B's editor has lost the word, C's has it, neither saved.
        TTopicEditWindow* b = openEditor(window, 1);
        // With everything selected, the insertion replaces the whole text, so the word is left
        // only in B's stored text.
        b->editor()->selectAll();
        b->editor()->InsertText(QStringLiteral("gone"), false);
        TTopicEditWindow* c = openEditor(window, 2);
        c->editor()->InsertText(QStringLiteral("a needle typed"), false);
        frame->activateChild(window);

        dialogs.expect(folderFindDialogResource, 1, findFields("needle", {}));
        frame->dispatchCommand(foldercmd::find);
        // B's editor gets the search first (it is open), finds nothing and gives it back.
        QTRY_COMPARE(currentEditor(), c);
        // In "a needle typed" the word runs from 2 to 8.
        QCOMPARE(editorSelection(c), std::make_pair(2, 8));
        QCOMPARE(frame->topicWindowCount(), 2);
    }

    void selectTopicsContainingTextSelectsExactlyTheMatches_data() {
        QTest::addColumn<bool>("contents");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QList<int>>("selected");
        // Topic 3 is in no row because its editor was cleared. Case sensitivity drops topic 4,
        // whose text is NEEDLE, and names alone leave topic 1.
        QTest::newRow("names and texts") << true << false << QList<int>{0, 1, 2, 4};
        QTest::newRow("case sensitive") << true << true << QList<int>{0, 1, 2};
        QTest::newRow("names only") << false << false << QList<int>{1};
    }
    void selectTopicsContainingTextSelectsExactlyTheMatches() {
        QFETCH(bool, contents);
        QFETCH(bool, caseSensitive);
        QFETCH(QList<int>, selected);
        TFolderWindow* window = openedWith({{"Alpha", "has needle"},
                                            {"needle in name", "x"},
                                            {"Gamma", "nothing"},
                                            {"Delta", "needle here"},
                                            {"Eps", "NEEDLE"}});
        // Unsaved texts count: Gamma's editor holds the word, Delta's no longer does.
        openEditor(window, 2)->editor()->InsertText(QStringLiteral("needle "), false);
        TTopicEditWindow* delta = openEditor(window, 3);
        delta->editor()->selectAll();
        delta->editor()->InsertText(QStringLiteral("cleared"), false);
        frame->activateChild(window);

        SearchBoxes boxes;
        boxes.contents = contents;
        boxes.caseSensitive = caseSensitive;
        ScriptedAnswer dialog{folderFindDialogResource, 1, findFields("needle", boxes), {}, {}};
        // findFields puts this box in, so it has to come out again here.
        dialog.fields.erase(folderStartAtFirstControl);
        // The start-at-first box is left out of the select variant.
        dialog.matches = [](const DialogRequest& request) {
            return !request.fields.count(folderStartAtFirstControl);
        };
        dialogs.expect(dialog);
        frame->dispatchCommand(foldercmd::selectContaining);
        QCOMPARE(selection(window), selected);
        QCOMPARE(frame->currentChild(), static_cast<TMdiChild*>(window));
        // These are the two editors opened above; matching topics are selected without opening
        // more.
        QCOMPARE(frame->topicWindowCount(), 2);
    }

    // The replacement goes in as typed, without taking over the capitals of Plan or PLAN. In the
    // second row the answers change name 0, leave text 0 and name 2, and change both matches in
    // text 2.
    void replaceRewritesNamesAndTexts_data() {
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("texts");
        const QStringList all{"goal one", "two", "goal three", "four"};
        QTest::newRow("without prompts")
            << false << QList<int>{} << all
            << QStringList{"my goal\r\n", "no match\r\n", "goal and goal\r\n", "nothing\r\n"};
        // Asked for: the first name, its text, the third name, then the third text twice.
        QTest::newRow("with prompts")
            << true << QList<int>{answerYes, answerNo, answerNo, answerYes, answerYes}
            << QStringList{"goal one", "two", "Plan three", "four"}
            << QStringList{"my plan\r\n", "no match\r\n", "goal and goal\r\n", "nothing\r\n"};
    }
    void replaceRewritesNamesAndTexts() {
        QFETCH(bool, prompt);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, names);
        QFETCH(QStringList, texts);
        TFolderWindow* window = openedWith({{"plan one", "my plan\r\n"},
                                            {"two", "no match\r\n"},
                                            {"Plan three", "plan and PLAN\r\n"},
                                            {"four", "nothing\r\n"}});
        SearchBoxes boxes;
        boxes.prompt = prompt;
        dialogs.expect(folderReplaceDialogResource, 1, replaceFields("plan", "goal", boxes));
        for (int answer : answers)
            dialogs.expect(question(replaceQuestion, answer));
        dialogs.expect(scriptedAnswer("INFOMSG", 1, endOfFolder));
        bool cancelDialogShown = false;
        // The dialog is gone again once the replace is over, so the flag notes whether any poll
        // saw it.
        PollSpy spy([&](int) { cancelDialogShown = cancelDialogShown || visibleCancelDialog(); });
        frame->dispatchCommand(foldercmd::replace);
        QTRY_COMPARE(dialogs.pendingAnswers(), std::size_t(0));
        QTRY_VERIFY(!programBusy());
        // Only a replace without prompts shows the cancel dialog.
        QCOMPARE(cancelDialogShown, !prompt);
        QVERIFY(!visibleCancelDialog());

        QCOMPARE(topicNames(window), names);
        QCOMPARE(editorAt(window, 0)->caption(), names[0]);
        QCOMPARE(QString::fromStdString(editorAt(window, 0)->editor()->ansiText()), texts[0]);
        QCOMPARE(QString::fromStdString(editorAt(window, 2)->editor()->ansiText()), texts[2]);
        // Topics 1 and 3 have no match, so no editor was opened for them. Topic 0 has one even
        // when the change to its text is answered No.
        QVERIFY(!editorAt(window, 1) && !editorAt(window, 3));
        // Saved, closed and read back: the names and texts are in the file.
        const std::string path = window->document().fileName();
        frame->dispatchCommand(foldercmd::save);
        frame->dispatchCommand(foldercmd::close);
        // The file is opened again only after the window has gone, so what is compared below was
        // read from disk.
        QTRY_COMPARE(TFolderWindow::windowCount(), 0);
        TFolderDocument stored(path);
        QVERIFY(stored.openFolderDocument(FileAccess::readOnly));
        for (int i = 0; i < 4; ++i) {
            std::string text;
            QVERIFY(readTopicText(*stored.topics().infoAt(i), stored.folderFile(),
                                  stored.fileName(), text));
            QCOMPARE(QString::fromStdString(std::string(stored.topics().keyAt(i)->name())), names[i]);
            QCOMPARE(QString::fromStdString(text), texts[i]);
        }
    }

    // Taking plan out of "plan" leaves nothing, and out of "my plan" leaves "my", which topic 2
    // already has. Blanks at the ends are dropped, so "plan b" becomes "b".
    void replaceInNamesRefusesAndAsks() {
        TFolderWindow* window =
            openedWith({{"plan", ""}, {"my plan", ""}, {"my", ""}, {"plan b", ""}});
        SearchBoxes boxes;
        boxes.contents = false;
        // A name that would become empty is left alone; a taken name asks to go on.
        for (int answer : {answerYes, answerNo}) {
            dialogs.expect(folderReplaceDialogResource, 1, replaceFields("plan", "", boxes));
            dialogs.expect(scriptedAnswer(
                "ERRORMSG", 1, "Empty replaced value for this topic name 'plan'! Ignoring."));
            dialogs.expect(question("replaced name 'my' is already present", answer));
            // Only a walk that goes on after the question reaches the end of the folder.
            if (answer == answerYes)
                dialogs.expect(scriptedAnswer("INFOMSG", 1, endOfFolder));
            frame->dispatchCommand(foldercmd::replace);
            // The names are the same after both rounds: Yes leaves "my plan" unchanged and goes on
            // to rename "plan b", and No then stops before topic 3, which is "b" already.
            QCOMPARE(topicNames(window), (QStringList{"plan", "my plan", "my", "b"}));
        }
        // No stops the walk at the topic that asked.
        QCOMPARE(selection(window), QList<int>{1});
    }

    // Only the error is queued, so the refusal has to come without the replace dialog being shown.
    void replaceIsRefusedOnASortedList() {
        TFolderWindow* window = openedWith({{"B plan", ""}, {"A plan", ""}}, false);
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "not allowed on the sorted list"));
        frame->dispatchCommand(foldercmd::replace);
        // A Find Next after a Replace is refused the same way.
        programSearchSettings().findText = "plan";
        // With replaceMode set, Find Next repeats a replace, so it must be refused even though the
        // Replace command was not run with this text.
        programSearchSettings().replaceMode = 1;
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "not allowed on the sorted list"));
        frame->dispatchCommand(foldercmd::findNext);
        QCOMPARE(topicNames(window), (QStringList{"A plan", "B plan"}));
    }

    // Compares a new folder without topics with one that has a single topic, which is enough to
    // enable the four commands.
    void searchCommandsAreGrayedOnAnEmptyList() {
        frame->dispatchCommand(framecmd::newFolder);
        QTRY_VERIFY(!frame->childrenOfKind(folderWindowKind).empty());
        for (int id : {foldercmd::find, foldercmd::replace, foldercmd::findNext,
                       foldercmd::selectContaining}) {
            QVERIFY2(!frame->commandState(id).enabled, qPrintable(QString::number(id)));
            frame->dispatchCommand(id); // no dialog comes
        }
        openedWith({{"A", ""}});
        for (int id : {foldercmd::find, foldercmd::replace, foldercmd::findNext,
                       foldercmd::selectContaining})
            QVERIFY2(frame->commandState(id).enabled, qPrintable(QString::number(id)));
    }

    void escapeStopsALongSearchAndTheWindowStaysResponsive() {
        TFolderWindow* window = openedWith(numberedTopics("topic", 300));
        bool timerRanDuringWalk = false;
        // A zero timer fires when events are next processed. It records longOperationRunning at
        // that moment, so the flag stays false if the walk lets no events through.
        QTimer::singleShot(0, [&] { timerRanDuringWalk = longOperationRunning; });
        // Escape typed while the walk is halfway: one poll per topic.
        constexpr int escapeAt = 151;
        PollSpy spy([&](int poll) {
            if (poll == escapeAt) {
                // postEvent takes ownership of the event. The spy runs ahead of the real pump, so
                // the key can arrive within poll 151.
                QApplication::postEvent(&window->topicList(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
            }
        });
        dialogs.expect(folderFindDialogResource, 1, findFields("zzz", {}));
        frame->dispatchCommand(foldercmd::find);
        // No further poll follows the one that delivered Escape. Poll 1 belongs to topic 0, so
        // poll 151 belongs to topic 150, which is left selected.
        QCOMPARE(spy.polls(), escapeAt);
        QVERIFY(timerRanDuringWalk);
        QVERIFY(!programBusy());
        QCOMPARE(selection(window), QList<int>{150});
        QCOMPARE(frame->topicWindowCount(), 0);
    }

    // A replace of names without prompts shows the cancel dialog, and its button ends the walk as
    // Escape ends a find.
    void theCancelDialogStopsAReplaceOfAllOccurrences() {
        TFolderWindow* window = openedWith(numberedTopics("plan", 300));
        constexpr int cancelAt = 120; // one poll per topic, from the first name on
        PollSpy spy([&](int poll) {
            if (poll != cancelAt)
                return;
            TSearchCancelDialog* dialog = visibleCancelDialog();
            // A failed check here returns from the lambda, not from the test.
            QVERIFY(dialog);
            // The click is queued so that it is handled when the pump runs events and not inside
            // the spy's callback.
            QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(), "click",
                                      Qt::QueuedConnection);
        });
        SearchBoxes boxes;
        boxes.contents = false;
        dialogs.expect(folderReplaceDialogResource, 1, replaceFields("plan", "goal", boxes));
        frame->dispatchCommand(foldercmd::replace);
        QCOMPARE(spy.polls(), cancelAt);
        QTRY_VERIFY(!visibleCancelDialog());
        QVERIFY(!programBusy());
        const QStringList after = topicNames(window);
        // The cancel takes effect before the topic of poll 120 is changed: topics 0 to 118 have
        // become goal, while topic 119 keeps plan and is the one selected.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(after[i], QString("%1 %2").arg(i < cancelAt - 1 ? "goal" : "plan").arg(i));
        QCOMPARE(selection(window), QList<int>{cancelAt - 1});
    }
};

TARN_QTEST_MAIN(FolderSearchWindowTest)
#include "folder_search_window_test.moc"
