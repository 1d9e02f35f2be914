// The edit window and its control driven as real widgets (offscreen), with every
// dialog answered by the scripted dialog service.
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "editors/edit_window.h"
#include "editors/editor_control.h"
#include "editors/find_replace_dialog.h"
#include "editors/input_dialog.h"
#include "editors/logic/edit_commands.h"
#include "editors/numeric_field.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/qt_dialog_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>
#include <functional>

using namespace tarn;

namespace {

// The widget gives a line break as a single \n, so texts set with \r\n are compared with \n below,
// while the control's own offsets count the break as two.
QString text(const TEditWindow& w) {
    return w.editor()->toPlainText();
}

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A test
// queues the answers it expects dialogs to need, drives the window by commands or key events, and
// compares text, selection and settings. The final script check shows whether the dialogs went as
// queued.
class EditWindowTest : public QObject {
    Q_OBJECT

    ScriptedDialogService script;
    // Members are destroyed in reverse order, so the window goes first and the script, to which
    // the installed service points, goes last.
    std::unique_ptr<ScopedDialogService> installed;
    std::unique_ptr<TEditWindow> window;

    // A failing QVERIFY2 returns from this helper alone, not from the calling test, though the
    // failure is recorded. That is why it is called where little or nothing follows.
    void checkScript() { QVERIFY2(script.satisfied(), script.report().c_str()); }

private slots:
    // The search settings belong to the whole program, so they are reset here; otherwise one
    // test's search text and case choice would reach the next. The scripted service is installed
    // before the window exists, so that a dialog it opens finds an answer.
    void init() {
        script.reset();
        installed = std::make_unique<ScopedDialogService>(&script);
        programSearchSettings() = TSearchSettings{};
        window = std::make_unique<TEditWindow>();
        window->resize(400, 300);
        window->show();
    }

    // The window goes while the scripted service is still installed, the reverse of the order in
    // init.
    void cleanup() {
        window.reset();
        installed.reset();
    }

    void findThenFindNextUntilNotFound() {
        window->editor()->setText(u"alpha beta\r\nAlpha gamma"_qs);
        // The first argument names the dialog, the second is its result, 1 for accepted and 2 for
        // cancelled, and the pairs fill its controls by number: 4089 takes the text to find, 4088
        // the case box as "0" or "1".
        script.expect("32528", 1, {{4089, "alpha"}, {4088, "0"}});
        window->handleCommand(editcmd::find);
        QCOMPARE(window->editor()->selectionStart(), 0);
        QCOMPARE(window->editor()->selectionEnd(), 5);
        // The next match lies after a line break: CR LF counts two.
        window->handleCommand(editcmd::findNext);
        // "alpha beta" takes offsets 0 to 9 and CR LF 10 and 11, so the second line starts at 12.
        QCOMPARE(window->editor()->selectionStart(), 12);
        QCOMPARE(window->editor()->selectedPlainText(), u"Alpha"_qs);
        // The search does not wrap round to the match at 0; past the last one it reports that
        // nothing was found.
        script.expect(scriptedAnswer("INFOMSG", 1, "'alpha' not found!"));
        window->handleCommand(editcmd::findNext);
        QCOMPARE(window->editor()->selectionStart(), 12); // stays on the last match
        QCOMPARE(programSearchSettings().findText, std::string("alpha"));
        QCOMPARE(TEditWindow::lastWindowSearched(), window.get());
        checkScript();
    }

    void longSearchTextIsShownWholeWhenNotFound() {
        window->editor()->setText(u"nothing to find here"_qs);
        // The message must carry all 200 letters, so neither a byte limit nor a character limit
        // may shorten it on the way.
        const std::string sought = QString(200, QChar(0xE9)).toStdString(); // 400 bytes
        script.expect("32528", 1, {{4089, sought}, {4088, "0"}});
        script.expect(scriptedAnswer("INFOMSG", 1, "'" + sought + "' not found!"));
        window->handleCommand(editcmd::find);
        checkScript();
    }

    void caseSensitiveFindSkipsOtherCase() {
        window->editor()->setText(u"Word word"_qs);
        script.expect("32528", 1, {{4089, "word"}, {4088, "1"}});
        window->handleCommand(editcmd::find);
        // The match at 0 differs in its first letter, so the exact search passes on to offset 5.
        QCOMPARE(window->editor()->selectionStart(), 5);
        QVERIFY(programSearchSettings().caseSensitive());
        checkScript();
    }

