/*
 * Runs the Qt side of the dialogs against real widgets: message boxes are built from their
 * resources, placed, sized, answered by mouse and keyboard, and their end codes compared. Tests of
 * modal boxes first arm a timer that acts on the dialog, then make the call that blocks until that
 * action closes it. Later tests install the Qt hooks on a local frame and follow long operations,
 * the search cancel dialog and the wait cursor through the shared busy state. Each of those must
 * clear the hooks before its frame goes out of scope.
 */
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/ui_hooks.h"
#include "qt_test_main.h"
#include "qtservices/dialog_fields.h"
#include "qtservices/dialog_sizing.h"
#include "qtservices/message_dialog.h"
#include "qtservices/qt_dialog_service.h"
#include "qtservices/qt_ui_hooks.h"
#include "qtservices/search_cancel_dialog.h"
#include "resources/dialog_resources.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <functional>

using namespace tarn;

namespace {

// Runs action on the next modal dialog as soon as it is shown.
void whenModalShown(std::function<void(QDialog*)> action) {
    // Must be armed before the call that opens the dialog, because that call does not return until
    // the dialog ends. The timer fires inside the dialog's own event loop and polls every 5 ms
    // until a modal dialog is there, so each call needs a dialog to follow it.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, since an action may process events itself and would
            // otherwise be started a second time. The timer is in the middle of its own signal
            // here, so it is deleted later and not at once.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

void clickButton(QDialog* dialog, int id) {
    auto* button = qobject_cast<QPushButton*>(findControl(dialog, id));
    // On failure this returns from the helper only; the test is marked as failed but its caller
    // goes on.
    QVERIFY(button);
    button->click();
}

// A top of -1 asks for no particular place, the same value nextMessageTop holds when it is unset.
DialogRequest messageRequest(const char* resource, const QString& body, int top = -1) {
    DialogRequest request;
    request.resource = resource;
    request.title = "TarnFolders";
    request.fields[messageBodyId] = body.toStdString();
    request.requestedTop = top;
    return request;
}

} // namespace

class MessageDialogTest : public QObject {
    Q_OBJECT
    QtDialogService service;

private slots:
    void initTestCase() {
        registerMessageDialogs();
        // Installed globally as well, because errorBox, askYesNo and askYesNoCancel find their
        // service that way and not through the member.
        setDialogService(&service);
    }
    // The service is a member of this object, so the global pointer must be dropped before the
    // object goes away.
    void cleanupTestCase() { setDialogService(nullptr); }

