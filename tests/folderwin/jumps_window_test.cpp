// Jumps to This Topic and renames that carry their jumps along, in the real frame with
// its folder windows and topic editors, dialogs answered by the scripted service.
#include "app/organizer_frame.h"
#include "core/general_options.h"
#include "editors/editor_control.h"
#include "folder/folder_document.h"
#include "folder_builder.h"
#include "folderwin/folder_window.h"
#include "folderwin/jumps_to_topic_dialog.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/dialog_fields.h"
#include "qtservices/qt_dialog_service.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

using namespace tarn;

namespace {

constexpr int inputField = 4090;

// Accepts the name dialog (end code 1) with the given name in its input field. No expected message
// text is set, so only the later question checks what the rename found.
ScriptedAnswer nameAnswer(const std::string& name) {
    return ScriptedAnswer{"32514", 1, {{inputField, name}}, {}, {}};
}

// The Jumps to This Topic dialog showing exactly these rows, answered with the row.
ScriptedAnswer jumpListAnswer(const std::string& rows, int choose) {
    // A negative row cancels: -1 gives end code 2, while 2 gives end code 1 and hands back "2",
    // the zero-based index of the third row.
    ScriptedAnswer answer{jumpsToTopicResource,
                          choose < 0 ? 2 : 1,
                          {{jumpsToTopicList, std::to_string(choose)}},
                          {},
                          {}};
    // The lambda copies rows because it runs when the dialog is asked for, after this function has
    // returned. The comparison is exact, so order, tabs and the lack of a newline after the last
    // row all count.
    answer.matches = [rows](const DialogRequest& request) {
        return request.fields.at(jumpsToTopicList) == rows;
    };
    return answer;
}

// End codes follow the usual message box values: 6 is Yes, 7 is No and 2 is Cancel. The tests
// below need all three, since No and Cancel have different results for a rename.
ScriptedAnswer question(const std::string& text, int endCode) {
    return ScriptedAnswer{"YESNOMSG", endCode, {}, text, {}};
}

// What the folder's text store holds for the topic now (a working file or the file).
std::string storedText(TFolderWindow* window, const std::string& topic) {
    // The topic must exist in the folder, because the result of infoOf is dereferenced without a
    // check. After a rename, pass the new name.
    TFolderDocument& document = window->document();
    std::string text;
    readTopicText(*document.topics().infoOf(topic), document.folderFile(), document.fileName(),
                  text);
    return text;
}

} // namespace

