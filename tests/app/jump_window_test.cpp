// Jumps followed in real windows offscreen, the jump chain with Go Back, and the text file
// editor's own commands. The desktop's opener is replaced by one that records what it is
// given, so nothing leaves the test.
#include "app/organizer_frame.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/logic/text_positions.h"
#include "editors/text_view_window.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "mdi/frame_services.h"
#include "platform/file_dialog_request.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/desktop_opener.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <memory>

using namespace tarn;
using tarn::test::writeFolderWithTexts;
using tarn::test::writeText;

namespace {

// Opened without text mode, so CR LF pairs arrive unchanged. A missing file gives an empty string,
// the same as an empty file.
QString readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Double-clicks the control with the first click at the CR LF position.
void doubleClickAt(TEditorControl* editor, int position, Qt::KeyboardModifiers modifiers = {}) {
    // The tests count a line break as two characters, the widget's document as one. In "alpha
    // beta" CR LF "gamma", position 12 is the g, which the document holds at 11.
    const int widgetPosition = toWidgetPosition(editor->widgetText(), position);
    // A cursor of its own serves to measure the place; the editor's caret is left for the clicks
    // to move, as with a real mouse.
    QTextCursor at(editor->document());
    at.setPosition(widgetPosition);
    editor->ensureCursorVisible();
    // cursorRect gives viewport coordinates, so the events have to go to the viewport and not to
    // the editor widget.
    const QPoint point = editor->cursorRect(at).center();
    // As from the window system: the first click, then the double click.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, modifiers, point);
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, modifiers, point);
}

// Finds the first occurrence, or -1 when there is none. The index counts UTF-16 units, while the
// editor counts a character outside the BMP once, so it fits texts without such characters; the
// emoji test uses plain numbers instead.
int positionOf(TEditorControl* editor, const QString& text) {
    return int(editor->crLfText().indexOf(text));
}

} // namespace

// A test writes its files, calls started() for the frame, opens a text or topic and double-clicks
// in it. The outcome is read from three places: the window counts, the URLs in handedToDesktop and
// the frame's jump chain. An expected message is announced before the click that brings it up.
// QObject stays the first base, as moc requires.
class JumpWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

    TTextViewWindow* textWindow() const {
        // The cast isn't checked: call it only while a text window is the current child.
        return static_cast<TTextViewWindow*>(frame->currentChild());
    }

    // Once the window shows its text, clicks land on it.
    TTextViewWindow* openText(const std::string& path) {
        // Null means that the file wasn't opened or that the window got no usable height in time.
        // The height is waited for because the click points are computed from the laid-out
        // viewport.
        if (!frame->openDocument(path, {}, 0, false))
            return nullptr;
        if (!QTest::qWaitFor([this] { return textWindow()->editor()->viewport()->height() > 100; }))
            return nullptr;
        return textWindow();
    }

    // A folder whose first topic jumps to a topic of its own, another folder's topic,
    // files and an address.
    std::string writeJumpFolder() {
        // The texts depend on each other: notes.txt and other.trn exist so that their jumps
        // succeed, while no topic is called "Missing". The two "~~" topics are links themselves
        // and take their target from their text, one with blanks and an empty line around the
        // name, the other with nothing but blanks. The result is the path of main.trn.
        writeText(work, "notes.txt", "the notes");
        writeFolderWithTexts(work, "other.trn", {{"Far", "far away\r\n"}});
        return writeFolderWithTexts(
            work, "main.trn",
            {{"Start", "[~JUMP Budget]\r\n[~JUMPTRN other.trn::Far]\r\n[~JUMPFILE notes.txt]\r\n"
                       "[~JUMPTXT notes.txt]\r\n[~JUMPFILE http://example.org/x]\r\n"
                       "[~JUMP Missing]\r\n"},
             {"Budget", "line one\r\nback: [~JUMP Start]\r\n"},
             {"~~JUMPTXT notes", "\r\n  notes.txt  \r\nsecond line\r\n"},
             {"~~JUMPFILE nothing", "   \r\n"}});
    }