    void buildsTheResourceControls_data() {
        QTest::addColumn<QString>("resource");
        // Button ids double as end codes: 1 alone for the plain boxes, and 6, 7 and 2 for yes, no
        // and cancel.
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("picture");
        QTest::newRow("error") << "ERRORMSG" << QList<int>{1} << errorPictureId;
        QTest::newRow("information") << "INFOMSG" << QList<int>{1} << informationPictureId;
        QTest::newRow("question") << "YESNOMSG" << QList<int>{6, 7, 2} << questionPictureId;
    }
    void buildsTheResourceControls() {
        QFETCH(QString, resource);
        QFETCH(QList<int>, buttons);
        QFETCH(int, picture);
        const DialogResource* description = findDialogResource(resource.toStdString());
        QVERIFY(description);
        // Built directly, without the service and without being shown, so what follows checks only
        // what the constructor sets up.
        TMessageDialog dialog(*description, messageRequest(description->name, "Body"));
        QCOMPARE(dialog.windowTitle(), QString("TarnFolders"));
        auto* edit = qobject_cast<QPlainTextEdit*>(findControl(&dialog, messageBodyId));
        QVERIFY(edit);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->toPlainText(), QString("Body"));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(192, 192, 192));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
        for (int id : buttons)
            QVERIFY2(qobject_cast<QPushButton*>(findControl(&dialog, id)),
                     qPrintable(QString::number(id)));
        auto* pictureLabel = qobject_cast<QLabel*>(findControl(&dialog, picture));
        QVERIFY(pictureLabel);
        QVERIFY(!pictureLabel->pixmap().isNull());
        // The edit sits at its dialog-unit rectangle: 146 units wide is wider than the
        // picture column and ends inside the dialog.
        QVERIFY(edit->geometry().left() > pictureLabel->geometry().right());
        QVERIFY(edit->geometry().right() < dialog.width());
        // The first button stands for the whole button row: the text must end above it.
        QVERIFY(edit->geometry().bottom() <
                findControl(&dialog, buttons.first())->geometry().top());
    }

    void convertsCrLfBodiesToLines() {
        TMessageDialog dialog(*findDialogResource("ERRORMSG"),
                              messageRequest("ERRORMSG", "one\r\ntwo"));
        QCOMPARE(dialog.messageEdit()->toPlainText(), QString("one\ntwo"));
        // Two blocks show that the pair counts as one line break; a carriage return taken for a
        // break of its own would give three.
        QCOMPARE(dialog.messageEdit()->document()->blockCount(), 2);
    }

    void placesTheDialogBelowOrAboveTheRequestedTop() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const DialogResource& resource = *findDialogResource("YESNOMSG");

        TMessageDialog below(resource, messageRequest("YESNOMSG", "Replace?", 100));
        below.show();
        // The dialog goes 30 pixels below the requested top: 100 + 30 = 130.
        QCOMPARE(below.frameGeometry().top(), 130);
        const int left = below.frameGeometry().left();
        below.hide();

        // Only 40 pixels remain under this top, too few for the dialog 30 pixels further down, so
        // it has to go above.
        const int nearBottom = screen.bottom() - 40;
        TMessageDialog above(resource, messageRequest("YESNOMSG", "Replace?", nearBottom));
        above.show();
        // Above means that the bottom edge of the frame rests on the requested top. The left edge
        // is the same as in the case below.
        QCOMPARE(above.frameGeometry().top(), nearBottom - above.frameGeometry().height());
        QCOMPARE(above.frameGeometry().left(), left);
        above.hide();

        TMessageDialog unplaced(resource, messageRequest("YESNOMSG", "Replace?"));
        unplaced.show();
        // Without a request the dialog must merely not land where the first one did; its exact
        // place is left open.
        QVERIFY(unplaced.frameGeometry().top() != 130);
        unplaced.hide();
    }

    void nextMessageTopPlacesOnlyTheNextDialog() {
        // Expected at 50 + 30 = 80. The variable is read when the question is asked, so it has to
        // be set before the call.
        nextMessageTop = 50;
        int firstTop = -1, secondTop = -1;
        whenModalShown([&](QDialog* dialog) {
            firstTop = dialog->frameGeometry().top();
            clickButton(dialog, 6);
        });
        QCOMPARE(askYesNoCancel(applicationName, "Replace this occurrence?"), answerYes);
        // Already used up by the first question, which is why the second one must not appear at 80
        // too.
        QCOMPARE(nextMessageTop, std::int16_t(-1));
        whenModalShown([&](QDialog* dialog) {
            secondTop = dialog->frameGeometry().top();
            clickButton(dialog, 7);
        });
        QCOMPARE(askYesNoCancel(applicationName, "Replace this occurrence?"), answerNo);
        QCOMPARE(firstTop, 80);
        QVERIFY(secondTop != 80);
    }

    // A message box grows to its text, up to a sensible width where the text wraps and
    // up to most of the screen's height; only a longer text keeps the scroll bar. The box
    // never shrinks below its resource.
    void messageBoxesGrowToTheirText_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<int>("lines"); // -1: any number
        QStringList thirty;
        for (int i = 0; i < 30; ++i)
            thirty << QString("Line %1").arg(i);
        QStringList hundreds;
        for (int i = 0; i < 400; ++i)
            hundreds << QString("Line %1").arg(i);
        QTest::newRow("short") << "INFOMSG"
                               << "Saved." << false << 1;
        QTest::newRow("word count")
            << "INFOMSG"
            << "Total number of words = 1234567\r\nTotal size in characters = 7654321" << false
            << 2;
        // The number of lines depends on where the user's font makes the text wrap, so -1 leaves
        // it unchecked here and in the other wrapped rows.
        QTest::newRow("long error")
            << "ERRORMSG"
            << "TarnFolder file '/home/someone/Documents/Projects/notes.trn' seems "
               "corrupted.\r\n\r\nUse 'FIXTRN.EXE' utility under DOS to fix this file. You "
               "can at least recover last saved data from the backup file 'TBK' by renaming "
               "it to a 'TRN' file."
            << false << -1;
        // One run of 246 characters without a space. It must break inside the word, or the box
        // would have to grow too wide or scroll.
        QTest::newRow("long path") << "YESNOMSG"
                                   << "/very/" + QString("long").repeated(60) << false << -1;
        QTest::newRow("thirty lines") << "INFOMSG" << thirty.join("\r\n") << false << 30;
        QTest::newRow("one long paragraph")
            << "INFOMSG" << QString("word ").repeated(200) << false << -1;
        QTest::newRow("beyond the screen") << "INFOMSG" << hundreds.join("\r\n") << true << 400;
    }
    void messageBoxesGrowToTheirText() {
        QFETCH(QString, resource);
        QFETCH(QString, body);
        QFETCH(bool, scrolls);
        QFETCH(int, lines);
        const DialogResource& source = *findDialogResource(resource.toStdString());
        TMessageDialog box(source, messageRequest(source.name, body));
        // Taken before the box is shown, as the lower bound for the size it ends up with.
        const QSize built = box.size();
        box.show();
        // The scroll bar's visibility and the final geometry mean something only once the window
        // is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QPlainTextEdit* edit = box.messageEdit();
        QScrollBar* bar = edit->verticalScrollBar();
        QCOMPARE(bar->isVisible(), scrolls);
        if (!scrolls) {
            // Nothing to scroll: the whole text shows.
            QCOMPARE(bar->maximum(), 0);
            // Compares the lines after wrapping with those that fit in the edit, so a text that is
            // cut off without a scroll bar is caught as well.
            QVERIFY(box.bodyLineCount() <= box.fittingLineCount());
        }
        if (lines >= 0)
            QCOMPARE(box.bodyLineCount(), lines);
        // Within the screen, and every control inside the box.
        const QRect screen = box.screen()->availableGeometry();
        QVERIFY(box.width() <= screen.width() && box.height() <= screen.height());
        QVERIFY(box.width() >= built.width() && box.height() >= built.height());
        // A direct child's geometry is relative to the box and can be compared with its rect.
        // Children that are windows of their own have screen coordinates and are left out.
        for (QWidget* control : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow())
                QVERIFY2(box.rect().contains(control->geometry()),
                         control->metaObject()->className());
        QVERIFY(fitLineCount > 0);
    }

    void closingOrEscapeEndsWithCancel_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("escape");
        QTest::newRow("question closed") << "YESNOMSG" << false;
        QTest::newRow("question escape") << "YESNOMSG" << true;
        // The error box has no cancel button, yet closing it must still end with 2 and not with
        // the 1 of its only button.
        QTest::newRow("error closed") << "ERRORMSG" << false;
    }
    void closingOrEscapeEndsWithCancel() {
        QFETCH(QString, resource);
        QFETCH(bool, escape);
        whenModalShown([escape](QDialog* dialog) {
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        // The temporary byte array behind the resource name lives until this whole statement ends,
        // so it outlasts the run.
        const DialogResult result =
            service.run(messageRequest(resource.toLatin1().constData(), "Close me"));
        QCOMPARE(result.endCode, 2);
    }

    void yesNoQuestionsHaveNoCancelAndClosingIsNo() {
        // askYesNo: Yes and No only; Escape, closing and C answer No.
        for (int how = 0; how < 3; ++how) {
            whenModalShown([how](QDialog* dialog) {
                // The cancel control still exists in this box but is hidden, so the test has to
                // ask for its visibility and not for its absence.
                QVERIFY(!findControl(dialog, answerCancel)->isVisible());
                QVERIFY(findControl(dialog, answerYes)->isVisible());
                if (how == 0)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else if (how == 1)
                    dialog->close();
                else
                    QTest::keyClick(dialog, Qt::Key_C); // the hidden Cancel's letter
                // Ends the box if the key before left it open, so the call returns. Whichever of
                // the two keys closes it, the answer must be No.
                if (dialog->isVisible())
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
            // The extra argument goes through the format: the question reads "Delete 3 topics?".
            QCOMPARE(askYesNo("TarnFolders", "Delete %d topics?", 3), answerNo);
        }
        whenModalShown([](QDialog* dialog) { clickButton(dialog, answerYes); });
        QCOMPARE(askYesNo("TarnFolders", "%s", "Delete?"), answerYes);
    }

    void buttonsEndWithTheirIds() {
        for (int id : {6, 7, 2}) {
            whenModalShown([id](QDialog* dialog) { clickButton(dialog, id); });
            QCOMPARE(service.run(messageRequest("YESNOMSG", "Save?")).endCode, id);
        }
        whenModalShown([](QDialog* dialog) { clickButton(dialog, 1); });
        // There is no result to compare here; the test gets past this line only if the click on
        // button 1 ends the box.
        errorBox("%s", "Done");
    }

    void questionBoxesAnswerTheirLettersAloneOrWithAlt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("alt");
        // With the focus in the read-only text the letter reaches the edit first, so the box must
        // answer it from there too.
        QTest::addColumn<bool>("inBody"); // the body has the focus
        QTest::addColumn<int>("answer");
        QTest::newRow("Y") << int(Qt::Key_Y) << false << false << 6;
        QTest::newRow("N") << int(Qt::Key_N) << false << false << 7;
        QTest::newRow("C") << int(Qt::Key_C) << false << false << 2;
        QTest::newRow("N in the body") << int(Qt::Key_N) << false << true << 7;
        QTest::newRow("Alt+N") << int(Qt::Key_N) << true << false << 7;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << true << false << 2;
    }
    void questionBoxesAnswerTheirLettersAloneOrWithAlt() {
        QFETCH(int, key);
        QFETCH(bool, alt);
        QFETCH(bool, inBody);
        QFETCH(int, answer);
        bool stayedAfterOtherLetter = false;
        whenModalShown([&](QDialog* dialog) {
            // The cast relies on YESNOMSG being built as a TMessageDialog, which the registration
            // in initTestCase provides.
            auto* message = static_cast<TMessageDialog*>(dialog);
            if (inBody)
                message->messageEdit()->setFocus();
            // The focus widget can be null if the platform has not activated the window; the
            // dialog itself then receives the keys.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            // A letter of no button does nothing.
            QTest::keyClick(target, Qt::Key_X);
            // Kept for a check after the run, so that a box closed by the wrong letter is not
            // mistaken for one closed by the right key.
            stayedAfterOtherLetter = dialog->isVisible();
            QTest::keyClick(target, Qt::Key(key), alt ? Qt::AltModifier : Qt::NoModifier);
            // A button's own Alt key clicks it with a short animation, whose timer a busy
            // machine can hold up for a while.
            if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 5000))
                dialog->done(99); // the key did not answer
        });
        // No row expects the 99 used for a key that had no effect, so the box is closed by force
        // and the test does not hang.
        QCOMPARE(service.run(messageRequest("YESNOMSG", "Save the changes?")).endCode, answer);
        QVERIFY(stayedAfterOtherLetter);
    }

    void fieldsGoInAndComeOutById() {
        // A dialog made only for this test, with one control of each supported kind, so that the
        // transfer of fields can be checked apart from the message boxes.
        registerDialogFactory("FIELDTEST", [](const DialogRequest&, QWidget* owner) {
            auto* dialog = new QDialog(owner);
            setControlId(new QLineEdit(dialog), 10);
            setControlId(new QPlainTextEdit(dialog), 11);
            setControlId(new QTextEdit(dialog), 12);
            setControlId(new QCheckBox(dialog), 13);
            setControlId(new QRadioButton(dialog), 14);
            auto* spin = new QSpinBox(dialog);
            spin->setRange(0, 500);
            setControlId(spin, 15);
            auto* combo = new QComboBox(dialog);
            // A combo box that is not editable can show only one of its items, so the value sent
            // in for field 16 has to be in this list.
            combo->addItems({"Arial", "Courier New", "Times New Roman"});
            setControlId(combo, 16);
            setControlId(new QLabel(dialog), 17);
            return dialog;
        });
        QWidget owner;
        // The lookup refers to a local widget, so it must be reset before this function returns.
        QtDialogService::setOwnerLookup([&owner] { return &owner; });
        DialogRequest request;
        request.resource = "FIELDTEST";
        request.title = "Fields";
        request.fields = {{10, "Grüße"}, {11, "a\nb"}, {12, "rich"},        {13, "1"},
                          {14, "0"},     {15, "42"},   {16, "Courier New"}, {17, "static"}};
        QWidget* parent = nullptr;
        QString title, label;
        // Records what went in, then changes fields 10 and 14 only. The others must come back as
        // they were sent.
        whenModalShown([&](QDialog* dialog) {
            parent = dialog->parentWidget();
            title = dialog->windowTitle();
            label = qobject_cast<QLabel*>(findControl(dialog, 17))->text();
            qobject_cast<QLineEdit*>(findControl(dialog, 10))->setText("Neu");
            qobject_cast<QRadioButton*>(findControl(dialog, 14))->setChecked(true);
            dialog->done(1);
        });
        const DialogResult result = service.run(request);
        // Reset before the comparisons, because a failing one returns at once and would leave a
        // lookup to a dead widget.
        QtDialogService::setOwnerLookup(nullptr);
        QCOMPARE(parent, &owner);
        QCOMPARE(title, QString("Fields"));
        QCOMPARE(label, QString("static"));
        QCOMPARE(result.endCode, 1);
        // Field 17 is missing on purpose: a label is filled from the request but not read back.
        // Checkable buttons travel as "0" and "1", so field 14 goes in as "0" and returns as "1".
        const std::map<int, std::string> expected = {{10, "Neu"},        {11, "a\nb"}, {12, "rich"},
                                                     {13, "1"},          {14, "1"},    {15, "42"},
                                                     {16, "Courier New"}};
        QCOMPARE(result.fields, expected);
    }

    void unknownResourcesCancel() {
        DialogRequest request;
        request.resource = "NOSUCHDIALOG";
        // A resource nobody registered opens no dialog, and the run gives the cancel code without
        // blocking.
        QCOMPARE(service.run(request).endCode, 2);
    }

    void hooksDriveTheFrame() {
        QWidget frame;
        frame.setGeometry(100, 100, 400, 300);
        frame.show();
        installQtUiHooks(&frame);

        enableFrame(false);
        QVERIFY(!frame.isEnabled());
        enableFrame(true);
        QVERIFY(frame.isEnabled());

        bool ran = false;
        // A zero timer fires only when events are processed, so the flag shows that the flush
        // handles all kinds of events and not just painting.
        QTimer::singleShot(0, [&ran] { ran = true; });
        flushAllMessages();
        QVERIFY(ran);

        auto* progress = new QDialog(&frame);
        progress->show();
        QPointer<QDialog> watched(progress);
        progressDialog = progress;
        beginLongOperation("Searching");
        // Set after the operation has begun, because beginning one clears the flag.
        cancelRequested = true;
        QVERIFY(pollLongOperation());
        QVERIFY(progressDialog.isNull());
        // The raw pointer may still be used here: the dialog is hidden at once, but its deletion
        // waits as a posted event.
        QVERIFY(!progress->isVisible());
        // A test function does not return to an event loop in between, so the pending deletion has
        // to be carried out explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        // The hooks act on the local frame, so they go before it does.
        uiHooks() = UiHooks{};
    }

    // The cancel dialog of a replace of all occurrences: its button, Escape and closing
    // it each stop a worker loop at the poll that delivers them, while the frame goes on
    // taking input; ending the operation takes the dialog away.
    void searchCancelDialogStopsTheLongOperation() {
        QWidget frame;
        frame.setGeometry(100, 100, 400, 300);
        frame.show();
        installQtUiHooks(&frame);
        // Three ways for the user to give up; each must have the same effect on the operation.
        const std::pair<const char*, std::function<void(QDialog*)>> ways[] = {
            {"button", [](QDialog* d) { clickButton(d, searchCancelButtonId); }},
            {"escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
            {"close", [](QDialog* d) { d->close(); }},
        };
        for (const auto& [way, action] : ways) {
            beginLongOperation("Searching for text...");
            QPointer<QDialog> dialog = openSearchCancelDialog(&frame);
            QVERIFY2(dialog, way);
            // Opening the dialog also registers it as the progress dialog, which is how the end of
            // the operation finds it.
            QCOMPARE(progressDialog.data(), dialog.data());
            QVERIFY(dialog->isVisible());
            // It must not be modal, or the frame would get no input while the worker loop runs.
            QVERIFY(!dialog->isModal());
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(dialog->windowTitle(), u"Search/Replace"_qs);
            auto* text = qobject_cast<QLabel*>(findControl(dialog, searchCancelTextId));
            QVERIFY(text);
            QCOMPARE(text->text(),
                     u"Press 'Cancel' to stop the search/replace operation at any time."_qs);
            // Its text and caption show whole in the user's font.
            QVERIFY(text->height() >= text->heightForWidth(text->width()));
            QVERIFY(dialog->width() >= captionWidth(dialog->windowTitle(), dialog));

            bool frameReached = false;
            // Queued with the frame as its receiver, so it can run only if the next poll lets
            // events through to the frame.
            QTimer::singleShot(0, &frame, [&frameReached] { frameReached = true; });
            QVERIFY2(!pollLongOperation(), way);
            QVERIFY(frameReached);
            // The action is queued and not called directly, so it happens inside the poll. That
            // poll must already return true and not leave the cancel to the next one. The copy in
            // the capture is needed because a structured binding could not be captured by name
            // before C++20.
            QTimer::singleShot(0, dialog, [action = action, dialog] { action(dialog); });
            QVERIFY2(pollLongOperation(), way);
            QVERIFY(!longOperationRunning);
            QVERIFY(progressDialog.isNull());
            // Hidden by now but not yet deleted, so the guarded pointer still leads to the dialog
            // until the next step.
            QVERIFY(!dialog->isVisible());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(dialog.isNull(), way);
        }
        // Left over after its operation ended, its button simply takes it away.
        QPointer<QDialog> stray = openSearchCancelDialog(&frame);
        // Cuts the link to the busy state, so the dialog is still open while no operation knows
        // about it.
        progressDialog.clear();
        clickButton(stray, searchCancelButtonId);
        // A cancel set now would have no operation to stop, so the click may only remove the
        // dialog.
        QVERIFY(!cancelRequested);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(stray.isNull());
        uiHooks() = UiHooks{};
    }

    void waitCursorIsNeverLeftBehind() {
        QWidget frame;
        frame.setGeometry(100, 100, 400, 300);
        frame.show();
        installQtUiHooks(&frame);
        // The wait cursor is put on only while the pointer is over the frame, so the pointer has
        // to be there first.
        QCursor::setPos(frame.frameGeometry().center());
        if (!frame.frameGeometry().contains(QCursor::pos()))
            QSKIP("this platform does not move the cursor");
        beginWaitCursor();
        QVERIFY(waitCursorShown);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Leaves the frame while the cursor is on. Ending the wait must take it off all the same,
        // so it cannot depend on where the pointer is then.
        QCursor::setPos(frame.frameGeometry().bottomRight() + QPoint(50, 50));
        endWaitCursor();
        QVERIFY(!waitCursorShown);
        QVERIFY(!QApplication::overrideCursor());

        beginWaitCursor(); // the mouse is outside: no hourglass to take off later
        QVERIFY(!QApplication::overrideCursor());
        endWaitCursor();
        uiHooks() = UiHooks{};
    }

    void afterStartUpThePointerComingInGetsTheHourglass() {
        QWidget frame;
        frame.setGeometry(100, 100, 400, 300);
        frame.show();
        bool startupComplete = false;
        // The function is asked again as events arrive, so changing the local flag below takes
        // effect without installing the hooks anew.
        installQtUiHooks(&frame, [&startupComplete] { return startupComplete; });
        QCursor::setPos(frame.frameGeometry().bottomRight() + QPoint(50, 50));
        if (frame.frameGeometry().contains(QCursor::pos()))
            QSKIP("the pointer cannot be moved off the frame here");
        // The event is sent by hand and handled before sendEvent returns. The real pointer stays
        // outside throughout, so only these events can bring the hourglass.
        auto pointerEnters = [&frame] {
            const QPointF inside(10, 10);
            QEnterEvent enter(inside, inside, frame.mapToGlobal(inside));
            QApplication::sendEvent(&frame, &enter);
        };
        auto pointerLeaves = [&frame] {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&frame, &leave);
        };
        // Requires the wait shape too, since a different override cursor would not be an
        // hourglass.
        auto hourglass = [] {
            return QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        };

        beginWaitCursor(); // the pointer is outside
        pointerEnters();
        QVERIFY(!hourglass()); // start-up still running
        endWaitCursor();

        startupComplete = true;
        beginWaitCursor();
        // Start-up is over, but the wait began with the pointer outside, so there is nothing to
        // show yet.
        QVERIFY(!hourglass());
        pointerEnters();
        QVERIFY(hourglass());
        // Leaving takes the hourglass off while the wait itself goes on, which is why the next
        // enter can bring it back.
        pointerLeaves();
        QVERIFY(!QApplication::overrideCursor());
        pointerEnters();
        pointerEnters(); // put on once only
        QVERIFY(hourglass());
        endWaitCursor();
        // Qt keeps override cursors on a stack. Had the second enter pushed another one, a single
        // end would leave it there and this check would fail.
        QVERIFY(!QApplication::overrideCursor());
        pointerEnters(); // no wait: the frame's own cursor
        QVERIFY(!QApplication::overrideCursor());
        uiHooks() = UiHooks{};
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
TARN_QTEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