// Drives a real frame through its commands, then checks the stored topics and open editors. Qt
// Test runs each private slot as a test, with init and cleanup around it, so every test builds its
// own folder. QObject has to stay the first base class for moc.
class JumpsWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

    void selectOnly(TFolderWindow* window, const std::string& topic) {
        // The index is looked up by name on each call, as a rename can move a topic in the sorted
        // list.
        window->topicList().selectOnlyAndShow(window->document().topics().listIndexOf(topic));
    }

    // A folder whose topic Budget six others jump to, in as many ways.
    std::string sixJumpsFolder() {
        // Six topics hold one counted jump each, including a lower-case "budget" and a link topic
        // whose whole text is the target. The decoys must never be counted or changed: the bare
        // word in D and Plain, and the unknown JUMPTO statement in E.
        return test::writeFolderWithTexts(work, "home.trn",
                                          {{"Budget", "the money\r\n"},
                                           {"A", "[~JUMP Budget]\r\n"},
                                           {"B", "see [~REF budget] here\r\n"},
                                           {"C", "line\r\n[~JUMPTRN home.trn::Budget]\r\n"},
                                           {"D", "[~JUMP x::Budget] and Budget\r\n"},
                                           {"E", "[~JUMPTO Budget] [~JUMP Budget]\r\n"},
                                           {"~~JumpTrn Link", "home.trn::Budget\r\n"},
                                           {"Plain", "Budget is a word\r\n"}});
    }

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("jumpswin");
        // Options and new-folder defaults are global, so they are reset before the frame starts;
        // otherwise one test's settings could reach the next.
        generalOptions() = GeneralOptions::defaults();
        newFolderDefaults() = TFolderHeader::builtInDefaults();
        started(900, 700);
    }
    void cleanup() { finish(); }

    void renamingCarriesTheSixJumpsAndUndoTakesAnEditorsChangeBack() {
        TFolderWindow* window = opened(sixJumpsFolder());
        QVERIFY(window);
        // A's editor is open with an unsaved change: it is searched and changed as it
        // stands there.
        selectOnly(window, "A");
        window->openSelectedTopics();
        TTopicEditWindow* editorA = currentEditor();
        QVERIFY(editorA);
        // Puts the caret at the start, so the typed text lands before the jump and leaves the
        // statement whole.
        editorA->editor()->setSelection(0, 0);
        QTest::keyClicks(editorA->editor(), "typed ");

        selectOnly(window, "Budget");
        // Answers are queued before the command, in the order the dialogs appear: first the name,
        // then the question about the jumps.
        dialogs.expect(nameAnswer("Money"));
        dialogs.expect(question("6 jumps point to 'Budget'. Change them to 'Money' too?", 6));
        window->renameTopicCommand();
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        QCOMPARE(test::listedTopicNames(window).contains("Money"), true);

        // The editor's text uses \n, while stored text keeps \r\n. The typed words survive, which
        // shows that the rename edited the open text and did not reload the topic.
        QCOMPARE(editorA->editor()->widgetText(), QString("typed [~JUMP Money]\n"));
        QCOMPARE(storedText(window, "B"), std::string("see [~REF Money] here\r\n"));
        QCOMPARE(storedText(window, "C"), std::string("line\r\n[~JUMPTRN home.trn::Money]\r\n"));
        QCOMPARE(storedText(window, "D"), std::string("[~JUMP x::Money] and Budget\r\n"));
        QCOMPARE(storedText(window, "E"), std::string("[~JUMPTO Budget] [~JUMP Money]\r\n"));
        QCOMPARE(storedText(window, "~~JumpTrn Link"), std::string("home.trn::Money\r\n"));
        QCOMPARE(storedText(window, "Plain"), std::string("Budget is a word\r\n"));
        QVERIFY(window->document().modified());

        // One Undo in the open editor brings its old statement back.
        editorA->editor()->undoCommand();
        // "typed " is still there, so the rename's change is an undo step of its own, apart from
        // the typing before it.
        QCOMPARE(editorA->editor()->widgetText(), QString("typed [~JUMP Budget]\n"));

        // Jumps to This Topic on the renamed topic lists the five others that still
        // lead to it, in list order (sorted: the link topic first); Open shows the chosen statement
        // selected.
        selectOnly(window, "Money");
        // Columns are topic, line, statement and folder, the last empty for the topic's own
        // folder. A is missing because the undo made it point to Budget again. Row 2, counted from
        // zero, is C.
        dialogs.expect(jumpListAnswer("~~JumpTrn Link\t1\thome.trn::Money\t\n"
                                      "B\t1\t[~REF Money]\t\n"
                                      "C\t2\t[~JUMPTRN home.trn::Money]\t\n"
                                      "D\t1\t[~JUMP x::Money]\t\n"
                                      "E\t1\t[~JUMP Money]\t",
                                      2));
        window->jumpsToTopicCommand();
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        TTopicEditWindow* editorC = currentEditor();
        QVERIFY(editorC);
        QCOMPARE(editorC->windowTitle(), QString("C"));
        // Offsets count \r\n as two characters: "line\r\n" takes 6, and "[~JUMPTRN
        // home.trn::Money]" is 26 long, so the selection runs from 6 to 32.
        QCOMPARE(editorC->editor()->selectionStart(), 6);
        QCOMPARE(editorC->editor()->selectionEnd(), 6 + 26);
    }

    void noAndCancelAndCaseOnlyRenames() {
        TFolderWindow* window = opened(sixJumpsFolder());
        selectOnly(window, "Budget");
        dialogs.expect(nameAnswer("Money"));
        // Cancel at the question drops the whole rename, not just the jump changes: the old name
        // stays and the folder is unmodified.
        dialogs.expect(question("6 jumps point to 'Budget'", 2));
        window->renameTopicCommand();
        QVERIFY(test::listedTopicNames(window).contains("Budget"));
        QVERIFY(!window->document().modified());

        selectOnly(window, "Budget");
        dialogs.expect(nameAnswer("BUDGET"));
        // Jumps match names without regard to case, so they still lead to the topic. The next
        // rename shows this by finding all six under 'BUDGET'.
        window->renameTopicCommand(); // a case-only rename asks nothing
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        QVERIFY(test::listedTopicNames(window).contains("BUDGET"));

        selectOnly(window, "BUDGET");
        dialogs.expect(nameAnswer("Money"));
        // No still renames the topic but leaves the jumps as they were, so A keeps its old target.
        dialogs.expect(question("6 jumps point to 'BUDGET'", 7));
        window->renameTopicCommand();
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        QVERIFY(test::listedTopicNames(window).contains("Money"));
        QCOMPARE(storedText(window, "A"), std::string("[~JUMP Budget]\r\n"));
    }

    void jumpsOfOtherOpenFoldersAreListedAndNotChanged() {
        TFolderWindow* home = opened(sixJumpsFolder());
        // Far's first jump names home.trn and leads to Budget there. Its second names no folder,
        // so it means a topic in other.trn and must not be listed.
        TFolderWindow* other = opened(test::writeFolderWithTexts(
            work, "other.trn", {{"Far", "[~JUMPTRN home.trn::Budget] [~JUMP Budget]\r\n"}}));
        QVERIFY(home && other);
        selectOnly(home, "Budget");
        dialogs.expect(jumpListAnswer("~~JumpTrn Link\t1\thome.trn::Budget\t\n"
                                      "A\t1\t[~JUMP Budget]\t\n"
                                      "B\t1\t[~REF budget]\t\n"
                                      "C\t2\t[~JUMPTRN home.trn::Budget]\t\n"
                                      "D\t1\t[~JUMP x::Budget]\t\n"
                                      "E\t1\t[~JUMP Budget]\t\n"
                                      "Far\t1\t[~JUMPTRN home.trn::Budget]\tother.trn",
                                      -1));
        home->jumpsToTopicCommand();
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());

        dialogs.expect(nameAnswer("Money"));
        // The list showed seven rows, but the question counts six: only jumps in the renamed
        // topic's own folder are offered for change. The message after it names the one left
        // behind, by folder, topic and line.
        dialogs.expect(question("6 jumps point to 'Budget'", 6));
        dialogs.expect(ScriptedAnswer{"INFOMSG", 1, {}, "other.trn: Far, line 1", {}});
        home->renameTopicCommand();
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        QVERIFY(home->isWindowModified()); // its caption shows the change
        QCOMPARE(storedText(other, "Far"),
                 std::string("[~JUMPTRN home.trn::Budget] [~JUMP Budget]\r\n"));
        QVERIFY(!other->document().modified());
    }

    void theCommandHasItsKeyAndItsListIsReadByScreenReaders() {
        TFolderWindow* window = opened(sixJumpsFolder());
        selectOnly(window, "Budget");
        QVERIFY(frame->commandState(foldercmd::jumpsToTopic).enabled);
        dialogs.expect(jumpListAnswer(
            "~~JumpTrn Link\t1\thome.trn::Budget\t\nA\t1\t[~JUMP Budget]\t\nB\t1\t[~REF budget]\t\n"
            "C\t2\t[~JUMPTRN home.trn::Budget]\t\nD\t1\t[~JUMP x::Budget]\t\nE\t1\t[~JUMP "
            "Budget]\t",
            -1));
        // The key goes to the topic list, and the scripted answer is used up only if Ctrl+J really
        // reaches the command.
        QTest::keyClick(&window->topicList(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());

        // The real dialog: its rows reach a screen reader with every column's text.
        registerJumpsToTopicDialog();
        DialogRequest request;
        request.resource = jumpsToTopicResource;
        request.fields[jumpsToTopicList] = "A\t1\t[~JUMP Budget]\t";
        request.fields[jumpsToTopicSummary] = "1 jump leads to \"Budget\":";
        // The dialog gets no parent, so the unique_ptr is its sole owner and deletes it when the
        // test ends.
        std::unique_ptr<QDialog> dialog(findDialogFactory(jumpsToTopicResource)(request, nullptr));
        putDialogFields(dialog.get(), request.fields);
        auto* list = qobject_cast<QTreeWidget*>(findControl(dialog.get(), jumpsToTopicList));
        QVERIFY(list);
        // Qt owns accessible interfaces, so this pointer must not be deleted here.
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
        QVERIFY(view);
        QStringList seen;
        // Each cell is a child of its own, and header cells can be among them, so the checks look
        // for texts and not for an exact list.
        for (int i = 0; i < view->childCount(); ++i)
            seen << view->child(i)->text(QAccessible::Name);
        QVERIFY(seen.contains("A"));
        QVERIFY(seen.contains("[~JUMP Budget]"));
        auto* summary = qobject_cast<QLabel*>(findControl(dialog.get(), jumpsToTopicSummary));
        // The buddy link ties the summary label to the list, so assistive tools can use its text
        // as the list's label.
        QCOMPARE(summary->buddy(), list);
        QCOMPARE(QAccessible::queryAccessibleInterface(summary)->text(QAccessible::Name),
                 QString("1 jump leads to \"Budget\":"));
        // The field carries the rows going in and the chosen row's index coming out. Nothing was
        // clicked, so "0" shows that the first row is chosen from the start.
        QCOMPARE(takeDialogFields(dialog.get())[jumpsToTopicList], std::string("0"));
    }
};

TARN_QTEST_MAIN(JumpsWindowTest)
#include "jumps_window_test.moc"
