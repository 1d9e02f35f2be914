// The desktop across restarts of the frame offscreen: what was open at the orderly close
// comes back at its place, minimized or not, with caret and selection, and the active
// window active; folders with and without their own restore option; ESC between windows;
// Prepare Distributable TRN.
#include "app/frame_desktop.h"
#include "app/logic/program_state_file.h"
#include "app/logic/startup_names.h"
#include "app/organizer_frame.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "editors/editor_control.h"
#include "editors/logic/search_settings.h"
#include "editors/text_view_window.h"
#include "folder/folder_desktop.h"
#include "folder_builder.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "mdi/window_placement.h"
#include "qt_test_main.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>

using namespace tarn;
using namespace tarn::test;

namespace {

// The header word is written for false as well as true, so each folder states its own restore
// option outright. Every topic gets a known text, "text of One" plus a line end for the topic One,
// which the selection check later relies on.
std::string writeFolderWithRestore(const std::string& directory, const std::string& name,
                                   const std::vector<std::string>& topics, bool restore) {
    FolderFileDescription description;
    description.setHeaderWord(headerAt::restoreDesktop, restore ? 1 : 0);
    for (const std::string& topic : topics)
        description.addTopic(topic, "text of " + topic + "\r\n");
    const std::string path = directory + "/" + name;
    writeFile(path, buildFolderFile(description));
    return path;
}

// A null child gives a null subwindow. A caller that goes straight on to geometry() or pos() must
// therefore know that the child exists.
QMdiSubWindow* subOf(TMdiChild* child) {
    return child ? child->subWindow() : nullptr;
}

} // namespace

// Most tests here run the program in rounds inside one process: restarted() builds a frame and
// waits for its start-up, the test arranges or checks windows, and quit() closes the frame so that
// the state goes to disk. References and pointers taken from one frame die in quit() and must be
// looked up again in the next. Tests that need exact window records skip the first round and write
// the state file themselves with writeRestoringState().
class DesktopWindowTest : public QObject, FrameTestFixture {
    Q_OBJECT