    void cancelledFindChangesNothing() {
        programSearchSettings().findText = "old";
        window->editor()->setText(u"old new"_qs);
        // The typed text does occur in the editor, so a search started in spite of the cancelled
        // dialog would show up as a selection.
        script.expect("32528", 2, {{4089, "new"}});
        window->handleCommand(editcmd::find);
        QCOMPARE(programSearchSettings().findText, std::string("old"));
        QVERIFY(!window->editor()->hasSelection());
        checkScript();
    }

    void replaceWithPromptAsksBesideEachMatch() {
        window->editor()->setText(u"a x a x a"_qs);
        // Control 4087 takes the replacement, and 4085 decides whether each match is asked about.
        // The matches lie at 0, 4 and 8; the answers yes, no, yes change the first and the last,
        // and the search goes on past the refused one. Once no match is left, a prompted run ends
        // with the not found message.
        script.expect("32529", 1,
                      {{4089, "a"}, {4087, "bb"}, {4086, "1"}, {4085, "1"}, {4088, "0"}});
        script.expect(scriptedAnswer("YESNOMSG", answerYes, "Replace this occurrence?"));
        script.expect(scriptedAnswer("YESNOMSG", answerNo));
        script.expect(scriptedAnswer("YESNOMSG", answerYes));
        script.expect(scriptedAnswer("INFOMSG", 1, "'a' not found!"));
        window->handleCommand(editcmd::replace);
        QCOMPARE(text(*window), u"bb x a x bb"_qs);
        // Each question was placed at the match's line.
        int questions = 0;
        // The request list also holds the replace dialog and the closing message, so the questions
        // are picked out by resource.
        for (const DialogRequest& r : script.requests())
            if (r.resource == "YESNOMSG") {
                ++questions;
                QVERIFY(r.requestedTop != -1);
                QCOMPARE(r.title, std::string("Search/Replace"));
            }
        QCOMPARE(questions, 3);
        checkScript();
    }

    void replaceAllWithoutPromptIsSilent() {
        window->editor()->setText(u"cat cat\r\ncat"_qs);
        // "CAT" matches "cat" because the case box is left alone and the settings are fresh from
        // init. No closing message is queued, since a run without questions ends silently.
        script.expect("32529", 1, {{4089, "CAT"}, {4087, "dog"}, {4086, "1"}, {4085, "0"}});
        window->handleCommand(editcmd::replace);
        QCOMPARE(text(*window), u"dog dog\ndog"_qs);
        QCOMPARE(programSearchSettings().replaceMode, 1);
        checkScript();
        // Find Next repeats a replace only from the window searched last or with prompting.
        window->editor()->setText(u"cat"_qs);
        // This window was searched last, so Find Next carries out the stored replace again,
        // without opening a dialog.
        window->handleCommand(editcmd::findNext);
        QCOMPARE(text(*window), u"dog"_qs);
    }

