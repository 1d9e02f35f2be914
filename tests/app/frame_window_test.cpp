// The frame with real children offscreen: menus and keys switched by the active child,
// the Window commands, opening folders and text files from dialogs, the command line,
// DDE and the recent files, F1 help on menu items, and the file dialog's rules.
#include "app/dde_command.h"
#include "app/help_viewer.h"
#include "app/menu_help.h"
#include "app/organizer_frame.h"
#include "app/recent_files.h"
#include "app/shell_association.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/text_view_window.h"
#include "folder_builder.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "mdi/frame_services.h"
#include "platform/directories.h"
#include "platform/file_dialog_request.h"
#include "platform/file_dialog_rules.h"
#include "platform/registration_store.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/qt_dialog_service.h"
#include "resources/command_table.h"
#include "resources/menu_resources.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <memory>

using namespace tarn;
using tarn::test::writeFolder;
using tarn::test::writeText;

namespace {

// The dialog's answer as if the user had picked this file; the result code is left at the default
// of ScriptedAnswer.
ScriptedAnswer openFileAnswer(const std::string& path) {
    ScriptedAnswer answer;
    answer.resource = filedialog::openResource;
    answer.fields[filedialog::nameField] = path;
    return answer;
}

// The texts keep the "&" of their access keys, so expected titles are written as "&File".
QStringList menuTitles(QMainWindow& frame) {
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions())
        titles << action->text();
    return titles;
}

// Counts the NTWORK directories under the root. Comparing the count before and after a command
// shows whether the command made another one.
int workingDirectories(const std::string& root) {
    return int(QDir(QString::fromStdString(root))
                   .entryList({QStringLiteral("NTWORK*")}, QDir::Dirs)
                   .size());
}