private slots:
    // Runs once for the whole class, whereas init() and cleanup() surround each test and each data
    // row, so no row sees the windows or the recorded URLs of another.
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("jumps");
        recordDesktopOpens();
    }
    void cleanup() { finish(); }

    void htmlLinksAreFollowed_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("opensHere"); // a file shown in a text window, at
        QTest::addColumn<QString>("selected");  // this selected text
        QTest::addColumn<QString>("desktop");   // else the URL handed to the desktop
        QTest::addColumn<QString>("message");   // else the message shown
        const QString dir = QString::fromStdString(work);
        QTest::newRow("page.htm here") << "page.htm" << false << "page.htm"
                                       << ""
                                       << ""
                                       << "";
        // Three rows set the rule for pages: .htm opens in a text window, .htm with Shift goes to
        // the browser, and .html goes there even without Shift.
        QTest::newRow("page.htm with Shift to the browser") << "page.htm" << true << ""
                                                            << ""
                                                            << "file://*/page.htm"
                                                            << "";
        QTest::newRow("page.html to the browser") << "page.html" << false << ""
                                                  << ""
                                                  << "file://*/page.html"
                                                  << "";
        // What gets selected is the value of the name attribute with its quotes, not the link's
        // text.
        QTest::newRow("a place on a page") << "page.htm#Second" << false << "page.htm"
                                           << "\"Second\""
                                           << ""
                                           << "";
        // The backslash of the link must become a slash, as the window's file name is compared
        // with "sub/inner.htm".
        QTest::newRow("backslashes") << "sub\\inner.htm" << false << "sub/inner.htm"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("a text file to its program") << "notes.txt" << false << ""
                                                    << ""
                                                    << "file://*/notes.txt"
                                                    << "";
        QTest::newRow("an address") << "https://example.org/a?b=1" << false << ""
                                    << ""
                                    << "https://example.org/a?b=1"
                                    << "";
        QTest::newRow("a missing file") << "gone.htm" << false << ""
                                        << ""
                                        << ""
                                        << "Jump not successful! File does not seem";
        // A link without a file part means the text it stands in, here index.htm, which has no
        // such name.
        QTest::newRow("a place this text lacks") << "#nowhere" << false << ""
                                                 << ""
                                                 << ""
                                                 << "Jump not successful! File does";
        QTest::newRow("an unknown scheme is not run") << "javascript:alert(1)" << false << ""
                                                      << ""
                                                      << ""
                                                      << "Jump not successful!";
        QTest::newRow("a command is not run") << "x.txt; rm -rf ~" << false << ""
                                              << ""
                                              << ""
                                              << "Jump not successful!";
    }
    void htmlLinksAreFollowed() {
        QFETCH(QString, link);
        QFETCH(bool, shift);
        QFETCH(QString, opensHere);
        QFETCH(QString, selected);
        QFETCH(QString, desktop);
        QFETCH(QString, message);
        // The folder must exist before inner.htm is written into it. All targets are written for
        // every row, so a row fails over its own link and not over a missing neighbour.
        std::filesystem::create_directory(work + "/sub");
        writeText(work, "page.htm", "<p>First</p>\r\n<a name=\"Second\">Second</a>\r\n");
        writeText(work, "page.html", "<p>x</p>");
        writeText(work, "notes.txt", "notes");
        writeText(work, "sub/inner.htm", "inner");
        const std::string index = writeText(
            work, "index.htm", ("<html>\r\n<a href=\"" + link + "\">go</a>\r\n").toStdString());
        TOrganizerFrame& f = started();
        TTextViewWindow* from = openText(index);
        QVERIFY(from);
        if (!message.isEmpty())
            expectError(message.toUtf8().constData());
        // href=" is six characters long, so 7 more is the second character of the link. The text
        // begins with "<html>" and CR LF, 8 characters, then "<a ", which puts href at 11 and the
        // click at 18.
        const int caret = positionOf(from->editor(), u"href=\""_qs) + 7;
        doubleClickAt(from->editor(), caret, shift ? Qt::ShiftModifier : Qt::NoModifier);

        // Two windows are the index and the page it opened. In the other rows the index must
        // remain alone.
        if (!opensHere.isEmpty()) {
            QCOMPARE(f.textWindowCount(), 2);
            QCOMPARE(textWindow()->fileName(), QString::fromStdString(work) + u'/' + opensHere);
            // The selection is waited for, while the file name has to be right as soon as the
            // clicks return.
            if (!selected.isEmpty())
                QTRY_COMPARE(textWindow()->editor()->selectedPlainText(), selected);
        } else {
            QCOMPARE(f.textWindowCount(), 1);
        }
        if (desktop.isEmpty()) {
            QVERIFY(handedToDesktop.isEmpty());
        } else {
            QCOMPARE(handedToDesktop.size(), 1);
            // The URL is compared in its encoded form with a path inserted as it is, so the work
            // folder's path must contain nothing that gets percent-encoded. Web addresses have no
            // star and stay unchanged.
            desktop.replace(u"file://*"_qs, u"file://"_qs + QString::fromStdString(work));
            QCOMPARE(handedToDesktop.front().toString(QUrl::FullyEncoded), desktop);
        }
        // The place the user jumped from is on the chain.
        QCOMPARE(f.jumpChain().size(), std::size_t(1));
        // This holds for the failing rows too: the place is recorded whether or not the jump
        // succeeds. For a text window the target is the fixed word OPENTXTWIN, where a topic's
        // entry has the topic's name.
        QCOMPARE(f.jumpChain().entry(0).file(), index);
        QCOMPARE(f.jumpChain().entry(0).target(), std::string("OPENTXTWIN"));
        QCOMPARE(int(f.jumpChain().entry(0).caret()), caret);
    }

    // "#End" must find NAME="end", so neither the attribute nor its value is matched by case. The
    // search for the quoted "end" below is case-sensitive and therefore can't hit the link itself.
    void placeInTheSameTextMovesTheCaret() {
        const std::string index = writeText(
            work, "same.htm", "<a href=\"#End\">down</a>\r\nline\r\n<a NAME=\"end\">\r\n");
        TOrganizerFrame& f = started();
        TTextViewWindow* window = openText(index);
        const int caret = positionOf(window->editor(), u"#End"_qs) + 2;
        doubleClickAt(window->editor(), caret);
        QCOMPARE(f.textWindowCount(), 1);
        // The link's line takes 23 characters and its break 2, "line" with its break 6, and "<a
        // NAME=" 8, so the caret lands at 39, on the opening quote. Unlike a jump into another
        // window, nothing is selected.
        QCOMPARE(window->editor()->selectionStart(), positionOf(window->editor(), u"\"end\""_qs));
        QVERIFY(!window->editor()->hasSelection());
        QCOMPARE(f.jumpChain().size(), std::size_t(1));
        // Going back puts the caret on the link again.
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        QCOMPARE(window->editor()->selectionStart(), caret);
        // Go Back takes the entry off the chain, so the one jump leaves it empty.
        QVERIFY(f.jumpChain().IsChainEmpty());
    }

    void goBackWalksTheChainAfterWindowsWereClosed() {
        writeText(work, "b.htm", "<a href=\"c.htm\">to c</a>\r\n");
        writeText(work, "c.htm", "end\r\n");
        const std::string a = writeText(work, "a.htm", "top\r\n\r\n<a href=\"b.htm\">to b</a>\r\n");
        TOrganizerFrame& f = started();
        TTextViewWindow* first = openText(a);
        // Clicks fall at 17 in a.htm (two line breaks after "top", then 9 characters up to the
        // link, plus 1) and at 12 in b.htm. The two differ, so a caret restored in the wrong
        // window would show.
        const int caretInA = positionOf(first->editor(), u"b.htm"_qs) + 1;
        doubleClickAt(first->editor(), caretInA);
        TTextViewWindow* second = textWindow();
        QVERIFY(second != first);
        const int caretInB = positionOf(second->editor(), u"c.htm"_qs) + 3;
        doubleClickAt(second->editor(), caretInB);
        QCOMPARE(f.textWindowCount(), 3);
        QCOMPARE(f.jumpChain().size(), std::size_t(2));
        // Two double clicks on the same link without moving push one entry.
        f.activateChild(second);
        // With the caret moved to the start, the double click has to bring it back to 12. The
        // place is then the same file, target and caret as the newest entry, so the chain keeps
        // its size.
        second->editor()->setSelection(0, 0);
        doubleClickAt(second->editor(), caretInB);
        QCOMPARE(f.jumpChain().size(), std::size_t(2));

        // Entries hold a path and a caret and no window, so closing all the windows must leave
        // both of them usable.
        QVERIFY(f.closeAllOfKind(textWindowKind));
        QCOMPARE(f.textWindowCount(), 0);
        QVERIFY(f.commandState(framecmd::goBackOnJumpChain).enabled);
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        // The newest entry comes first: b.htm is opened again from disk with the caret at 12, and
        // a.htm follows with the next call.
        QCOMPARE(textWindow()->fileName(), QString::fromStdString(work + "/b.htm"));
        QCOMPARE(textWindow()->editor()->selectionStart(), caretInB);
        // From the text window's own menu.
        QVERIFY(textWindow()->commandState(textcmd::goBack).enabled);
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        QCOMPARE(textWindow()->fileName(), QString::fromStdString(a));
        QCOMPARE(textWindow()->editor()->selectionStart(), caretInA);
        // This variable is shared by the whole program and must be back at -1 once the caret is
        // placed, or the value would outlast the jump it was meant for.
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
        QVERIFY(f.jumpChain().IsChainEmpty());
        // With the last entry gone, both ways to the command are disabled, the window's own and
        // the frame's.
        QVERIFY(!textWindow()->commandState(textcmd::goBack).enabled);
        QVERIFY(!f.commandState(framecmd::goBackOnJumpChain).enabled);
        // An empty chain: nothing happens.
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        // The two windows are b.htm and a.htm, opened by the two steps back; going back closes
        // nothing.
        QCOMPARE(f.textWindowCount(), 2);
    }

    void goBackToAFileThatIsGoneReportsIt() {
        const std::string a = writeText(work, "a.htm", "<a href=\"b.htm\">b</a>");
        writeText(work, "b.htm", "b");
        TOrganizerFrame& f = started();
        TTextViewWindow* first = openText(a);
        // Position 10 is the dot of "b.htm", as the link starts at 9.
        doubleClickAt(first->editor(), 10);
        QVERIFY(f.closeAllOfKind(textWindowKind));
        // Removed after its window was closed, so Go Back has to read the file from disk and can't
        // fall back on an open window.
        QVERIFY(QFile::remove(QString::fromStdString(a)));
        expectError("Jump not successful! File does not seem");
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        QCOMPARE(f.textWindowCount(), 0);
        // The entry is used up although the jump failed; otherwise the same dead place would block
        // the older ones.
        QVERIFY(f.jumpChain().IsChainEmpty());
    }

    void untitledTextPushesNothing() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newTextFile);
        TTextViewWindow* window = textWindow();
        window->editor()->setText(u"<a href=\"http://example.org/\">x</a>"_qs);
        // Position 12 is the p of "http", inside the address.
        doubleClickAt(window->editor(), 12);
        // A full address needs no folder to start from, so the link works in a text without a file
        // name. There is no file to come back to, hence no entry.
        QCOMPARE(handedToDesktop.size(), 1);
        QVERIFY(f.jumpChain().IsChainEmpty());
        // An entry is put in by hand, so that the state checked next depends on the window having
        // no name and not on an empty chain.
        f.jumpChain().PushJump(work + "/x.txt", "OPENTXTWIN", 0, 0);
        // Go Back is grayed in a window without a file name even with a chain.
        QVERIFY(!window->commandState(textcmd::goBack).enabled);
        QVERIFY(!f.commandState(framecmd::goBackOnJumpChain).enabled);
    }

    void doubleClickWithoutALink() {
        TOrganizerFrame& f = started();
        TTextViewWindow* window =
            openText(writeText(work, "plain.txt", "alpha beta\r\ngamma delta\r\n"));
        TEditorControl* editor = window->editor();
        // At a line's start the line is selected, without its break.
        doubleClickAt(editor, 12);
        // "alpha beta" and its break fill 0 to 11, so line two starts at 12 and its 11 characters
        // end at 23, before the CR.
        QCOMPARE(editor->selectionStart(), 12);
        QCOMPARE(editor->selectionEnd(), 23);
        // Inside a line a word, as usual.
        doubleClickAt(editor, 8);
        // "beta" covers 6 to 9, so 8 is well inside the word.
        QCOMPARE(editor->selectedPlainText(), u"beta"_qs);
        // While busy, nothing at all.
        editor->setSelection(0, 0);
        // The flag is shared by the whole program, so it is set for this one double click and
        // cleared before the check. Position 14 lies inside "gamma", which would be selected if
        // the click were handled.
        waitCursorShown = true;
        doubleClickAt(editor, 14);
        waitCursorShown = false;
        QVERIFY(!editor->hasSelection());
        QVERIFY(f.jumpChain().IsChainEmpty());
    }

    void charactersOutsideTheBmpCountOnceForLinksAndLines() {
        writeText(work, "b.htm", "b");
        const std::string emoji = "\U0001F600\U0001F600\U0001F600";
        const std::string a = writeText(
            work, "wide.htm", emoji + " <a href=\"b.htm\">x</a>\r\n" + emoji + " end\r\n");
        TOrganizerFrame& f = started();
        TTextViewWindow* window = openText(a);
        TEditorControl* editor = window->editor();
        // The editor counts each emoji once: the second line starts at 27.
        doubleClickAt(editor, 27);
        // Three emoji, a space, 21 characters of link and the break make 27. The second line has 3
        // emoji and " end", 7 in all, so it ends at 34. Counted in UTF-16 units the line would
        // start at 30.
        QCOMPARE(editor->selectionStart(), 27);
        QCOMPARE(editor->selectionEnd(), 34);
        // Character 14 is the "." of "b.htm".
        doubleClickAt(editor, 14);
        QCOMPARE(f.textWindowCount(), 2);
        QCOMPARE(textWindow()->fileName(), QString::fromStdString(work + "/b.htm"));
        // The chain counts the same way as the editor: 3 emoji, a space and 9 characters put the b
        // at 13 and the dot at 14.
        QCOMPARE(int(f.jumpChain().entry(0).caret()), 14);
    }

    void noStatementForANameEndingInABackslash() {
        // [~JUMP dir\] could never be followed: Copy ~JUMP Statement says so and copies
        // the statements that can be.
        const std::string folder =
            writeFolderWithTexts(work, "bs.trn", {{"dir\\", "x"}, {"Plain", "y"}});
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(folder, {}, 0, false));
        TFolderWindow* window = loadedNewestFolderWindow();
        QVERIFY(window);
        // A known text on the clipboard shows that a copy with nothing usable leaves it alone and
        // doesn't empty it.
        QGuiApplication::clipboard()->setText(u"before"_qs);
        window->topicList().setItemSelected(0, true);
        expectError("No jump statement can lead to 'dir\\'");
        f.dispatchCommand(foldercmd::copyJump);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_qs);
        // This adds to the selection, so both topics are chosen now. The message about the first
        // comes again, and the clipboard receives the statement of the second alone.
        window->topicList().setItemSelected(1, true);
        expectError("No jump statement can lead to 'dir\\'");
        f.dispatchCommand(foldercmd::copyJump);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"[~JUMP Plain]"_qs);
    }

    void activatingClickIsCarriedOutBeforeTheLinkIsFollowed() {
        writeText(work, "b.htm", "b");
        const std::string a = writeText(work, "a.htm", "text\r\n<a href=\"b.htm\">b</a>");
        TOrganizerFrame& f = started();
        TTextViewWindow* window = openText(a);
        // The window was just activated: its first press is withheld, and the double
        // click performs it before it looks for the link.
        window->setActivationMarker(1);
        // The link is on the second line. If the withheld press were dropped, the link would be
        // looked for at the old caret, and no second window would open.
        doubleClickAt(window->editor(), positionOf(window->editor(), u"b.htm"_qs) + 1);
        QCOMPARE(f.textWindowCount(), 2);
        QCOMPARE(textWindow()->fileName(), QString::fromStdString(work + "/b.htm"));
    }

    void topicJumpsAndGoBackAfterEveryWindowClosed() {
        const std::string folder = writeJumpFolder();
        TOrganizerFrame& f = started();
        TTopicEditWindow* start = openTopic(folder, "Start");
        QVERIFY(start);
        // "[~JUMP " is 7 characters long, so this is position 9, the d of "Budget".
        const int inBudget = positionOf(start->editor(), u"Budget"_qs) + 2;
        doubleClickAt(start->editor(), inBudget);
        // currentEditor() may be null until the topic's window is there, so it is tested before
        // its caption is read, each time the condition is tried.
        QTRY_VERIFY(currentEditor() && currentEditor()->caption() == u"Budget"_qs);
        QCOMPARE(f.jumpChain().size(), std::size_t(1));
        // A jump from a topic records the folder's path and the topic's name, enough to find the
        // place again with no window open.
        QCOMPARE(f.jumpChain().entry(0).file(), folder);
        QCOMPARE(f.jumpChain().entry(0).target(), std::string("Start"));
        QCOMPARE(int(f.jumpChain().entry(0).caret()), inBudget);

        // From Start again: a topic of another folder, which opens for it.
        f.activateChild(start);
        // The first line takes 16 characters with its break and "[~JUMPTRN " another 10, so the
        // click is at 29. It differs from the 9 of the first jump, which lets the two steps back
        // be told apart.
        const int inFar = positionOf(start->editor(), u"other.trn"_qs) + 3;
        doubleClickAt(start->editor(), inFar);
        QTRY_VERIFY(currentEditor() && currentEditor()->caption() == u"Far"_qs);
        QCOMPARE(f.folderWindowCount(), 2);
        QCOMPARE(f.jumpChain().size(), std::size_t(2));

        // Every window closed: Go Back opens the folder again and the topic at its caret.
        QVERIFY(f.closeChildren());
        // Gives the event loop a turn, so that events and deletions posted by the closing are done
        // before the windows are counted.
        QTest::qWait(1);
        QCOMPARE(f.folderWindowCount(), 0);
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        // The folder has to be opened again before its topic can be shown, so this step is waited
        // for.
        QTRY_VERIFY(currentEditor() && currentEditor()->caption() == u"Start"_qs);
        QCOMPARE(currentEditor()->editor()->selectionStart(), inFar);
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        // Start is already open now, so the second step back just moves its caret from 29 to 9 and
        // can be checked at once.
        QCOMPARE(currentEditor()->caption(), u"Start"_qs);
        QCOMPARE(currentEditor()->editor()->selectionStart(), inBudget);
        QVERIFY(f.jumpChain().IsChainEmpty());
    }

    // The first column is searched for in the text of Start, so it must match the text there and
    // carry enough of the target to be unique: "JUMPFILE" alone would find the notes line for the
    // address row as well.
    void statementsOfATopicAreFollowed_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("textWindow"); // a file opened in our editor, or
        QTest::addColumn<QString>("desktop");    // the URL handed to the desktop, or
        QTest::addColumn<QString>("message");    // the message shown
        QTest::newRow("file to its program") << "JUMPFILE notes"
                                             << ""
                                             << "file://*/notes.txt"
                                             << "";
        QTest::newRow("text file in our editor") << "JUMPTXT notes"
                                                 << "notes.txt"
                                                 << ""
                                                 << "";
        QTest::newRow("address") << "JUMPFILE http"
                                 << ""
                                 << "http://example.org/x"
                                 << "";
        QTest::newRow("missing topic") << "JUMP Missing"
                                       << ""
                                       << ""
                                       << "Jump error: Topic 'Missing' does not exist!";
    }
    void statementsOfATopicAreFollowed() {
        QFETCH(QString, statement);
        QFETCH(QString, textWindow);
        QFETCH(QString, desktop);
        QFETCH(QString, message);
        const std::string folder = writeJumpFolder();
        TOrganizerFrame& f = started();
        TTopicEditWindow* start = openTopic(folder, "Start");
        QVERIFY(start);
        // This message comes as an INFOMSG dialog, so it is scripted directly, with 1 as the
        // answer.
        if (!message.isEmpty())
            dialogs.expect(ScriptedAnswer{"INFOMSG", 1, {}, message.toStdString(), {}});
        // Six characters on is still the keyword for JUMPFILE and JUMPTXT, but the i of "Missing"
        // for JUMP. A double click therefore follows the statement from its keyword as well as
        // from its target.
        doubleClickAt(start->editor(), positionOf(start->editor(), statement) + 6);
        if (!textWindow.isEmpty()) {
            QCOMPARE(f.textWindowCount(), 1);
            QCOMPARE(static_cast<TTextViewWindow*>(f.currentChild())->fileName(),
                     QString::fromStdString(work) + u'/' + textWindow);
        } else {
            QCOMPARE(f.textWindowCount(), 0);
        }
        desktop.replace(u"file://*"_qs, u"file://"_qs + QString::fromStdString(work));
        // For the rows without a URL this demands an empty list, so opening a file in the editor
        // must not also hand it to the desktop.
        QCOMPARE(handedToDesktop.size(), desktop.isEmpty() ? 0 : 1);
        if (!desktop.isEmpty())
            QCOMPARE(handedToDesktop.front().toString(QUrl::FullyEncoded), desktop);
        // One entry in each row, again including the one whose topic doesn't exist.
        QCOMPARE(f.jumpChain().size(), std::size_t(1));
    }

    void untitledFolderFollowsOnlyFullPaths() {
        const std::string notes = writeText(work, "notes.txt", "x");
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newFolder);
        // The count is tested before the first window is taken, so the list isn't indexed while it
        // is still empty.
        QTRY_VERIFY(f.folderWindowCount() == 1 &&
                    static_cast<TFolderWindow*>(f.childrenOfKind(folderWindowKind)[0])->loaded());
        auto* folder = static_cast<TFolderWindow*>(f.childrenOfKind(folderWindowKind)[0]);
        // The topic goes into the document and, separately, into the list box; neither call stands
        // in for the other.
        QVERIFY(folder->document().addTopicWithText("T", "[~JUMPFILE notes.txt]\r\n[~JUMPFILE " +
                                                             notes + "]\r\n"));
        folder->topicList().AddTopic("T", true);
        QVERIFY(folder->openTopic("T", 0));
        QTRY_VERIFY(currentEditor() && currentEditor()->editor()->viewport()->height() > 60);
        TTopicEditWindow* editor = currentEditor();
        // A relative name has no directory to be taken from: nothing happens.
        doubleClickAt(editor->editor(), 5);
        QVERIFY(handedToDesktop.isEmpty());
        // The first statement contains no slash, so the first one found belongs to the full path
        // in the second.
        doubleClickAt(editor->editor(), positionOf(editor->editor(), u"/"_qs) + 2);
        QCOMPARE(handedToDesktop, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(notes))});
        // Its places are not recorded ("Untitled").
        QVERIFY(f.jumpChain().IsChainEmpty());
    }

    void linkTopicsAreFollowedFromTheList() {
        const std::string folder = writeJumpFolder();
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(folder, {}, 0, false));
        QTRY_VERIFY(f.folderWindowCount() == 1 &&
                    static_cast<TFolderWindow*>(f.childrenOfKind(folderWindowKind)[0])->loaded());
        auto* window = static_cast<TFolderWindow*>(f.childrenOfKind(folderWindowKind)[0]);
        TTopicListBox& list = window->topicList();
        // Rows are found by name, so the test doesn't rely on the order in which the list sorts
        // its topics; -1 means there is no such row.
        auto indexOf = [&list](const std::string& name) {
            for (int i = 0; i < list.itemCount(); ++i) {
                std::string item;
                list.GetItemText(i, item);
                if (item == name)
                    return i;
            }
            return -1;
        };
        list.selectOnlyItem(indexOf("~~JUMPTXT notes"));
        // The handler is called without a mouse event. The topic's text begins with an empty line
        // and has blanks around "notes.txt", and the jump must still find that name and ignore the
        // second line.
        window->listDoubleClicked();
        QCOMPARE(f.textWindowCount(), 1);
        QCOMPARE(f.topicWindowCount(), 0);
        QCOMPARE(static_cast<TTextViewWindow*>(f.currentChild())->fileName(),
                 QString::fromStdString(work + "/notes.txt"));
        QCOMPARE(f.jumpChain().size(), std::size_t(1));
        // Kind 1 goes with a jump made from the topic list; stepping back then selects the row
        // instead of opening the topic.
        QCOMPARE(int(f.jumpChain().entry(0).kind()), 1);

        // Go Back selects the link topic in its list and opens nothing.
        list.selectOnlyItem(0);
        f.dispatchCommand(framecmd::goBackOnJumpChain);
        QCOMPARE(f.currentChild(), static_cast<TMdiChild*>(window));
        QCOMPARE(list.firstSelected(), indexOf("~~JUMPTXT notes"));
        QCOMPARE(f.topicWindowCount(), 0);

        // A link topic without a target opens for editing, like the menu command does.
        list.selectOnlyItem(indexOf("~~JUMPFILE nothing"));
        window->listDoubleClicked();
        QCOMPARE(f.topicWindowCount(), 1);
        list.selectOnlyItem(indexOf("~~JUMPTXT notes"));
        // The menu command doesn't follow the link: it opens the topic itself for editing, so the
        // topic windows grow to two and the text windows stay at one.
        window->runCommand(foldercmd::openSelected);
        QCOMPARE(f.topicWindowCount(), 2);
        QCOMPARE(f.textWindowCount(), 1);
    }

    void htmlCommandsFollowTheFileName() {
        // The two names differ in more than case: the commands belong to the ending .htm, in
        // capitals too, and not to .html.
        const std::string upper = writeText(work, "PAGE.HTM", "<p>x</p>");
        const std::string lower = writeText(work, "page.html", "<p>x</p>");
        started();
        TTextViewWindow* html = openText(lower);
        for (int id : {textcmd::reloadHtmlInBrowser, textcmd::copyHtmlLink})
            QVERIFY(!html->commandState(id).enabled);
        TTextViewWindow* page = openText(upper);
        for (int id : {textcmd::reloadHtmlInBrowser, textcmd::copyHtmlLink})
            QVERIFY(page->commandState(id).enabled);

        // The frame passes the command to its current child, which is the page opened last.
        frame->dispatchCommand(textcmd::copyHtmlLink);
        const QString name = QString::fromStdString(upper);
        // Both %1 marks are filled by the one arg() call, with the full path as the window has it.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"<A HREF=\"%1\">Type your linking text to %1 here</A>"_qs.arg(name));

        // Reload saves the page, then hands it to the browser.
        page->editor()->selectAll();
        page->editor()->insertPlainText(u"<p>new</p>"_qs);
        frame->dispatchCommand(textcmd::reloadHtmlInBrowser);
        QCOMPARE(readFile(upper), u"<p>new</p>"_qs);
        QCOMPARE(handedToDesktop, QList<QUrl>{QUrl::fromLocalFile(name)});
        // A page the desktop cannot open reports it.
        setDesktopOpener([](const QUrl&) { return false; });
        expectError("No application is registered");
        frame->dispatchCommand(textcmd::reloadHtmlInBrowser);
    }

    void wordWrapAndAutoIndentBecomeDefaults() {
        // Set before the window is opened, because a new window takes its initial state from these
        // options.
        generalOptions().wordWrap = 0;
        generalOptions().autoIndent = 1;
        TOrganizerFrame& f = started();
        TTextViewWindow* window =
            openText(writeText(work, "wrap.txt", std::string(300, 'w') + "\r\nsecond\r\n"));
        QVERIFY(!window->commandState(textcmd::wordWrap).checked);
        QVERIFY(window->commandState(textcmd::autoIndent).checked);
        // 300 letters and a break put "second" at 302. Replacing 302 to 305, "sec", by "S" gives
        // "Sond", and the selection from 303 to 305 is then "on". Switching the wrap has to keep
        // this text, this selection and the changed state.
        window->editor()->setSelection(302, 305);
        window->editor()->insertPlainText(u"S"_qs);
        window->editor()->setSelection(303, 305);

        f.dispatchCommand(textcmd::wordWrap);
        QVERIFY(window->wordWrap());
        QVERIFY(window->commandState(textcmd::wordWrap).checked);
        // Wrapped to the widget's width, no line reaches beyond it, so the horizontal bar is
        // switched off along with the change of mode.
        QCOMPARE(window->editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(window->editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(window->editor()->crLfText(), QString(300, u'w') + u"\r\nSond\r\n"_qs);
        QCOMPARE(window->editor()->selectionStart(), 303);
        QCOMPARE(window->editor()->selectionEnd(), 305);
        QVERIFY(window->editor()->isModified());
        // The choice goes into the shared options as well as into this window.
        QCOMPARE(generalOptions().wordWrap, std::uint16_t(1));

        // Its key, Ctrl+W, switches it back (the child's own Close item does not take it).
        QTest::keyClick(window->editor(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window->wordWrap());
        QTest::keyClick(window->editor(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(window->wordWrap());

        f.dispatchCommand(textcmd::autoIndent);
        QVERIFY(!window->editor()->autoIndent());
        QCOMPARE(generalOptions().autoIndent, std::uint16_t(0));

        // The next window starts with both as last chosen.
        f.dispatchCommand(framecmd::newTextFile);
        QVERIFY(textWindow() != window);
        QVERIFY(textWindow()->wordWrap());
        QVERIFY(!textWindow()->autoIndent());
        // The options outlive the windows, so the values set at the start are put back for the
        // tests that follow.
        generalOptions().wordWrap = 0;
        generalOptions().autoIndent = 1;
    }

    // Save All writes the changed texts only: an unchanged file, even one the editor shows
    // cut at a Ctrl+Z, and an untitled empty window are left alone; a changed untitled one
    // is named.
    void saveAllWritesOnlyChangedTextsAndNamesUntitledOnes() {
        const std::string kept = writeText(work, "kept.txt", "same");
        const std::string marked = work + "/marked.txt";
        {
            // Written in a block of its own, so the file is closed and its bytes are on disk
            // before the editor reads it.
            QFile file(QString::fromStdString(marked));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The literal is split because a hex escape takes in all hex digits that follow: in
            // one piece, the "af" of "after" would be read as part of the number.
            file.write("before\r\n\x1A"
                       "after");
        }
        TOrganizerFrame& f = started();
        QVERIFY(openText(kept));
        // The five bytes are "after", which lie behind the mark. The message belongs to the
        // opening, so it is expected before openText and not before the save.
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, "followed by 5 more bytes"));
        QVERIFY(openText(marked));
        f.dispatchCommand(framecmd::newTextFile);
        // Of the two untitled windows the second gets text and the first stays empty. A single
        // save dialog is scripted below, so the empty one must not ask for a name.
        f.dispatchCommand(framecmd::newTextFile);
        textWindow()->editor()->insertPlainText(u"new text"_qs);
        const std::string named = work + "/named.txt";
        ScriptedAnswer saveAs;
        saveAs.resource = filedialog::saveResource;
        saveAs.fields[filedialog::nameField] = named;
        dialogs.expect(saveAs);
        f.dispatchCommand(framecmd::saveAll);
        // The text of an unchanged file would be the same after a save, so the missing .BAK serves
        // as the sign that none took place.
        QVERIFY(!QFile::exists(QString::fromStdString(work + "/kept.BAK")));
        QVERIFY(!QFile::exists(QString::fromStdString(work + "/marked.BAK")));
        QFile file(QString::fromStdString(marked));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared as raw bytes: a save of the text as shown would have cut the file at the mark
        // and lost "after".
        QCOMPARE(file.readAll(), QByteArray("before\r\n\x1A"
                                            "after"));
        QCOMPARE(readFile(named), u"new text"_qs);
    }

    void closingRecordsTheWindowOnTheDesktopList() {
        QStringList recorded;
        const std::string path = writeText(work, "desk.txt", "x");
        TOrganizerFrame& f = started();
        // The hook is shared by all text windows and holds a reference to a local list, so it must
        // be cleared before this function returns.
        fileEditHooks().recordDesktopState = [&recorded](TFileEditWindow* window) {
            recorded << window->fileName();
        };
        QVERIFY(openText(path));
        f.dispatchCommand(framecmd::newTextFile);
        // This closes the named and the untitled window, and the list must still hold just the
        // named one: a text without a file has nothing to be recorded under.
        QVERIFY(f.closeAllOfKind(textWindowKind));
        fileEditHooks().recordDesktopState = nullptr;
        QCOMPARE(recorded, QStringList{QString::fromStdString(path)});
        QCOMPARE(f.recentFiles().entries().front().path, path);
    }
};

TARN_QTEST_MAIN(JumpWindowTest)
#include "jump_window_test.moc"