    // A frame that reads the program state file first, as the program's start does, with
    // the command line when one is given.
    TOrganizerFrame& restarted(const std::string& commandLine = {}, QSize size = QSize(1000, 800)) {
        // The new frame is constructed before the assignment destroys an old one, so quit() has to
        // run first if two frames are not to exist side by side.
        frame = std::make_unique<TOrganizerFrame>();
        if (!commandLine.empty())
            frame->setCommandLine(commandLine);
        frame->loadProgramState();
        // The size is set after the state is read and before the frame is shown. The restore,
        // finished once startupComplete() is true, then works against the size the test asked for.
        frame->resize(size);
        frame->show();
        // qWaitFor runs the event loop while it waits, which start-up needs in order to go on.
        // QVERIFY cannot be used here because it returns without a value, so a start-up that does
        // not finish ends the run through qFatal.
        if (!QTest::qWaitFor([this] { return frame->startupComplete(); }))
            qFatal("the frame's start-up did not complete");
        QTest::qWait(20);
        return *frame;
    }
    // The orderly close, as Exit does it.
    void quit() {
        frame->close();
        // A failed QVERIFY returns from quit() only. The calling test goes on with the failure
        // recorded and the frame still there.
        QVERIFY(frame->orderlyCloseCompleted());
        // The global options are reset only after the close has written them; resetting them
        // earlier would save the defaults in place of what the test had set.
        frame.reset();
        // The next start must get everything from the state file.
        generalOptions() = GeneralOptions::defaults();
        programSearchSettings() = TSearchSettings{};
    }
    // The path is compared as a plain string, so it must be spelled the way the document stores
    // it. The cast relies on childrenOfKind() having selected folder windows only. The result is
    // null when no folder matches.
    TFolderWindow* folderNamed(const std::string& path) const {
        for (TMdiChild* child : frame->childrenOfKind(folderWindowKind))
            if (static_cast<TFolderWindow*>(child)->document().fileName() == path)
                return static_cast<TFolderWindow*>(child);
        return nullptr;
    }
    // The search covers the editors of one folder, so an equal caption in another folder is not
    // found. The result is null when the topic has no open editor.
    TTopicEditWindow* editorNamed(TFolderWindow* folder, const QString& caption) const {
        for (TTopicEditWindow* editor : TTopicEditWindow::EditorsOfFolder(folder))
            if (editor->caption() == caption)
                return editor;
        return nullptr;
    }
    // A program state file that restores the desktop with these windows.
    static bool writeRestoringState(const std::vector<TDskFile>& windows) {
        TProgramState state;
        state.block.options.restoreDesktop = 1;
        state.windows = windows;
        return writeProgramStateFile(stateFilePath(), state);
    }
    // The desktop record of a window on the file, everything else as a new record has it.
    static TDskFile recordOf(const std::string& path) {
        TDskFile record;
        record.path = path;
        return record;
    }
    // The index counts in the folder's sorted list, not in the order the topics were written: for
    // One, Two, Three, index 1 opens Three. The short wait lets pending events run before the
    // caller sets a geometry. The editor may be null, so callers check it.
    TTopicEditWindow* openEditor(TFolderWindow* folder, int index) {
        TTopicEditWindow* editor = folder->openTopicEditor(index);
        QTest::qWait(1);
        return editor;
    }

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("desktop");
        // Both the state file and its companion for long paths go, so that no test restores
        // windows left by the one before. Removing a file that does not exist is no error.
        std::filesystem::remove(stateFilePath());
        std::filesystem::remove(longPathsFileName(stateFilePath()));
        generalOptions() = GeneralOptions::defaults();
    }
    // Qt Test calls this after a failed test too, so changed global options do not reach the next
    // test.
    void cleanup() {
        finish();
        generalOptions() = GeneralOptions::defaults();
    }

    // Three sessions follow one another: the first arranges the windows, the second must show them
    // again, and the third starts with the program-wide restore switched off. Only beta has its
    // own restore option, which separates the effect of the two settings.
    void quitAndRestartBringsEveryWindowBack() {
        const std::string alpha =
            writeFolderWithRestore(work, "alpha.trn", {"One", "Two", "Three"}, false);
        const std::string beta = writeFolderWithRestore(work, "beta.trn", {"Xray", "Yank"}, true);
        const std::string notes = writeText(work, "notes.txt", "hello world\nsecond line\n");

        TOrganizerFrame& first = restarted();
        // Set once start-up is over, because loading the state comes earlier and may replace the
        // options.
        generalOptions().restoreDesktop = 1;
        QVERIFY(first.openDocument(alpha, {}, 0, false));
        TFolderWindow* a = loadedNewestFolderWindow();
        QVERIFY(a);
        subOf(a)->setGeometry(5, 6, 310, 220);
        // One, Three, Two in the sorted list.
        const QRect places[] = {{40, 250, 300, 200}, {360, 260, 280, 190}, {200, 300, 320, 180}};
        // places[i] belongs to the topic at sorted index i, so 0 is One, 1 is Three and 2 is Two.
        // The checks after the restart use the same pairing.
        for (int i = 0; i < 3; ++i) {
            TTopicEditWindow* editor = openEditor(a, i);
            QVERIFY(editor);
            subOf(editor)->setGeometry(places[i]);
        }
        // This confirms the sort order the pairing depends on before anything is saved, so a wrong
        // order fails here and not as a restore error.
        QCOMPARE(subOf(editorNamed(a, "Three"))->geometry(), places[1]);
        TTopicEditWindow* one = editorNamed(a, "One");
        TTopicEditWindow* three = editorNamed(a, "Three");
        QVERIFY(one && three);
        // Positions 2 to 6 in "text of One" select "xt o". Neither end is at 0, so a caret merely
        // left at the start would not pass.
        one->editor()->setSelection(2, 6);
        // The window is minimized after it got its normal geometry, since both the icon position
        // and the normal rectangle must survive the restart.
        minimizeWindowAt(subOf(three), QPoint(120, 700));
        QVERIFY(first.openDocument(beta, {}, 0, false));
        TFolderWindow* b = loadedNewestFolderWindow();
        QVERIFY(b && b != a);
        subOf(b)->setGeometry(330, 5, 300, 230);
        // Index 1 is Yank. Xray stays closed, so that the restart can show that only topics that
        // were open come back.
        QVERIFY(openEditor(b, 1));
        subOf(editorNamed(b, "Yank"))->setGeometry(600, 400, 250, 150);
        QVERIFY(first.openDocument(notes, {}, 0, false));
        auto* text = static_cast<TTextViewWindow*>(
            first.findChildByTitle(QString::fromStdString(notes), textWindowKind));
        QVERIFY(text);
        subOf(text)->setGeometry(450, 350, 400, 300);
        // Positions 6 to 11 select "world" in the first line.
        text->editor()->setSelection(6, 11);
        first.activateChild(text);
        // The paths are copied out as strings because the list belongs to a frame that quit()
        // destroys.
        const std::vector<std::string> recentBefore = [&] {
            std::vector<std::string> paths;
            for (const TMemoFile& entry : first.recentFiles().entries())
                paths.push_back(entry.path);
            return paths;
        }();
        const QRect frameRect = first.frameGeometry();
        quit();
        QVERIFY(std::filesystem::exists(stateFilePath()));
        // Alpha gets a desktop file as well, although its own restore option is off, because the
        // program-wide desktop is being saved.
        QVERIFY(std::filesystem::exists(folderDesktopName(alpha)));
        QVERIFY(std::filesystem::exists(folderDesktopName(beta)));

        TOrganizerFrame& second = restarted();
        QCOMPARE(generalOptions().restoreDesktop, 1);
        const SavedFrameState& saved = second.savedFrameState();
        QCOMPARE(QRect(saved.x, saved.y, saved.width, saved.height), frameRect);
        QCOMPARE(saved.notMaximized, std::uint16_t(1));
        // The pointers a, b, one, three and text still refer to windows of the destroyed first
        // frame. Each is looked up again before it is used.
        a = folderNamed(alpha);
        b = folderNamed(beta);
        QVERIFY(a && b);
        QCOMPARE(subOf(a)->geometry(), QRect(5, 6, 310, 220));
        QCOMPARE(subOf(b)->geometry(), QRect(330, 5, 300, 230));
        // Index 1 is left out because Three was minimized and its geometry is that of the icon; it
        // is checked separately below.
        for (int i : {0, 2}) {
            TTopicEditWindow* editor = editorNamed(a, i == 0 ? "One" : "Two");
            QVERIFY(editor);
            QCOMPARE(subOf(editor)->geometry(), places[i]);
            QVERIFY(!subOf(editor)->isMinimized());
        }
        three = editorNamed(a, "Three");
        QVERIFY(three);
        QVERIFY(subOf(three)->isMinimized());
        QCOMPARE(subOf(three)->pos(), QPoint(120, 700));
        // While the window is minimized its position is the icon's, so the rectangle it would
        // return to is read through normalWindowRect().
        QCOMPARE(normalWindowRect(subOf(three)), places[1]);
        one = editorNamed(a, "One");
        QCOMPARE(one->editor()->selectionStart(), 2);
        QCOMPARE(one->editor()->selectionEnd(), 6);
        QVERIFY(editorNamed(b, "Yank"));
        QCOMPARE(subOf(editorNamed(b, "Yank"))->geometry(), QRect(600, 400, 250, 150));
        QVERIFY(!editorNamed(b, "Xray"));
        text = static_cast<TTextViewWindow*>(
            second.findChildByTitle(QString::fromStdString(notes), textWindowKind));
        QVERIFY(text);
        QCOMPARE(subOf(text)->geometry(), QRect(450, 350, 400, 300));
        QCOMPARE(text->editor()->selectionStart(), 6);
        QCOMPARE(text->editor()->selectionEnd(), 11);
        // The text window was activated last before the close, so it must be the current one
        // again, whatever order the windows were reopened in.
        QCOMPARE(second.mdiClient()->currentSubWindow(), subOf(text));
        std::vector<std::string> recentAfter;
        for (const TMemoFile& entry : second.recentFiles().entries())
            recentAfter.push_back(entry.path);
        // The folders and the text file are open again, so they left the list; the rest
        // is as it was.
        std::vector<std::string> expected;
        for (const std::string& path : recentBefore)
            if (path != alpha && path != beta)
                expected.push_back(path);
        QCOMPARE(recentAfter, expected);
        // The folder without its own option restored once; its option is off again,
        // the other keeps its own.
        QCOMPARE(a->document().header().restoreDesktop, 0);
        QCOMPARE(b->document().header().restoreDesktop, 1);

        // Without the program-wide desktop: nothing comes back at the next start, and
        // only the folder with its own option reopens its topics.
        generalOptions().restoreDesktop = 0;
        quit();
        TOrganizerFrame& third = restarted();
        QCOMPARE(third.folderWindowCount(), 0);
        QCOMPARE(third.textWindowCount(), 0);
        QVERIFY(third.openDocument(alpha, {}, 0, false));
        QVERIFY(loadedNewestFolderWindow());
        // Alpha is counted before beta is opened, so the zero speaks for alpha alone. The single
        // editor counted at the end is then beta's Yank.
        QCOMPARE(third.topicWindowCount(), 0);
        QVERIFY(third.openDocument(beta, {}, 0, false));
        b = loadedNewestFolderWindow();
        QVERIFY(b);
        QVERIFY(editorNamed(b, "Yank"));
        QCOMPARE(third.topicWindowCount(), 1);
    }

    // All rows are for a client area of 600 by 400. The size is kept in every row; only the
    // position may change.
    void rectInsideClient_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("inside stays") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        // From x 450, 150 of the 300 columns are still inside, and that half is enough to leave
        // the window alone.
        QTest::newRow("half out stays") << QRect(450, 100, 300, 200) << QRect(450, 100, 300, 200);
        // Only 100 of 300 columns are visible, so the window moves left until its right edge fits:
        // 600 - 300 = 300.
        QTest::newRow("mostly right") << QRect(500, 100, 300, 200) << QRect(300, 100, 300, 200);
        QTest::newRow("mostly below") << QRect(50, 350, 300, 200) << QRect(50, 200, 300, 200);
        QTest::newRow("far away") << QRect(1500, 1100, 300, 200) << QRect(300, 200, 300, 200);
        // 180 of 200 rows are visible here, yet the window moves, because a title bar above the
        // client area could not be reached.
        QTest::newRow("title above") << QRect(50, -20, 300, 200) << QRect(50, 0, 300, 200);
        QTest::newRow("left of it") << QRect(-290, 50, 300, 200) << QRect(0, 50, 300, 200);
        // Aligning the right edge would give 600 - 800 = -200. The position stops at 0, so the top
        // left corner stays visible and the rest hangs out.
        QTest::newRow("larger than it") << QRect(900, 50, 800, 500) << QRect(0, 0, 800, 500);
    }
    void rectInsideClient() {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        // The tarn:: prefix is needed: inside the class the bare name would find this test slot
        // and not the function under test.
        QCOMPARE(tarn::rectInsideClient(stored, QSize(600, 400)), placed);
        // A default QSize is -1 by -1 and so invalid. With no usable client area the stored
        // rectangle must come back unchanged.
        QCOMPARE(tarn::rectInsideClient(stored, QSize()), stored);
    }

    // Stored under a large frame, opened under a small one: the folder window, the topic
    // editor and the text window that would lie outside come inside the client area; the
    // one that fits keeps its place.
    void windowsStoredOutsideASmallerFrameOpenInsideIt() {
        const std::string alpha = writeFolderWithRestore(work, "alpha.trn", {"One", "Two"}, false);
        const std::string notes = writeText(work, "notes.txt", "hello\n");
        TOrganizerFrame& first = restarted({}, QSize(1800, 1400));
        generalOptions().restoreDesktop = 1;
        QVERIFY(first.openDocument(alpha, {}, 0, false));
        TFolderWindow* a = loadedNewestFolderWindow();
        QVERIFY(a);
        // The far rectangle ends at 1600 by 1200, inside the first frame but well outside the
        // second one of 640 by 480. The near one ends at 270 by 180 and fits both.
        const QRect far(1300, 1000, 300, 200);
        const QRect near(20, 30, 250, 150);
        subOf(a)->setGeometry(far);
        TTopicEditWindow* editor = openEditor(a, 0);
        QVERIFY(editor);
        subOf(editor)->setGeometry(far.translated(-100, -50));
        QVERIFY(openEditor(a, 1));
        subOf(editorNamed(a, "Two"))->setGeometry(near);
        QVERIFY(first.openDocument(notes, {}, 0, false));
        auto* text = static_cast<TTextViewWindow*>(
            first.findChildByTitle(QString::fromStdString(notes), textWindowKind));
        QVERIFY(text);
        subOf(text)->setGeometry(far.translated(100, 50));
        quit();

        TOrganizerFrame& second = restarted({}, QSize(640, 480));
        // Subwindow geometry is relative to the viewport of the MDI area, so its rectangle is the
        // one to compare with.
        const QRect client = second.mdiClient()->viewport()->rect();
        a = folderNamed(alpha);
        QVERIFY(a);
        text = static_cast<TTextViewWindow*>(
            second.findChildByTitle(QString::fromStdString(notes), textWindowKind));
        QVERIFY(text);
        const std::pair<const char*, TMdiChild*> moved[] = {
            {"folder", a}, {"editor", editorNamed(a, "One")}, {"text", text}};
        for (const auto& [kind, child] : moved) {
            // The child is checked before subOf() is dereferenced, and the kind names the window
            // in the failure message.
            QVERIFY2(child, kind);
            const QRect placed = subOf(child)->geometry();
            QVERIFY2(client.contains(placed), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                             .arg(kind)
                                                             .arg(placed.x())
                                                             .arg(placed.y())
                                                             .arg(placed.width())
                                                             .arg(placed.height())));
            // Being brought inside may move a window but not shrink it.
            QCOMPARE(placed.size(), far.size());
        }
        QVERIFY(editorNamed(a, "Two"));
        QCOMPARE(subOf(editorNamed(a, "Two"))->geometry(), near);
    }

    void aCommandLineStartAsksBeforeRestoring_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("textWindows");
        QTest::newRow("yes restores") << answerYes << 1;
        QTest::newRow("no skips") << answerNo << 0;
    }
    void aCommandLineStartAsksBeforeRestoring() {
        QFETCH(int, answer);
        QFETCH(int, textWindows);
        const std::string named = writeFolder(work, "named.trn", {"N"});
        const std::string other = writeText(work, "other.txt", "o\n");
        // The file named on the command line is among the records too, so a restore must not open
        // it a second time. The folder count is 1 for either answer.
        QVERIFY(writeRestoringState({recordOf(named), recordOf(other)}));
        ScriptedAnswer question;
        question.bodyContains = "restore the desktop image from last session";
        question.endCode = answer;
        // The answer has to be in place before restarted(), because the question comes up during
        // the start-up that restarted() waits for.
        dialogs.expect(question);
        TOrganizerFrame& f = restarted(named);
        QCOMPARE(f.folderWindowCount(), 1);
        QCOMPARE(f.textWindowCount(), textWindows);
    }

    // When the only record is the file already named on the command line, a restore would add
    // nothing to ask about. No answer is scripted, and the folder must open exactly once.
    void theOnlyRecordOfTheNamedFileAsksNothing() {
        const std::string named = writeFolder(work, "named.trn", {"N"});
        QVERIFY(writeRestoringState({recordOf(named)}));
        QCOMPARE(restarted(named).folderWindowCount(), 1);
    }

    // If the folder is saved, its desktop travels in the folder file and no separate file appears.
    // If saving is refused, the folder file stays as it was and the desktop goes into a file
    // beside it.
    void closingAChangedFolderSavesItsDesktopInTheFileOrBesideIt_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("desktopFile");
        QTest::newRow("saved") << answerYes << false;
        QTest::newRow("not saved") << answerNo << true;
    }
    void closingAChangedFolderSavesItsDesktopInTheFileOrBesideIt() {
        QFETCH(int, answer);
        QFETCH(bool, desktopFile);
        const std::string path = writeFolderWithRestore(work, "changed.trn", {"C"}, true);
        TOrganizerFrame& f = restarted();
        QVERIFY(f.openDocument(path, {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder && openEditor(folder, 0));
        // Marking the document modified is enough to bring up the question on closing; no text has
        // to be edited.
        folder->document().setModified();
        ScriptedAnswer question;
        question.bodyContains = "has changed";
        question.endCode = answer;
        dialogs.expect(question);
        folder->runCommand(foldercmd::close);
        QCOMPARE(std::filesystem::exists(folderDesktopName(path)), desktopFile);
        TFolderDesktop desktop;
        if (desktopFile) {
            QCOMPARE(readFolderDesktopFile(folderDesktopName(path), desktop),
                     DesktopFileStatus::read);
            QCOMPARE(desktop.entries.size(), std::size_t(1));
            // The flags are a bit set, so only the bit for the open editor is tested. The one
            // entry belongs to C, the folder's only topic.
            QVERIFY(desktop.entries[0].record.stateFlags & TTopicRecord::editorWasOpen);
        }
    }

    void escapeStopsTheRestoreBetweenWindows() {
        const std::string one = writeText(work, "one.txt", "1\n");
        const std::string two = writeText(work, "two.txt", "2\n");
        std::vector<TDskFile> windows;
        for (const std::string& path : {one, two}) {
            TDskFile record = recordOf(path);
            record.x = 10;
            record.y = 10;
            record.width = 200;
            record.height = 100;
            windows.push_back(record);
        }
        QVERIFY(writeRestoringState(windows));
        // The frame is built by hand here because restarted() would show it and finish the
        // start-up before the signal could be connected.
        frame = std::make_unique<TOrganizerFrame>();
        frame->loadProgramState();
        // The user presses ESC once the first window is there.
        connect(frame->mdiClient(), &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* window) {
            // Qt also emits this signal with a null window when none is active any more, which
            // must not count as the first window being there.
            if (window)
                cancelRequested = true;
        });
        frame->resize(800, 600);
        frame->show();
        QVERIFY(QTest::qWaitFor([this] { return frame->startupComplete(); }));
        // Activations after this point, such as those while the windows close, must not raise the
        // cancel request again.
        frame->mdiClient()->disconnect(this);
        QCOMPARE(frame->textWindowCount(), 1);
        // The window left is that of the first record, which shows that a window already opened is
        // kept and the restore stops before the next.
        QVERIFY(frame->findChildByTitle(QString::fromStdString(one), textWindowKind));
    }

    void recordsOfMissingFilesAreSkipped() {
        const std::string kept = writeText(work, "kept.txt", "k\n");
        TDskFile there = recordOf(kept);
        there.minimized = 1;
        there.iconX = 30;
        there.iconY = 400;
        there.active = 1;
        // The record of the missing file comes first, so the restore has to go on past it to reach
        // the one that exists.
        QVERIFY(writeRestoringState({recordOf(work + "/gone.txt"), there}));
        TOrganizerFrame& f = restarted();
        QCOMPARE(f.textWindowCount(), 1);
        QMdiSubWindow* window =
            subOf(f.findChildByTitle(QString::fromStdString(kept), textWindowKind));
        QVERIFY(window);
        QVERIFY(window->isMinimized());
        QCOMPARE(window->pos(), QPoint(30, 400));
        // A minimized window that was active is made the active child as it is.
        QCOMPARE(f.mdiClient()->currentSubWindow(), window);
    }

    void prepareDistributableCarriesTheDesktopInTheFile() {
        const std::string path = writeFolderWithRestore(work, "dist.trn", {"P", "Q"}, true);
        TOrganizerFrame& f = restarted();
        QVERIFY(f.openDocument(path, {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        QVERIFY(openEditor(folder, 1));
        subOf(editorNamed(folder, "Q"))->setGeometry(70, 80, 300, 200);
        ScriptedAnswer yes;
        yes.endCode = answerYes;
        dialogs.expect(yes);
        folder->runCommand(foldercmd::distributable);
        QCOMPARE(f.topicWindowCount(), 0);
        // With no desktop file beside the folder, the place checked at the end can only come from
        // the folder file.
        QVERIFY(!std::filesystem::exists(folderDesktopName(path)));
        // The saved folder file itself reopens the topic where it was.
        folder->shutDown();
        // The wait lets the closing finish before the same path is opened again. The old folder
        // pointer is not used after this and is replaced by a new lookup.
        QTest::qWait(1);
        QVERIFY(f.openDocument(path, {}, 0, false));
        folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        TTopicEditWindow* q = editorNamed(folder, "Q");
        QVERIFY(q);
        QCOMPARE(subOf(q)->geometry(), QRect(70, 80, 300, 200));
    }
};

TARN_QTEST_MAIN(DesktopWindowTest)
#include "desktop_window_test.moc"