    // A full text with 16,000 matches: replaced in one edit, and one Undo restores it.
    void replaceAllInAFullTextIsOneEdit() {
        QString line;
        for (int i = 0; i < 32; ++i)
            line += u"ab"_qs; // 64 characters with 32 matches of "A"
        QString full;
        // 500 lines of 64 characters make 32000, and with the closing run of "a" the text still
        // stays under the default limit of 32766, so setText cuts nothing.
        for (int i = 0; i < 500; ++i)
            full += line.left(62) + u"\r\n"_qs; // 62 + 2: 31 matches a line
        full += u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"_qs;
        TEditorControl* ed = window->editor();
        ed->setText(full);
        // The expected text is taken from the widget, so its line breaks already have the widget's
        // form. QString::replace is exact about case, which is enough here because the text holds
        // only small letters.
        QString expected = text(*window);
        expected.replace(u"a"_qs, u"e"_qs);
        const QString before = text(*window);
        script.expect("32529", 1, {{4089, "A"}, {4087, "e"}, {4086, "1"}, {4085, "0"}});
        window->handleCommand(editcmd::replace);
        QCOMPARE(text(*window), expected);
        // The text ends in a match, so the caret behind the last replacement stands at the very
        // end. This is a widget position, where a line break counts one, like the size of the
        // expected string.
        QCOMPARE(ed->textCursor().position(), int(expected.size()));
        // The view ends on the caret, far below where it was, and paints again.
        QVERIFY(ed->viewport()->rect().intersects(ed->cursorRect()));
        QVERIFY(ed->viewport()->updatesEnabled());
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), before);
        // A second Undo takes back the first one, so it works as a redo.
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), expected);
        checkScript();
    }

    // A font the user picks keeps the layout without needless shaping that long texts
    // rely on.
    void editorFontIsLaidOutWithoutShaping() {
        TEditorControl* ed = window->editor();
        QVERIFY(ed->font().styleStrategy() & QFont::PreferNoShaping);
        // The new font is built without the flag, so the control has to add it while it keeps the
        // size that was asked for.
        ed->setFont(QFont(u"Liberation Mono"_qs, 14));
        QVERIFY(ed->font().styleStrategy() & QFont::PreferNoShaping);
        QCOMPARE(ed->font().pointSize(), 14);
    }

    // A result past the text limit is replaced match by match, each insertion cut as
    // typing would be: the text stays within the limit.
    void replaceAllPastTheLimitKeepsTheLimit() {
        TEditorControl* ed = window->editor();
        ed->setTextLimit(12);
        ed->setText(u"a a a"_qs);
        // The full result would take 4 + 1 + 4 + 1 + 4 = 14 characters against a limit of 12. The
        // first two replacements fit, giving 11 characters, and the third runs into the limit,
        // which brings the message.
        script.expect("32529", 1, {{4089, "a"}, {4087, "xxxx"}, {4086, "1"}, {4085, "0"}});
        script.expect(scriptedAnswer("ERRORMSG", 1, "This text is too large!"));
        window->handleCommand(editcmd::replace);
        QVERIFY(ed->textLength() <= 12);
        QVERIFY(text(*window).startsWith(u"xxxx xxxx "_qs));
        checkScript();
    }

    void cancelInQuestionStopsReplace() {
        window->editor()->setText(u"a a a"_qs);
        script.expect("32529", 1, {{4089, "a"}, {4087, "b"}, {4086, "1"}, {4085, "1"}});
        script.expect(scriptedAnswer("YESNOMSG", answerYes));
        // Cancel ends the whole run, unlike No, which passes over one match. The replacement
        // already made stays, and no not found message follows.
        script.expect(scriptedAnswer("YESNOMSG", answerCancel));
        window->handleCommand(editcmd::replace);
        QCOMPARE(text(*window), u"b a a"_qs);
        checkScript();
    }

    void undoOfInsertionAndRedo() {
        TEditorControl* ed = window->editor();
        ed->setText(u"hello\r\nworld"_qs);
        // "hello" and CR LF take offsets 0 to 6, so 7 to 12 selects "world". The inserted text has
        // 5 + 2 + 6 = 13 characters, so it ends at 20.
        ed->setSelection(7, 12);
        ed->InsertText(u"there\r\nfriend"_qs, false);
        QCOMPARE(text(*window), u"hello\nthere\nfriend"_qs);
        QCOMPARE(ed->insertStart(), 7);
        QCOMPARE(ed->insertEnd(), 20);
        QVERIFY(ed->ownUndo());
        // The control keeps its own undo for InsertText. It puts back the replaced text and
        // selects it again, and a second Undo brings the insertion back.
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), u"hello\nworld"_qs);
        QCOMPARE(ed->selectedPlainText(), u"world"_qs);
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), u"hello\nthere\nfriend"_qs);
        // Typing ends the own undo; Undo is then the widget's.
        QTest::keyClick(ed, Qt::Key_X);
        QVERIFY(!ed->ownUndo());
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), u"hello\nthere\nfriend"_qs);
        checkScript();
    }

    void splitInsertionUsesAutoIndent() {
        TEditorControl* ed = window->editor();
        ed->setAutoIndent(true);
        ed->setText(u"\tx"_qs);
        ed->setSelection(2, 2);
        // With true as the second argument the text goes in line by line: the empty line between
        // the two breaks is dropped, and each new line starts with the tab copied from the line
        // above.
        ed->InsertText(u"a\n\nb\nc"_qs, true);
        QCOMPARE(text(*window), u"\txa\n\tb\n\tc"_qs);
        // Enter at the very start of a line inserts no indentation.
        ed->setSelection(0, 0);
        QTest::keyClick(ed, Qt::Key_Return);
        QCOMPARE(text(*window), u"\n\txa\n\tb\n\tc"_qs);
    }

    void pasteStopsAtTheTextLimit() {
        TEditorControl* ed = window->editor();
        ed->setText(QString(32760, u'a'));
        ed->moveCursor(QTextCursor::End);
        // Room is left for six characters, and each line break takes two: "1", break, "2", break
        // fill it exactly, so "3" and what follows are dropped.
        QApplication::clipboard()->setText(u"1\n2\n3\n4"_qs);
        script.expect(scriptedAnswer("ERRORMSG", 1, "This text is too large!"));
        window->handleCommand(editcmd::paste);
        QCOMPARE(ed->textLength(), 32766);
        QVERIFY(text(*window).endsWith(u"a1\n2\n"_qs));
        // Typing at the limit is refused with the same message, which names the limit.
        ed->moveCursor(QTextCursor::End);
        script.expect(scriptedAnswer("ERRORMSG", 1, "holds at most 32766 characters"));
        // A refused key leaves the text as it was, so the length stays at the limit.
        QTest::keyClick(ed, Qt::Key_Z);
        QCOMPARE(ed->textLength(), 32766);
        checkScript();
    }

    void insertionAndLoadingStopAtTheTextLimit() {
        TEditorControl* ed = window->editor();
        ed->setTextLimit(10);
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        // Loading is cut like any other input, here from 13 characters to 10, and the cut text
        // still counts as unmodified.
        ed->setText(u"0123456789abc"_qs);
        QCOMPARE(text(*window), u"0123456789"_qs);
        QVERIFY(!ed->isModified());
        ed->setSelection(8, 10);
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        // Replacing the last two characters leaves 8, and "x" makes 9. The line break needs two
        // places and has one, so it is left out whole, and "yz" behind it is not moved up.
        ed->InsertText(u"x\r\nyz"_qs, false);
        QCOMPARE(text(*window), u"01234567x"_qs); // a line break takes two
        ed->setSelection(0, 0);
        // Inserting nothing must raise no message, so none is queued for it.
        ed->InsertText(u""_qs, false);
        ed->setSelection(9, 9);
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        // One place is free, but a break is never put in by halves, so the text stays at nine
        // characters.
        ed->InsertText(u"\r\n"_qs, false);
        QCOMPARE(text(*window), u"01234567x"_qs);
        checkScript();
    }

    void aCharacterOutsideTheBasicPlaneCountsOneInEveryLimitCheck() {
        TEditorControl* ed = window->editor();
        ed->setTextLimit(6);
        const QString face = QString::fromUcs4(U"\U0001F600");
        ed->setText(face.repeated(4)); // four characters, eight UTF-16 units
        QCOMPARE(ed->textLength(), 4);
        ed->moveCursor(QTextCursor::End);
        QTest::keyClick(ed, Qt::Key_A);
        // No key code stands for this character, so the event carries it as text. With the "a"
        // before it, this fills the limit of six.
        QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, face, Qt::NoModifier);
        QCOMPARE(text(*window), face.repeated(4) + u"a"_qs + face);
        // The seventh character, typed, pasted or inserted, passes the limit.
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        QTest::keyClick(ed, Qt::Key_B);
        QApplication::clipboard()->setText(face);
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        window->handleCommand(editcmd::paste);
        ed->setSelection(0, 1);
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        // Offsets 0 to 1 cover the whole first face, although it takes two UTF-16 units, so one of
        // the two inserted faces takes its place.
        ed->InsertText(face + face, false); // one character for one, the rest cut
        QCOMPARE(ed->textLength(), 6);
        QCOMPARE(text(*window), face.repeated(4) + u"a"_qs + face);
        checkScript();
    }

    void anyOtherInsertionIsCutBackToTheLimit() {
        TEditorControl* ed = window->editor();
        ed->setTextLimit(5);
        ed->setText(u"abc"_qs);
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        ed->moveCursor(QTextCursor::End);
        ed->insertPlainText(u"\n1234"_qs); // not one of the checked ways in
        // The cut may come after insertPlainText has returned, so the check keeps running the
        // event loop until the length fits. "abc" and a line break counted as two make 5, which
        // leaves no place for the digits.
        QTRY_COMPARE(ed->textLength(), 5);
        QCOMPARE(text(*window), u"abc\n"_qs);
        // What came in loses its end; the text that was there keeps its own.
        ed->setText(u"abc"_qs);
        script.expect(scriptedAnswer("ERRORMSG", 1, "too large"));
        ed->moveCursor(QTextCursor::Start);
        // Six characters against a limit of five: the last inserted one goes, and "abc" behind it
        // is untouched.
        ed->insertPlainText(u"123"_qs);
        QTRY_COMPARE(ed->textLength(), 5);
        QCOMPARE(text(*window), u"12abc"_qs);
        checkScript();
    }

    // A text beyond the limit shown whole and read-only: no way of editing changes it or
    // cuts it, and each attempt says why. setText makes the control editable again.
    void wholeTextBeyondTheLimitCannotBeChanged() {
        TEditorControl* ed = window->editor();
        ed->setTextLimit(10);
        const QString whole = u"0123456789\nabcdef"_qs;
        // The second argument is the reason shown when an edit is refused.
        ed->setWholeTextReadOnly(whole, u"kept whole, read-only"_qs);
        QVERIFY(ed->holdsTextBeyondLimit());
        QCOMPARE(text(*window), whole);
        QApplication::clipboard()->setText(u"pasted"_qs);
        // A selection is set so that cutting, deleting and changing case have something to work
        // on.
        ed->setSelection(0, 3);
        const std::vector<std::function<void()>> attempts = {
            [&] { QTest::keyClick(ed, Qt::Key_Z); },
            [&] { QTest::keyClick(ed, Qt::Key_Return); },
            [&] { QTest::keyClick(ed, Qt::Key_Backspace); },
            [&] { QTest::keyClick(ed, Qt::Key_Delete); },
            [&] { QTest::keyClick(ed, Qt::Key_Y, Qt::ControlModifier); },
            [&] { window->handleCommand(editcmd::paste); },
            [&] { window->handleCommand(editcmd::cut); },
            [&] { window->handleCommand(editcmd::clearAll); },
            [&] { window->handleCommand(editcmd::deleteSelection); },
            [&] { window->handleCommand(editcmd::upperCase); },
            [&] { window->handleCommand(editcmd::undo); },
            [&] { ed->InsertText(u"inserted"_qs, false); },
        };
        // One answer is queued before each attempt, so a way of editing that stays silent leaves
        // an answer over for the script check at the end. The text is compared once after all of
        // them, as it must survive the whole series.
        for (const auto& attempt : attempts) {
            script.expect(scriptedAnswer("ERRORMSG", 1, "kept whole, read-only"));
            attempt();
        }
        QCOMPARE(text(*window), whole);
        QVERIFY(!ed->isModified());
        // An ordinary setText with a text that fits ends the read-only state as well.
        ed->setText(u"abc"_qs);
        QVERIFY(!ed->holdsTextBeyondLimit());
        QVERIFY(!ed->isReadOnly());
        checkScript();
    }

    void settingTheSelectionScrollsItsLineToTheBottom() {
        TEditorControl* ed = window->editor();
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QString::number(i);
        ed->setText(lines.join(u"\r\n"));
        // Pending layout and resize events are handled first, so that the viewport height measured
        // next is the final one.
        QCoreApplication::processEvents();
        const int visible = ed->viewport()->height() / ed->fontMetrics().height();
        QVERIFY(visible > 2);
        const int position = ed->document()->findBlockByNumber(100).position();
        ed->setWidgetSelection(position, position + 3);
        // The scroll bar counts lines. If the top line is 100 - visible + 1, the last line in view
        // is 100.
        QCOMPARE(ed->verticalScrollBar()->value(), 100 - visible + 1);
        // A selection already in view does not scroll.
        ed->setWidgetSelection(position - 1, position - 1);
        QCOMPARE(ed->verticalScrollBar()->value(), 100 - visible + 1);

        // The selection's start decides, even when its end (the caret) lies further down;
        // with TryFix2 the caret is scrolled into view instead.
        const int further = ed->document()->findBlockByNumber(150).position();
        // This brings the view back to the top, so that the next selection has to scroll again.
        ed->setWidgetSelection(0, 0);
        ed->setWidgetSelection(position, further);
        QCOMPARE(ed->verticalScrollBar()->value(), 100 - visible + 1);
        // The flag is set while the second window is built and shown, and cleared right after, so
        // that it does not stay in the settings for later tests. The window must have read it by
        // then.
        QVERIFY(writeFlag(sectionRareUsageFlags, keyTryFix2, true));
        TEditWindow fix2;
        fix2.resize(400, 300);
        fix2.show();
        writeFlag(sectionRareUsageFlags, keyTryFix2, false);
        fix2.editor()->setText(lines.join(u"\r\n"));
        QCoreApplication::processEvents();
        fix2.editor()->setWidgetSelection(position, further);
        QVERIFY(fix2.editor()->verticalScrollBar()->value() > 150 - visible);
    }

    void busyProgramIgnoresChangesButNotAHandedOverFindNext() {
        TEditorControl* ed = window->editor();
        ed->setText(u"abc abc"_qs);
        ed->selectAll();
        // The search text is put into the settings directly, so Find Next has something to look
        // for without the dialog.
        programSearchSettings().findText = "abc";
        beginLongOperation("folder search");
        // All of the text is selected, so the command would change it if the running operation did
        // not block it.
        window->handleCommand(editcmd::upperCase);
        QCOMPARE(text(*window), u"abc abc"_qs);
        ed->setSelection(0, 0);
        window->handleCommand(editcmd::findNext);
        QCOMPARE(ed->selectionEnd(), 3);
        // The running operation is program-wide state, so it is ended here before the next test
        // starts.
        endLongOperation();
    }

    void escapeCancelsARunningLongOperation() {
        TEditorControl* ed = window->editor();
        beginLongOperation("test");
        QTest::keyClick(ed, Qt::Key_Escape);
        QVERIFY(cancelRequested);
        // Escape merely sets the request. The poll then reports the cancellation and also ends the
        // operation, so no separate end call is needed.
        QVERIFY(pollLongOperation());
        QVERIFY(!longOperationRunning);
    }

    void convertIntoParagraphAndUndo() {
        TEditorControl* ed = window->editor();
        // Word wrap is turned on because the command otherwise asks about it first, and no answer
        // is queued for that.
        ed->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        ed->setText(u"one\r\ntwo\r\nthree\r\n\r\nnext"_qs);
        // "one", "two" and "three" begin at 0, 5 and 10, with two places for each break, so 15 is
        // the end of "three". Its own line break and the blank line stay outside and survive.
        ed->setSelection(0, 15);
        window->handleCommand(editcmd::convertIntoParagraph);
        QCOMPARE(text(*window), u"one two three\n\nnext"_qs);
        QCOMPARE(ed->selectedPlainText(), u"one two three"_qs);
        // The conversion goes through the control's own undo, so Undo takes it back and a second
        // Undo applies it again.
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), u"one\ntwo\nthree\n\nnext"_qs);
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), u"one two three\n\nnext"_qs);
        checkScript();
    }

    void convertIntoParagraphQuestions() {
        TEditorControl* ed = window->editor();
        // Not word wrapped: the warning comes first; No ends the command.
        ed->setText(u"a\r\nb"_qs);
        ed->selectAll();
        script.expect(scriptedAnswer("YESNOMSG", answerNo, "not word-wrapped"));
        window->handleCommand(editcmd::convertIntoParagraph);
        QCOMPARE(text(*window), u"a\nb"_qs);
        // Embedded blanks: the spacing is selected while asked; No leaves the text, and
        // the spacing selected for the user to check.
        ed->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        ed->setText(u"x\r\nab   cd"_qs);
        ed->selectAll();
        ScriptedAnswer blanks = scriptedAnswer("YESNOMSG", answerNo, "embedded blanks");
        // The check runs while the question is being asked, which shows that the selection is
        // already on the spacing by then. "x" and CR LF take 0 to 2 and "ab" 3 and 4, so the three
        // blanks are 5 to 8.
        blanks.matches = [ed](const DialogRequest&) {
            return ed->selectionStart() == 5 && ed->selectionEnd() == 8;
        };
        script.expect(blanks);
        window->handleCommand(editcmd::convertIntoParagraph);
        QCOMPARE(text(*window), u"x\nab   cd"_qs);
        QCOMPARE(ed->selectionStart(), 5);
        QCOMPARE(ed->selectionEnd(), 8);
        QCOMPARE(script.requests().back().title, std::string("TarnFolders Warning"));
        checkScript();
    }

    void caseCommandsAndLineDeletion() {
        TEditorControl* ed = window->editor();
        ed->setText(u"straße ÿes\r\nsecond\r\nthird"_qs);
        ed->setSelection(0, 10);
        window->handleCommand(editcmd::upperCase);
        // The sharp s has no capital of one character in the code page and stays as it is, so the
        // text keeps its length.
        QCOMPARE(text(*window), u"STRAßE ŸES\nsecond\nthird"_qs);
        window->handleCommand(editcmd::undo);
        QCOMPARE(text(*window), u"straße ÿes\nsecond\nthird"_qs);
        // The second line begins at 12, behind ten characters and a line break, so the caret
        // stands inside it. Ctrl+Y removes the line with its break and leaves the caret at 12.
        ed->setSelection(14, 14);
        QTest::keyClick(ed, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text(*window), u"straße ÿes\nthird"_qs);
        QCOMPARE(ed->selectionStart(), 12);
        // "third" is now the last line and has no break of its own, so the one before it remains.
        QTest::keyClick(ed, Qt::Key_F10, Qt::ControlModifier);
        QCOMPARE(text(*window), u"straße ÿes\n"_qs);
    }

    void editMenuStateFollowsTheControl() {
        TEditorControl* ed = window->editor();
        // The clipboard is shared by all tests in the program, so text from an earlier one would
        // enable Paste.
        QApplication::clipboard()->clear();
        EditMenuStates s = window->editMenuState();
        QVERIFY(!isEnabled(s, editcmd::selectAll));
        QVERIFY(!isEnabled(s, editcmd::paste));
        ed->setText(u"abc"_qs);
        ed->setSelection(0, 1);
        QApplication::clipboard()->setText(u"x"_qs);
        s = window->editMenuState();
        QVERIFY(isEnabled(s, editcmd::selectAll));
        QVERIFY(isEnabled(s, editcmd::cut));
        QVERIFY(isEnabled(s, editcmd::paste));
        // Loading a text gives nothing to undo; the insertion that follows does.
        QVERIFY(!isEnabled(s, editcmd::undo));
        ed->InsertText(u"z"_qs, false);
        QVERIFY(isEnabled(window->editMenuState(), editcmd::undo));
    }

    void ansiTextKeepsEveryByteAndReportsTheRest() {
        TEditorControl* ed = window->editor();
        // The literal is in two parts because a hex escape would take in the "b" as another digit.
        // It holds eight bytes, CR and LF among them. The no-break space 0xA0 is a telling one, as
        // Qt's plain text form turns it into an ordinary blank.
        const std::string ansi = "a\xA0"
                                 "b\x80\r\nc\xFF";
        ed->setAnsiText(ansi);
        QCOMPARE(ed->textLength(), 8);
        int lost = -1;
        QCOMPARE(ed->ansiText(&lost), ansi);
        QCOMPARE(lost, 0);
        QSignalSpy spy(ed, &TEditorControl::nonAnsiTextEntered);
        ed->moveCursor(QTextCursor::End);
        // This way in checks no characters beforehand, so the control has to notice the foreign
        // letter from the change itself and report it once.
        ed->insertPlainText(u"ж"_qs);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(ed->nonAnsiCount(), 1);
        ed->ansiText(&lost);
        QCOMPARE(lost, 1);
    }

    void activatingClickIsWithheld() {
        TEditorControl* ed = window->editor();
        ed->setText(u"first line\r\nsecond line"_qs);
        ed->setSelection(0, 0);
        window->setActivationMarker(0);
        // Activation raises the marker from 0 to 1. The next click uses it up, sets it back to 0
        // and does not move the caret, so a click meant to activate the window keeps the
        // selection.
        window->markActivated();
        QCOMPARE(window->activationMarker(), 1);
        QTextCursor at(ed->document());
        // Document positions count a break as one, so the second line begins at 11 and 15 lies
        // inside it. The control's offsets count two, hence the comparison with 12 below.
        at.setPosition(15);
        const QPoint inSecondLine = ed->cursorRect(at).center();
        QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, inSecondLine);
        QCOMPARE(ed->selectionStart(), 0); // withheld
        QCOMPARE(window->activationMarker(), 0);
        QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, inSecondLine);
        QVERIFY(ed->selectionStart() > 12);
        // A size change sets the marker to -9, and activation then leaves it.
        window->resize(500, 300);
        QCOMPARE(window->activationMarker(), -9);
        window->markActivated();
        QCOMPARE(window->activationMarker(), -9);
    }

    void numericFieldRanges() {
        TNumericField field(u"Left margin"_qs);
        QVERIFY(field.setIntegerRange(1, 250, 30));
        QCOMPARE(field.text(), u"30"_qs);
        // The longest value in the range, 250, has three digits.
        QCOMPARE(field.maxLength(), 3);
        QVERIFY(!field.setIntegerRange(1, 250, 300));
        // The letter leaves no trace in the field. 300 has as many digits as the field allows, so
        // it is the reading of the value, not the typing, that refuses it.
        QTest::keyClicks(&field, u"x0"_qs);
        QCOMPARE(field.text(), u"300"_qs);
        long value = 0;
        script.expect(
            scriptedAnswer("ERRORMSG", 1,
                           "Invalid entry '300' for Left margin! Please enter a value between 1 "
                           "and 250."));
        QVERIFY(!field.readValue(value));
        // The refused entry is selected, so that typing replaces it.
        QCOMPARE(field.selectedText(), u"300"_qs);
        // The same field can change to real numbers. Its message shows the limits with two
        // decimals, so 0.5 appears as 0.50.
        QVERIFY(field.setRealRange(0.5, 12.0, 1.25));
        QCOMPARE(field.text(), u"1.25"_qs);
        double real = 0;
        QVERIFY(field.readValue(real));
        QCOMPARE(real, 1.25);
        field.setText(u"13"_qs);
        script.expect(scriptedAnswer("ERRORMSG", 1, "between 0.50 and 12.00"));
        QVERIFY(!field.readValue(real));
        checkScript();
    }

    void inputDialogThroughTheService() {
        std::string name = "Old name";
        ScriptedAnswer a = scriptedAnswer("32514", 1);
        a.fields = {{4090, "New name"}};
        // This looks at what the dialog is given before the answer goes in: 4091 holds the prompt
        // and 4090 the old name, which the scripted field then replaces.
        a.matches = [](const DialogRequest& r) {
            return r.title == "Rename A Topic" && r.fields.at(4091) == "Enter New Topic Name" &&
                   r.fields.at(4090) == "Old name";
        };
        script.expect(a);
        QVERIFY(runInputDialog("Rename A Topic", "Enter New Topic Name", name, 256, true));
        QCOMPARE(name, std::string("New name"));
        // The scripted field is filled here too, but after a cancelled dialog the caller's string
        // must stay as it was.
        script.expect("32514", 2, {{4090, "ignored"}});
        QVERIFY(!runInputDialog("Add A Topic", "", name, 256));
        QCOMPARE(name, std::string("New name"));
        checkScript();
    }

    void realFindDialogRefusesCharactersOutsideTheCodePage() {
        registerEditorDialogs();
        // This test runs the real Qt dialog, so the Qt service takes the place of the scripted one
        // here.
        QtDialogService qt;
        ScopedDialogService useQt(&qt);
        QString typedBack, selectedOnOpen;
        // The dialog call blocks in its own event loop, so the steps are queued beforehand and run
        // once the dialog is open. What they see is kept in the outer variables and compared after
        // it has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* field = qobject_cast<QLineEdit*>(findControl(dialog, 4089));
            QVERIFY(field);
            QCOMPARE(field->maxLength(), 254);
            QCOMPARE(field->text(), u"start"_qs);
            // The selection may be made only after the dialog has appeared, so it is waited for.
            QTest::qWaitFor([field] { return field->hasSelectedText(); }, 1000);
            selectedOnOpen = field->selectedText();
            field->selectAll();
            QTest::keyClicks(field, u"w"_qs);
            // The event is built by hand to carry a Cyrillic letter as its text. The field must
            // drop it and still take the letters around it, which leaves "wort".
            QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"ж"_qs);
            QApplication::sendEvent(field, &cyrillic);
            QTest::keyClicks(field, u"ort"_qs);
            typedBack = field->text();
            qobject_cast<QCheckBox*>(findControl(dialog, 4088))->setChecked(true);
            dialog->accept();
        });
        TSearchSettings s;
        s.findText = "start";
        QVERIFY(runSearchDialog(s, false, window.get()));
        // The last search text comes selected, so typing replaces it.
        QCOMPARE(selectedOnOpen, u"start"_qs);
        QCOMPARE(typedBack, u"wort"_qs);
        QCOMPARE(s.findText, std::string("wort"));
        QVERIFY(s.caseSensitive());
    }
};

// The class with Q_OBJECT is defined in this source file, so the output of moc has to be included
// here as well.
TARN_QTEST_MAIN(EditWindowTest)
#include "edit_window_test.moc"