// Every command item of a menu and its popups.
void collectCommands(const std::vector<MenuItemResource>& items, std::vector<int>& ids) {
    // Goes depth first, so a popup's commands stand in the list where the popup stands in the
    // menu. Items of other types are passed over.
    for (const MenuItemResource& item : items) {
        if (item.type == MenuItemResource::Type::popup)
            collectCommands(item.items, ids);
        else if (item.type == MenuItemResource::Type::command)
            ids.push_back(item.id);
    }
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every one
// gets its own script, scratch directory and frame. An expected dialog is queued before the
// command that shows it, because the dialog is answered while that command runs. Settings and
// environment variables outlast a test, so a test that changes them puts them back. QObject stays
// the first base, as moc requires.
class FrameWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() { prepare("frame"); }
    void cleanup() { finish(); }

    void commandTableAndMenusAgree() {
        // Every item of every menu names a command of the table.
        for (const char* name : {"FrameMenu", "TextViewMenu", "OrgdirMenu", "OrgeditMenu"}) {
            const MenuResource* menu = findMenuResource(name);
            QVERIFY(menu);
            std::vector<int> ids;
            collectCommands(menu->popups, ids);
            for (int id : ids)
                QVERIFY2(findCommand(id) && !findCommand(id)->menuText.empty(),
                         qPrintable(QString("%1 in %2").arg(id).arg(name)));
        }
        // The pointers themselves are compared: both spellings must find the same resource, so the
        // lookup ignores case.
        QCOMPARE(findMenuResource("FRAMEMENU"), findMenuResource("FrameMenu"));
        QCOMPARE(findMenuResource("ORGDIRMENU")->number, 3);
        // The folder windows keep the frame's table; the topic windows have their own.
        QVERIFY(!findAcceleratorResource("OrgdirMenu"));
        QCOMPARE(findAcceleratorResource("ORGEDITMENU")->number, 2);
        QCOMPARE(findAcceleratorResource("framemenu")->number, 1);
    }

    // Where the file dialogs start: the active document's directory, else the directory
    // last used (kept in the settings file), else the documents directory, else HOME;
    // never the settings directory, where the introduction folder lives.
    void fileDialogsStartInASensibleDirectory() {
        const std::string home = QDir::homePath().toStdString();
        const std::string documents = home + "/Documents";
        // The documents directory and the remembered one are both cleared, so the first dialog
        // below has to fall through to HOME.
        std::filesystem::remove_all(documents);
        removeSetting(sectionInit, keyLastDialogDirectory);
        TOrganizerFrame& f = started();
        // Returns the directory the next file dialog would start in. The dialog is answered with
        // 2, Cancel, so nothing is chosen and the remembered directory stays as it was. When no
        // dialog came, the text in parentheses equals no directory, and the failed comparison
        // shows the script's report.
        auto startOfNextDialog = [&](int command, const char* resource) {
            dialogs.expect(resource, 2);
            f.dispatchCommand(command);
            if (!dialogs.satisfied())
                return std::string("(no dialog: ") + dialogs.report() + ")";
            const DialogRequest& request = dialogs.requests().back();
            auto start = request.fields.find(filedialog::directoryField);
            return start == request.fields.end() ? std::string() : start->second;
        };

        // The introduction folder, in the settings directory, is active: not there.
        const std::string introduction =
            writeFolder(settingsDirectory(), "TARNINTR.TRN", {"Welcome"});
        QVERIFY(f.openDocument(introduction, {}, 0, false));
        QVERIFY(loadedNewestFolderWindow());
        QCOMPARE(startOfNextDialog(framecmd::openFolder, filedialog::openResource), home);
        // A new user's first save: the documents directory once there is one.
        std::filesystem::create_directory(documents);
        // An untitled folder has no directory of its own and nothing is remembered yet, so the
        // documents directory made just above is next in line.
        f.dispatchCommand(framecmd::newFolder);
        QVERIFY(loadedNewestFolderWindow());
        QCOMPARE(startOfNextDialog(foldercmd::saveAs, filedialog::saveResource), documents);

        // A chosen file's directory is remembered, in the settings file too.
        const std::string elsewhere = work + "/elsewhere";
        std::filesystem::create_directory(elsewhere);
        const std::string notes = writeText(elsewhere, "notes.txt", "hello\n");
        dialogs.expect(openFileAnswer(notes));
        f.dispatchCommand(framecmd::openTextFile);
        QVERIFY(dialogs.satisfied());
        QVERIFY(f.textWindowCount() == 1);
        QCOMPARE(settingsFile().readString(sectionInit, keyLastDialogDirectory, "", 4095),
                 elsewhere);
        // The text window is active: its directory.
        QCOMPARE(startOfNextDialog(framecmd::openFolder, filedialog::openResource), elsewhere);
        // A folder elsewhere is active: its directory, and for its topic editor too.
        const std::string other = work + "/other";
        std::filesystem::create_directory(other);
        QVERIFY(f.openDocument(writeFolder(other, "work.trn", {"Task"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        // The remembered directory is still "elsewhere", so "other" can only have come from the
        // active folder.
        QCOMPARE(startOfNextDialog(framecmd::openTextFile, filedialog::openResource), other);
        QVERIFY(folder->openTopicEditor(0));
        // currentEditor() looks at the active child, so this waits until the topic's editor is in
        // front.
        QTRY_VERIFY(currentEditor());
        QCOMPARE(startOfNextDialog(framecmd::openFolder, filedialog::openResource), other);
        // The introduction again: the directory last used (nothing was chosen since).
        QVERIFY(f.activateChildByTitle(QString::fromStdString(introduction), folderWindowKind) ||
                f.openDocument(introduction, {}, 0, false));
        // "other" was opened through openDocument(), not picked in a dialog, so it did not replace
        // the remembered "elsewhere".
        QCOMPARE(startOfNextDialog(framecmd::openFolder, filedialog::openResource), elsewhere);
        // A remembered directory that is gone, or in the settings directory, is passed over.
        std::filesystem::remove_all(elsewhere);
        QCOMPARE(startOfNextDialog(framecmd::openFolder, filedialog::openResource), documents);
        // This directory exists, unlike the one removed above, so it is passed over for being the
        // settings directory.
        settingsFile().write(sectionInit, keyLastDialogDirectory, settingsDirectory());
        QCOMPARE(startOfNextDialog(framecmd::openFolder, filedialog::openResource), documents);
        // Removed again so that later tests do not find a documents directory.
        std::filesystem::remove_all(documents);
    }

    void menusAndKeysFollowTheActiveChild() {
        TOrganizerFrame& f = started();
        // -1 is the kind when no child is active; the frame's own menu and keys are then in force.
        QCOMPARE(f.currentKind(), -1);
        QCOMPARE(f.currentAccelerators(), std::string_view("FrameMenu"));
        QCOMPARE(menuTitles(f), (QStringList{"&File", "&Options", "&Window", "&Help"}));

        f.dispatchCommand(framecmd::newTextFile);
        QCOMPARE(f.textWindowCount(), 1);
        QCOMPARE(f.currentKind(), int(textWindowKind));
        QCOMPARE(f.currentAccelerators(), std::string_view("TextViewMenu"));
        QVERIFY(menuTitles(f).contains("&Edit"));
        auto* text = static_cast<TTextViewWindow*>(f.currentChild());
        QCOMPARE(text->windowTitle(), QString("(Untitled Text File)"));
        // The text window's keys: Ctrl+S saves it, which asks for a name.
        dialogs.expect(filedialog::saveResource, 2);
        text->editor()->insertPlainText("changed");
        QTest::keyClick(text->editor(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(dialogs.satisfied());

        // A folder window shows its own menu and keeps the frame's keys.
        f.dispatchCommand(framecmd::newFolder);
        // A folder window loads after the command has returned, so both its existence and its
        // loaded state are polled.
        QTRY_VERIFY(folderWindow() && folderWindow()->loaded());
        QCOMPARE(folderWindow()->windowTitle(), QString("Untitled"));
        QCOMPARE(f.currentKind(), int(folderWindowKind));
        QCOMPARE(menuTitles(f), (QStringList{"&File", "&Edit", "&Search", "&Jump", "&Options",
                                             "&Window", "&Help"}));
        QCOMPARE(f.currentAccelerators(), std::string_view("FrameMenu"));
        // Its keys work: Ctrl+N opens another folder window.
        QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(f.folderWindowCount(), 2);

        // Ctrl+F4 closes the active child alone.
        QTest::keyClick(&f, Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(f.folderWindowCount(), 1);
        QCOMPARE(f.textWindowCount(), 1);

        // Back to the text window, then everything closed: the frame's menu returns.
        f.activateChild(text);
        QCOMPARE(f.currentKind(), int(textWindowKind));
        dialogs.expect("YESNOMSG", 7); // "Untitled file has changed. Save?" No
        QVERIFY(f.closeChildren());
        // The count is polled because the subwindows may leave the area a little after
        // closeChildren() returns.
        QTRY_COMPARE(f.mdiClient()->subWindowList().size(), 0);
        QCOMPARE(f.currentKind(), -1);
        QCOMPARE(f.currentAccelerators(), std::string_view("FrameMenu"));
    }

    void menuItemsNameTheKeysOfTheTableInForce() {
        TOrganizerFrame& f = started();
        // An action's text is its label, then a tab and the key's name when the key table in force
        // has a key for it. A command without a key has no tab.
        auto shown = [&f](int id) { return f.commandAction(id)->text(); };
        QCOMPARE(shown(101), QString("&New TarnFolder\tCtrl+N"));
        QCOMPARE(shown(24340), QString("E&xit TarnFolders")); // no key

        f.dispatchCommand(framecmd::newFolder);
        QTRY_VERIFY(folderWindow() && folderWindow()->loaded());
        // The folder window keeps the frame's keys, and its own texts.
        QCOMPARE(shown(103), QString("&Save TarnFolder\tCtrl+S"));
        QCOMPARE(shown(109), QString("&Delete Selected Topics\tDel"));
        QCOMPARE(shown(24328), QString("Find &Next\tF3"));
        QCOMPARE(shown(151), QString("Select Topics &Containing Text...\tF8"));
        QCOMPARE(shown(24321), QString("&Copy Topic Contents\tCtrl+C"));

        // A text window names its own table's keys; the edit control's four come first.
        f.dispatchCommand(framecmd::newTextFile);
        QCOMPARE(f.currentAccelerators(), std::string_view("TextViewMenu"));
        QCOMPARE(shown(24320), QString("Cu&t\tCtrl+X"));
        // The same command read "&Copy Topic Contents" while the folder window was active:
        // switching the child rewrites the label as well as the key.
        QCOMPARE(shown(24321), QString("&Copy\tCtrl+C"));
        QCOMPARE(shown(24325), QString("&Undo\tCtrl+Z"));
        QCOMPARE(shown(24333), QString("&Save\tCtrl+S"));
        QVERIFY(!shown(109).contains(u'\t')); // the frame's Del is not in force here
    }

    void menuStateAndWindowList() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newTextFile);
        QMenu* edit = f.installedMenu().at(1);
        // The states are brought up to date when a popup is about to open. Emitting the signal by
        // hand does that without showing the menu.
        emit edit->aboutToShow();
        QVERIFY(!f.commandAction(24320)->isEnabled()); // Cut: no selection
        QVERIFY(f.commandAction(134)->isEnabled());    // Insert Date
        emit f.installedMenu().at(2)->aboutToShow();
        QVERIFY(!f.commandAction(180)->isEnabled()); // spelling: always grayed
        QMenu* window = f.installedWindowPopup();
        QVERIFY(window);
        // The list of open windows is filled in by the same signal, so the actions are read after
        // it.
        emit window->aboutToShow();
        QStringList listed;
        // Gathers every entry that starts with "&1" instead of stopping at the first, so a window
        // listed twice would fail the comparison.
        for (QAction* action : window->actions())
            if (action->text().startsWith("&1"))
                listed << action->text();
        QCOMPARE(listed, QStringList{"&1 (Untitled Text File)"});
        // Long date format and keep on top are checked by their state.
        f.dispatchCommand(framecmd::longDateFormat);
        emit edit->aboutToShow();
        QVERIFY(f.commandAction(141)->isChecked());
        // Switches the format back, so that the tests that follow find it unchanged.
        f.dispatchCommand(framecmd::longDateFormat);
    }

    // Nine windows are listed; the others are reached through the list of them all.
    void windowListOffersTheRestThroughMoreWindows() {
        TOrganizerFrame& f = started();
        for (int i = 0; i < 10; ++i)
            f.dispatchCommand(framecmd::newTextFile);
        // Creation order fixes the indexes: windows[0] is the first text window made and
        // windows[9] the tenth, whichever is active.
        const auto windows = f.mdiClient()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows.size(), 10);
        // Brings the first window forward. The tenth, made last, would otherwise be current
        // already, and the final check would hold without the dialog doing anything.
        f.activateChild(mdiChildOf(windows[0]));
        QMenu* window = f.installedWindowPopup();
        emit window->aboutToShow();
        QAction* more = nullptr;
        int numbered = 0;
        for (QAction* action : window->actions()) {
            if (action->text() == "&More Windows...")
                more = action;
            else if (action->text().size() > 1 && action->text()[1].isDigit())
                ++numbered;
        }
        QCOMPARE(numbered, 9);
        QVERIFY(more);
        // The list's answer counts from zero, so "9" picks the tenth window, the one the menu has
        // no room for.
        dialogs.expect("MOREWINDOWS", 1, {{100, "9"}});
        more->trigger();
        QVERIFY(dialogs.satisfied());
        QCOMPARE(f.mdiClient()->currentSubWindow(), windows[9]);
    }

    void newChildOpensMaximizedWhenTheActiveOneIs() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newTextFile);
        f.mdiClient()->currentSubWindow()->showMaximized();
        f.dispatchCommand(framecmd::newTextFile);
        QVERIFY(f.mdiClient()->currentSubWindow()->isMaximized());
        // Back to normal size first, because the checks below compare the windows' own positions
        // and widths.
        f.mdiClient()->currentSubWindow()->showNormal();
        f.dispatchCommand(framecmd::tileHorizontal);
        const auto windows = f.mdiClient()->subWindowList();
        QCOMPARE(windows.size(), 2);
        // Tiled horizontally, the windows lie one above the other: equal widths and different y.
        // After the plain tile command they must differ in x.
        QCOMPARE(windows[0]->width(), windows[1]->width());
        QVERIFY(windows[0]->y() != windows[1]->y());
        f.dispatchCommand(framecmd::tile);
        QVERIFY(windows[0]->x() != windows[1]->x());
    }

    void closeAllOfKindIsAllOrNone() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newTextFile);
        f.dispatchCommand(framecmd::newTextFile);
        // The current child is the window made last, so one of the two is changed and the other is
        // not.
        static_cast<TTextViewWindow*>(f.currentChild())->editor()->insertPlainText("x");
        // Cancel on the changed window must also keep the unchanged one, so neither may be closed
        // before the question is answered.
        dialogs.expect("YESNOMSG", 2); // Cancel
        QVERIFY(!f.closeAllOfKind(textWindowKind));
        QCOMPARE(f.textWindowCount(), 2);
        // 7 is No: the change is dropped and both windows go.
        dialogs.expect("YESNOMSG", 7);
        QVERIFY(f.closeAllOfKind(textWindowKind));
        QCOMPARE(f.textWindowCount(), 0);
    }

    void windowLimit() {
        TOrganizerFrame& f = started();
        for (int i = 0; i < 49; ++i)
            f.dispatchCommand(framecmd::newTextFile);
        QCOMPARE(f.textWindowCount(), 49);
        // With 49 windows open there is room for one more. The next command makes the fiftieth,
        // and from then on each attempt is refused.
        QVERIFY(f.windowLimitAllows());
        f.dispatchCommand(framecmd::newTextFile);
        QCOMPARE(f.textWindowCount(), 50);
        // One message for each of the four commands below. The two open commands must be refused
        // before their file dialogs, since a file dialog would not be in the script and would fail
        // the test.
        for (int refused = 0; refused < 4; ++refused)
            dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, "Too many windows", {}});
        f.dispatchCommand(framecmd::newTextFile);
        f.dispatchCommand(framecmd::newFolder);
        f.dispatchCommand(framecmd::openFolder);
        f.dispatchCommand(framecmd::openTextFile);
        QCOMPARE(f.textWindowCount() + f.folderWindowCount(), 50);
        // The flag lifts the limit at once, with the 50 windows still open. It lives in the
        // settings, so it is removed again for the tests that follow.
        writeFlag(sectionRareUsageFlags, keyNoLimitOpenWins, true);
        QVERIFY(f.windowLimitAllows());
        removeSetting(sectionRareUsageFlags, keyNoLimitOpenWins);
    }

    void openFolderThroughItsDialog() {
        TOrganizerFrame& f = started();
        const std::string path = writeFolder(work, "notes.trn", {"Alpha", "Beta"});
        ScriptedAnswer answer = openFileAnswer(path);
        // Looks at the request itself, not just at which dialog came. The flags are compared as
        // one decimal number, so an extra flag fails as well as a missing one; at() throws if a
        // field is absent.
        answer.matches = [](const DialogRequest& request) {
            const unsigned flags =
                filedialog::fileMustExist | filedialog::hideReadOnly | filedialog::enableHook;
            return request.title == "Open a TarnFolder File" &&
                   request.fields.at(filedialog::nameField) == "*.TRN" &&
                   request.fields.at(filedialog::defaultExtensionField) == "trn" &&
                   request.fields.at(filedialog::requiredExtensionField) == ".TRN" &&
                   request.fields.at(filedialog::flagsField) == std::to_string(flags);
        };
        dialogs.expect(answer);
        f.dispatchCommand(framecmd::openFolder);
        QTRY_VERIFY(folderWindow() && folderWindow()->loaded());
        QCOMPARE(folderWindow()->windowTitle(), QString::fromStdString(path));
        QCOMPARE(test::listedTopicNames(folderWindow()), (QStringList{"Alpha", "Beta"}));
        // Counted once the folder has loaded, so that its own working directory is included before
        // the same file is opened again.
        const int directories = workingDirectories(f.tempRoot());

        // The same folder again: its window comes forward, and nothing new is made.
        f.dispatchCommand(framecmd::newTextFile);
        dialogs.expect(openFileAnswer(path));
        f.dispatchCommand(framecmd::openFolder);
        QCOMPARE(f.folderWindowCount(), 1);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(f.currentChild(), static_cast<TMdiChild*>(folderWindow()));
        QCOMPARE(workingDirectories(f.tempRoot()), directories);

        // A name that is no folder file is not taken.
        dialogs.expect(openFileAnswer(writeText(work, "a.txt", "x")));
        f.dispatchCommand(framecmd::openFolder);
        QCOMPARE(f.folderWindowCount(), 1);
    }

    void openTextFileTwiceActivatesItsWindow() {
        TOrganizerFrame& f = started();
        const std::string path = writeText(work, "notes.txt", "one\ntwo\nthree\n");
        dialogs.expect(openFileAnswer(path));
        f.dispatchCommand(framecmd::openTextFile);
        QCOMPARE(f.textWindowCount(), 1);
        QCOMPARE(textFilePattern(), std::string("*.TXT"));
        auto* text = static_cast<TTextViewWindow*>(f.currentChild());
        QCOMPARE(text->windowTitle(), QString::fromStdString(path));
        // A second window takes the front, so that opening the file again has something to switch
        // back from.
        f.dispatchCommand(framecmd::newTextFile);
        // Opened again with a caret pending: the same window, the caret moved there.
        caretPositionToApply = 5;
        QVERIFY(f.openDocument(path, {}, 0, false));
        QCOMPARE(f.textWindowCount(), 2);
        QCOMPARE(f.currentChild(), static_cast<TMdiChild*>(text));
        QCOMPARE(text->editor()->selectionStart(), 5);
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
        // OPENTXTWIN with a quoted text searches for it.
        QVERIFY(f.openDocument(path, "OPENTXTWIN\"three\"", 0, true));
        QTRY_COMPARE(text->editor()->selectedPlainText(), QString("three"));
    }

    void openJumpTargetsAndErrors_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Invalid JUMPTRN statement!";
        QTest::newRow("260 characters") << QString(260, 'a') << "Invalid JUMPTRN statement!";
        // The part before "::" names the file and the part after it the topic. The expected
        // message is a piece of the box's body, not the whole of it.
        QTest::newRow("missing file") << "nothere.trn::Alpha"
                                      << "Jump not successful! File does";
    }
    void openJumpTargetsAndErrors() {
        QFETCH(QString, target);
        QFETCH(QString, message);
        TOrganizerFrame& f = started();
        dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, message.toStdString(), {}});
        // No base.trn is written: the base path merely gives the directory in which a relative
        // target is looked for.
        QVERIFY(!f.openJumpTarget(target.toStdString(), work + "/base.trn"));
    }

    void relativeJumpTargetOpensBesideTheBaseFile() {
        TOrganizerFrame& f = started();
        writeFolder(work, "other.trn", {"One", "Two"});
        QVERIFY(f.openJumpTarget("other.trn::Two", work + "/base.trn"));
        QTRY_VERIFY(folderWindow() && folderWindow()->loaded());
        // Items count from zero, so 1 is "Two", the topic named after "::".
        QCOMPARE(folderWindow()->topicList().firstSelected(), 1);
        // The topic opens in its editor.
        QCOMPARE(f.topicWindowCount(), 1);
        QCOMPARE(f.currentChild()->childWidget()->windowTitle(), QString("Two"));
    }

    void commandLineOpensFolderTopicWithCaret() {
        const std::string path = writeFolder(work, "cmd.trn", {"Alpha", "Beta", "Gamma"});
        // The frame is made by hand instead of with started(), because the command line has to be
        // set before the frame is shown and its start-up runs.
        frame = std::make_unique<TOrganizerFrame>();
        // The form is "::", the caret position in five digits, a blank, the file, "::" and the
        // topic.
        frame->setCommandLine("::00010 " + path + "::Gamma");
        frame->show();
        QTRY_VERIFY(frame->startupComplete());
        QTRY_VERIFY(folderWindow() && folderWindow()->loaded());
        QCOMPARE(folderWindow()->windowTitle(), QString::fromStdString(path));
        QCOMPARE(folderWindow()->topicList().firstSelected(), 2);
        // Gamma's editor took the caret.
        auto* editor = static_cast<TTopicEditWindow*>(frame->currentChild());
        QCOMPARE(editor->windowTitle(), QString("Gamma"));
        // The topic's text is "text of Gamma": its first eight characters are "text of " with the
        // blank, so position 10 lies after "Ga".
        QCOMPARE(editor->editor()->selectionStart(), 10);
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
    }

    void ddeRequestsOpenDocuments() {
        TOrganizerFrame& f = started();
        const std::string folder = writeFolder(work, "dde.trn", {"A"});
        // Written in lower case here and as "OpenFile" further down: the command word is
        // recognized in either case. The reply comes before the folder has loaded, hence the wait
        // below.
        QCOMPARE(f.executeDdeCommand("openfile(\"" + folder + "\")"), CommandReply::acknowledged);
        QTRY_VERIFY(folderWindow() && folderWindow()->loaded());
        const std::string text = writeText(work, "dde.txt", "0123456789abcdef");
        // OPENTXTWIN in the topic's place opens the file as text, and 00012 puts the caret before
        // the "c" of the text.
        QCOMPARE(f.executeDdeCommand("OpnTopic(\"::00012 " + text + "::OPENTXTWIN\")"),
                 CommandReply::acknowledged);
        auto* window = static_cast<TTextViewWindow*>(f.currentChild());
        QCOMPARE(window->windowTitle(), QString::fromStdString(text));
        QCOMPARE(window->editor()->selectionStart(), 12);
        // While a long operation runs, the request is answered as busy instead of being carried
        // out. The flag is cleared before the last request, which must be turned down for its word
        // alone.
        longOperationRunning = true;
        QCOMPARE(f.executeDdeCommand("OpenFile(\"" + folder + "\")"), CommandReply::busy);
        longOperationRunning = false;
        QCOMPARE(f.executeDdeCommand("OpenFiles"), CommandReply::notProcessed);
    }

    void ddeCommandsAreTakenApart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("caret");
        using K = DdeCommand::Kind;
        // The kinds travel as int so that the data table can hold them and QCOMPARE can print
        // them. The -1 in the last column stands for a command without a caret.
        QTest::newRow("NoDdeAction(2)") << "NoDdeAction(2)" << int(K::noAction) << "" << -1;
        QTest::newRow("restoremin") << "restoremin" << int(K::restoreMin) << "" << -1;
        // Letters straight after a known word make it another word: "RestoreMinXYZ" is unknown
        // although it begins with a known one.
        QTest::newRow("RestoreMinXYZ") << "RestoreMinXYZ" << int(K::unknown) << "" << -1;
        QTest::newRow("NoDdeActionNow") << "NoDdeActionNow" << int(K::unknown) << "" << -1;
        QTest::newRow("openfile") << "openfile(\"/a b.trn\")" << int(K::openFile) << "/a b.trn"
                                  << -1;
        // Without the closing quote and parenthesis, the argument is the rest of the text.
        QTest::newRow("no closing") << "OpenFile(\"/a.trn" << int(K::openFile) << "/a.trn" << -1;
        // The prefix "::00123 " is taken off the argument and turned into the caret 123; the
        // leading zeros make no difference.
        QTest::newRow("topic with caret")
            << "OpnTopic(\"::00123 /f.trn::T\")" << int(K::openTopic) << "/f.trn::T" << 123;
        QTest::newRow("topic") << "OpnTopic(\"/f.trn::T\")" << int(K::openTopic) << "/f.trn::T"
                               << -1;
        // An unknown command leaves the argument empty and the caret at -1.
        QTest::newRow("other word") << "Open(\"/f.trn\")" << int(K::unknown) << "" << -1;
    }
    void ddeCommandsAreTakenApart() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, argument);
        QFETCH(int, caret);
        const DdeCommand command = parseDdeCommand(text.toStdString());
        QCOMPARE(int(command.kind), kind);
        QCOMPARE(QString::fromStdString(command.argument), argument);
        QCOMPARE(command.caret, caret);
    }

    void recentFilesList() {
        // New entries go to the front and the list holds 25. After adding f1 to f26 the front is
        // f26, and f1 has dropped off the end, so f2 is last.
        TRecentFiles recent;
        for (int i = 1; i <= 26; ++i)
            recent.add("/f" + std::to_string(i) + ".trn", {});
        QCOMPARE(recent.entries().size(), std::size_t(25));
        QCOMPARE(recent.entries().back().path, std::string("/f2.trn"));
        // f10 is already listed, so it moves to the front with its new title and the count stays
        // at 25.
        recent.add("/f10.trn", "Ten & more");
        QCOMPARE(recent.entries().size(), std::size_t(25));
        QCOMPARE(recent.entries().front().path, std::string("/f10.trn"));
        // The title stands in for the path, and its "&" is doubled so that the menu shows it
        // instead of taking it for an access key. pathFromMenuText() undoes this: it strips the
        // "&1 " and halves the doubled "&".
        QCOMPARE(recent.menuText(0), std::string("&1 Ten && more"));
        QCOMPARE(TRecentFiles::pathFromMenuText("&1 /a&&b.txt"), std::string("/a&b.txt"));
        // The list now starts f10, f26, f25. Removing f26 brings f25 to index 1 and leaves 24
        // entries.
        recent.remove("/f26.trn");
        QCOMPARE(recent.entries()[1].path, std::string("/f25.trn"));
        // f25 is already in the list, so appending it adds nothing and the count stays at 24.
        recent.append("/f25.trn", {});
        QCOMPARE(recent.entries().size(), std::size_t(24));
    }

    void recentFilesInTheFileMenu() {
        TOrganizerFrame& f = started();
        const std::string kept = writeText(work, "kept & sound.txt", "x");
        // Added first, so it ends up second, below the file added after it. It is not written to
        // the disk, which is why opening it fails later.
        f.addRecentFile(work + "/gone.txt", {});
        f.addRecentFile(kept, {});
        QMenu* file = f.installedMenu().front();
        QStringList items;
        // The recent files are told from the menu's other items by the command id kept in the
        // action's data, which must lie above the separator's id and not above the last recent
        // file's.
        for (QAction* action : file->actions())
            if (action->data().toInt() > recentFilesSeparatorId &&
                action->data().toInt() <= lastRecentFileId)
                items << action->text();
        QCOMPARE(items, (QStringList{QString::fromStdString("&1 " + work + "/kept && sound.txt"),
                                     QString::fromStdString("&2 " + work + "/gone.txt")}));
        // An entry that no longer opens leaves the list; the others keep their order.
        dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, "gone.txt", {}});
        // The ids follow the list's order, so the first id plus 1 is the second entry, gone.txt.
        f.dispatchCommand(firstRecentFileId + 1);
        QCOMPARE(f.recentFiles().entries().size(), std::size_t(1));
        f.dispatchCommand(firstRecentFileId);
        QCOMPARE(f.textWindowCount(), 1);
        // Closing the window puts its file back on top of the list.
        QVERIFY(f.closeAllOfKind(textWindowKind));
        QCOMPARE(f.recentFiles().entries().front().path, kept);
    }

    void saveAllWritesEveryTextWindow() {
        TOrganizerFrame& f = started();
        const std::string path = writeText(work, "save.txt", "before");
        QVERIFY(f.openDocument(path, {}, 0, false));
        auto* text = static_cast<TTextViewWindow*>(f.currentChild());
        // Typing over the full selection replaces "before" and leaves the window changed. The file
        // already has a name, so saving needs no dialog.
        text->editor()->selectAll();
        text->editor()->insertPlainText("after");
        f.dispatchCommand(framecmd::saveAll);
        QFile saved(QString::fromStdString(path));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Compared byte for byte: saving must not add a line end.
        QCOMPARE(saved.readAll(), QByteArray("after"));
    }

    void closingAFolderAsksItsQuestion() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newFolder);
        QTRY_VERIFY(folderWindow() && folderWindow()->loaded());
        // Changing the document directly makes the folder unsaved, so closing the frame has to
        // ask.
        QVERIFY(folderWindow()->document().addTopicWithText("New", "text"));
        // Cancel stops the whole close: close() returns false and the folder window stays.
        dialogs.expect("YESNOMSG", 2);
        QVERIFY(!f.close());
        QCOMPARE(f.folderWindowCount(), 1);
        // No drops the change, and this time the frame goes through its full closing.
        dialogs.expect("YESNOMSG", 7);
        QVERIFY(f.close());
        QVERIFY(f.orderlyCloseCompleted());
    }

    void menuHelpContexts_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("context");
        // The usual context is the command's id plus 5000, so 212 gives 5212.
        QTest::newRow("Tile Horizontal") << 212 << "Tile &Horizontal" << -1 << 5212;
        // All recent files share one context, whatever their number and path, and so do the
        // entries of the window list in the next row.
        QTest::newRow("recent file") << 10003 << "&3 /a.txt" << 2 << 375;
        QTest::newRow("window list") << 0 << "&2 notes.txt" << -1 << 376;
        // Some commands have help that depends on the active window. Copy, 24321, gets 6000 added
        // in a text window, giving 30321, and 5000 with no child active, giving 29321.
        QTest::newRow("copy in a text window") << 24321 << "&Copy" << 2 << 30321;
        QTest::newRow("copy in the frame") << 24321 << "&Copy" << -1 << 29321;
        // Save adds 6000 in a topic window, giving 30333, and 7000 in a text window, giving 31333;
        // in the last row Save As adds 7000 for a folder window.
        QTest::newRow("save in a topic window") << 24333 << "&Save" << 1 << 30333;
        QTest::newRow("save in a text window") << 24333 << "&Save" << 2 << 31333;
        QTest::newRow("save in a folder window") << 24334 << "Save &As..." << 0 << 31334;
    }
    void menuHelpContexts() {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, context);
        QCOMPARE(menuHelpContext(id, text.toStdString(), kind), context);
    }

    void everyMenuItemHasAHelpPage() {
        const QString directory = THelpViewer::helpDirectory();
        // These contexts are checked besides the ones worked out from the four menus below. The
        // first two are those shared by the recent files and by the window list.
        std::vector<std::pair<int, int>> contexts = {{375, -1}, {376, -1},  {258, -1},
                                                     {421, -1}, {5237, -1}, {418, -1}};
        for (auto [name, kind] : {std::pair{"FrameMenu", -1}, std::pair{"TextViewMenu", 2},
                                  std::pair{"OrgdirMenu", 0}, std::pair{"OrgeditMenu", 1}}) {
            std::vector<int> ids;
            collectCommands(findMenuResource(name)->popups, ids);
            for (int id : ids)
                contexts.push_back({menuHelpContext(id, "", kind), kind});
        }
        for (auto [context, kind] : contexts) {
            const QString page = THelpViewer::pageOfContext(context);
            // The contents page would mean that the context has no page of its own.
            QVERIFY2(page != THelpViewer::contentsPage(), qPrintable(QString::number(context)));
            // A page reads "file#anchor". The part before "#" is opened as a file; the part after
            // it, when there is one, must appear in that file as an id attribute, or the viewer
            // would have no place to go to.
            QFile file(directory + "/" + page.section('#', 0, 0));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
            const QString anchor = page.section('#', 1);
            if (!anchor.isEmpty())
                QVERIFY2(file.readAll().contains(("id=\"" + anchor + "\"").toUtf8()),
                         qPrintable(page));
        }
    }

    void f1OnAMenuItemOpensItsHelp() {
        TOrganizerFrame& f = started();
        QMenu* window = f.installedWindowPopup();
        // popup() returns at once, where exec() would block, so the test can go on to press keys
        // in the open menu.
        window->popup(QPoint(10, 10));
        QTRY_VERIFY(window->isVisible());
        // F1 asks about the highlighted item, so the item is made active before the key is sent.
        window->setActiveAction(f.commandAction(framecmd::tileHorizontal));
        QTest::keyClick(window, Qt::Key_F1);
        QVERIFY(!window->isVisible());
        THelpViewer* viewer = f.helpViewer();
        QVERIFY(viewer->isVisible());
        // Tile Horizontal is command 212, and 212 + 5000 gives its context.
        QCOMPARE(viewer->currentPage(), THelpViewer::pageOfContext(5212));
        QVERIFY(viewer->browser()->toPlainText().contains("Tile Horizontal"));
        QVERIFY(!viewer->search("tile horizontal").isEmpty());
    }

    void textEditorFontFallsBackStepByStep_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        // The default is Courier New at 10 points, 13 pixels.
        QTest::newRow("none stored") << "" << -20 << false << "Courier New" << 13;
        QTest::newRow("stored") << "Liberation Serif" << -20 << false << "Liberation Serif" << 20;
        // The size falls back on its own: the stored face is kept and takes the default 13 pixels.
        // In the next row the face fails, and both face and size become the default.
        QTest::newRow("size that cannot be made")
            << "Liberation Serif" << -4000 << true << "Liberation Serif" << 13;
        QTest::newRow("face that cannot be made")
            << "Bad\tFace" << -20 << true << "Courier New" << 13;
    }
    void textEditorFontFallsBackStepByStep() {
        QFETCH(QString, face);
        QFETCH(int, height);
        QFETCH(bool, message);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        GeneralOptions& options = generalOptions();
        // A full copy, because the options are shared by the whole program.
        const GeneralOptions kept = options;
        options.editorFont.fill(0);
        // The height goes in as two bytes, the low one first: -20 is stored as EC FF and -4000 as
        // 60 F0. The face's name starts at byte 18, and the zeros filled in above end it.
        options.editorFont[0] = std::uint8_t(height & 0xFF);
        options.editorFont[1] = std::uint8_t((height >> 8) & 0xFF);
        const QByteArray name = face.toLatin1();
        std::copy(name.begin(), name.end(), options.editorFont.begin() + 18);
        // Queued before the frame is made, because the font is created, and the message shown,
        // during start-up.
        if (message)
            dialogs.expect(scriptedAnswer(
                "ERRORMSG", 1, "Error occurred when creating desired font for text file editor."));
        TOrganizerFrame& f = started();
        // Restored as soon as the frame is up, before the checks, so that a failing comparison
        // cannot leave the altered font to later tests. The frame has made its font by then.
        options = kept;
        QCOMPARE(f.textEditorFont().family(), family);
        QCOMPARE(f.textEditorFont().pixelSize(), pixels);
        // New text windows take it.
        f.dispatchCommand(framecmd::newTextFile);
        auto* text = dynamic_cast<PVMDIEditChild*>(f.currentChild());
        QVERIFY(text);
        QCOMPARE(text->editor()->font().family(), family);
    }

    void everyF1OnAMenuItemReusesTheOpenHelpWindow() {
        TOrganizerFrame& f = started();
        QMenu* window = f.installedWindowPopup();
        // The third item repeats the first, so the help window must serve both a change to another
        // page and a return to an earlier one.
        for (int id : {framecmd::tileHorizontal, framecmd::cascade, framecmd::tileHorizontal}) {
            window->popup(QPoint(10, 10));
            QTRY_VERIFY(window->isVisible());
            window->setActiveAction(f.commandAction(id));
            QTest::keyClick(window, Qt::Key_F1);
            QTRY_VERIFY(!window->isVisible());
            // Lets a second viewer, if one were being opened, appear before the count.
            QCoreApplication::processEvents();
            int viewers = 0;
            // Counts visible help windows among all the program's top-level widgets, since
            // f.helpViewer() returns a single one and would not reveal another.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<THelpViewer*>(top) && top->isVisible())
                    ++viewers;
            QCOMPARE(viewers, 1);
            QCOMPARE(f.helpViewer()->currentPage(), THelpViewer::pageOfContext(id + 5000));
        }
    }

    void registrationOfFolderFiles() {
        // The store is a file in the scratch directory, so the test starts with no entries and
        // leaves the user's registration alone.
        TRegistrationStore store(work + "/registration.ini");
        bool changed = false;
        QVERIFY(updateRegistration(store, "/opt/tarn/bin/tarnfolders", &changed));
        QVERIFY(changed);
        // The entries to find after the first update. One key is written in mixed case on purpose:
        // key lookups ignore case.
        const std::pair<const char*, const char*> expected[] = {
            {".trn", "TarnFolders"},
            {"TarnFolders", "TarnFolder Document"},
            {"TarnFolders\\DefaultIcon", "/opt/tarn/bin/tarnfolders,-2"},
            {"TarnFolders\\shell\\open\\command", "/opt/tarn/bin/tarnfolders %1"},
            {"TarnFolders\\shell\\open\\ddeexec", "openFile(\"%1\")"},
            {"TarnFolders\\shell\\open\\ddeexec\\application", "TarnFolders"},
            {"tarnfolders\\SHELL\\open\\ddeexec\\topic", "system"},
            {"TarnFolders\\shell\\open\\ddeexec\\ifexec", "NoDdeAction(2)"},
        };
        // A missing key yields "(missing)", so the failure names the problem instead of reading an
        // empty optional.
        for (const auto& [key, value] : expected)
            QCOMPARE(store.queryValue(key).value_or("(missing)"), std::string(value));
        // Up to date: nothing is written.
        QVERIFY(updateRegistration(store, "/opt/tarn/bin/tarnfolders", &changed));
        QVERIFY(!changed);
        // Another program took the extension, and we moved: with DontGrabTRNExtension the
        // extension stays theirs while our own entries follow the program.
        QVERIFY(store.setValue(".trn", "OtherApp"));
        writeFlag(sectionRareUsageFlags, keyDontGrabTRNExtension, true);
        // Two things differ from the last update: the extension's owner and the program's path.
        // The changed path alone accounts for changed being true, as the extension must stay as it
        // is.
        QVERIFY(updateRegistration(store, "/usr/bin/tarnfolders", &changed));
        QVERIFY(changed);
        QCOMPARE(*store.queryValue(".trn"), std::string("OtherApp"));
        QCOMPARE(*store.queryValue("TarnFolders\\shell\\open\\command"),
                 std::string("/usr/bin/tarnfolders %1"));
        removeSetting(sectionRareUsageFlags, keyDontGrabTRNExtension);
        // Without the flag the extension is taken back.
        QVERIFY(updateRegistration(store, "/usr/bin/tarnfolders", &changed));
        QCOMPARE(*store.queryValue(".trn"), std::string("TarnFolders"));
        // A wrong DDE entry alone makes the entries be written again.
        QVERIFY(store.setValue("TarnFolders\\shell\\open\\ddeexec\\ifexec", "x"));
        QVERIFY(updateRegistration(store, "/usr/bin/tarnfolders", &changed));
        QVERIFY(changed);
    }

    void desktopEntryForFolderFiles() {
        const std::string data = test::makeScratchDirectory("share");
        // The desktop's files go under XDG_DATA_HOME, so pointing it at a scratch directory keeps
        // the test out of the user's own.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data));
        const std::string program = "/opt/my tarn/tarnfolders";
        QVERIFY(installDesktopEntry(program, programDirectory()));
        QFile entry(QString::fromStdString(data + "/applications/tarnfolders.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // The program's path contains a blank and is therefore quoted, while %f stays outside the
        // quotes. The line ends at both sides of the pattern make it match the whole line.
        QVERIFY(text.contains("\nExec=\"/opt/my tarn/tarnfolders\" %f\n"));
        QVERIFY(text.contains("MimeType=application/x-tarnfolders-folder;"));
        QVERIFY(
            QFile::exists(QString::fromStdString(data + "/mime/packages/tarnfolders-folder.xml")));
        // DontGrabTRNExtension leaves only the ".trn" association alone: the program's
        // entry is there, naming no file type, and the type of *.trn files is not defined.
        const std::string other = test::makeScratchDirectory("share");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(other));
        writeFlag(sectionRareUsageFlags, keyDontGrabTRNExtension, true);
        QVERIFY(installDesktopEntry(program, programDirectory()));
        QFile plain(QString::fromStdString(other + "/applications/tarnfolders.desktop"));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QByteArray plainText = plain.readAll();
        QVERIFY(plainText.contains("\nExec=\"/opt/my tarn/tarnfolders\" %f\n"));
        QVERIFY(!plainText.contains("MimeType="));
        QVERIFY(!QFile::exists(
            QString::fromStdString(other + "/mime/packages/tarnfolders-folder.xml")));
        // The flag and the environment variable outlast this test, so both are put back.
        removeSetting(sectionRareUsageFlags, keyDontGrabTRNExtension);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(test::testRoot() + "/share"));
    }

    void desktopExecLines_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "/usr/bin/tarnfolders"
                               << "/usr/bin/tarnfolders %f";
        QTest::newRow("blank") << "/a b/tarnfolders"
                               << "\"/a b/tarnfolders\" %f";
        // The file itself holds two backslashes before the "$". One escapes the "$" inside the
        // quotes, and the desktop entry format's own escaping of string values doubles it.
        QTest::newRow("dollar") << "/a$b/t"
                                << "\"/a\\\\$b/t\" %f";
    }
    void desktopExecLines() {
        QFETCH(QString, program);
        QFETCH(QString, line);
        QCOMPARE(QString::fromStdString(desktopExecLine(program.toStdString())), line);
    }

    void fileDialogRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("refusal");
        using R = filedialog::Refusal;
        // The required extension is compared without regard to case: "b.trn" in the next row
        // satisfies ".TRN", while "a.txt" does not.
        QTest::newRow("txt for a folder") << "a.txt" << 0u << ".TRN" << int(R::wrongExtension);
        QTest::newRow("lower-case trn") << "b.trn" << 0u << ".TRN" << int(R::none);
        QTest::newRow("missing, must exist")
            << "none.trn" << uint(filedialog::fileMustExist) << "" << int(R::fileMissing);
        // The path's directory part, "no", does not exist in the scratch directory.
        QTest::newRow("missing directory")
            << "no/dir.txt" << uint(filedialog::pathMustExist) << "" << int(R::directoryMissing);
        // Not a plain refusal: the file exists, so the caller has to ask whether to replace it.
        QTest::newRow("existing, ask to replace")
            << "a.txt" << uint(filedialog::overwritePrompt) << "" << int(R::replaceQuestion);
    }
    void fileDialogRules() {
        QFETCH(QString, name);
        QFETCH(uint, flags);
        QFETCH(QString, extension);
        QFETCH(int, refusal);
        // Both files are written for every row, since each row gets a fresh scratch directory. The
        // other names in the table are missing because nothing writes them.
        writeText(work, "a.txt", "x");
        writeText(work, "b.trn", "x");
        const std::string path = work + "/" + name.toStdString();
        QCOMPARE(int(filedialog::checkChosenFile(path, flags, extension.toStdString())), refusal);
    }

    void qtFileDialogStaysOpenOnAWrongExtension() {
        TOrganizerFrame& f = started();
        const std::string text = writeText(work, "a.txt", "x");
        DialogRequest request;
        request.resource = filedialog::openResource;
        // The filter lets every file through, so that a file with the wrong extension can be
        // chosen and the extension rule is what stops it.
        request.fields[filedialog::filterField] = "All Files\n*";
        request.fields[filedialog::flagsField] = std::to_string(filedialog::fileMustExist);
        request.fields[filedialog::requiredExtensionField] = ".TRN";
        // This is the real file dialog, made by its registered factory, while its error box still
        // goes to the script. The pointer deletes the dialog before the frame, its parent, is
        // closed.
        std::unique_ptr<QDialog> dialog(findDialogFactory(request.resource)(request, &f));
        auto* files = static_cast<QFileDialog*>(dialog.get());
        files->setDirectory(QString::fromStdString(work));
        files->selectFile(QString::fromStdString(text));
        dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, "extension .TRN", {}});
        // accept() is protected in QFileDialog, so it is called by name through the meta-object,
        // as the Open button would do it.
        QMetaObject::invokeMethod(files, "accept");
        // Refusing the file leaves the dialog's result at its starting value, so the same dialog
        // can be given another file below.
        QCOMPARE(files->result(), int(QDialog::Rejected));
        const std::string folder = writeFolder(work, "b.trn", {});
        files->selectFile(QString::fromStdString(folder));
        QMetaObject::invokeMethod(files, "accept");
        QCOMPARE(files->result(), int(QDialog::Accepted));
    }
};

TARN_QTEST_MAIN(FrameWindowTest)
#include "frame_window_test.moc"
