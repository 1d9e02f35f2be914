// The frame's toolbar and status bar offscreen: where the buttons sit and what a point
// hits, their help texts, enabled states that follow the active window's menu, pressing
// and releasing, the busy rules, what screen readers see, the picture strip, the layout
// with the bars shown and hidden, and long operations' texts in the status line.
#include "app/frame_bars.h"
#include "app/organizer_frame.h"
#include "app/status_bar.h"
#include "app/toolbar.h"
#include "app/toolbar_images.h"
#include "app/toolbar_layout.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/status_text.h"
#include "core/ui_hooks.h"
#include "editors/editor_control.h"
#include "editors/text_view_window.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "frame_test_fixture.h"
#include "mdi/frame_services.h"
#include "qt_test_main.h"
#include "qtservices/dialog_units.h"
#include "qtservices/qt_dialog_service.h"
#include "resources/toolbar_slots.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QSet>
#include <QTest>

using namespace tarn;
using tarn::test::writeFolder;

namespace {

// A point well inside the button, clear of the column that neighbours share. Slot 0 at (8, 5), 24
// wide and 22 high, gives (19, 15).
QPoint centreOf(int slot) {
    return toolbarSlotRect(slot).center();
}

// Lets the tests name a button by its menu command instead of its place, so they survive a new
// order of the buttons. Gives -1 for a command that has no button.
int slotOfCommand(int command) {
    for (int slot = 0; slot < toolbarSlotCount; ++slot)
        if (toolbarSlots()[slot].command == command)
            return slot;
    return -1;
}

QString statusText(TOrganizerFrame& frame) {
    return frame.frameStatusBar()->text();
}

// A frame that records the commands it is sent instead of running them.
class RecordingFrame : public TOrganizerFrame {
public:
    std::vector<int> sent;
    // Keeps the ids in the order of arrival. As nothing is run, even buttons like Exit can be
    // pressed without disturbing the test.
    void dispatchCommand(int id) override { sent.push_back(id); }
};

} // namespace

// QObject has to be the first base for moc. The fixture supplies the frame, the work directory and
// the helpers that find the newest windows. Most tests start a frame, change something by command
// or mouse, and read the result from the toolbar, the status line or the client area. Checks that
// retry mark the places where the result comes through the event loop; a plain check means that it
// must be there at once.
class BarsWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

private slots:
    // Done once for all tests, so that the frames started later are not first runs, which would
    // bring windows of their own.
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("bars");
        // The options are shared by the whole process, and one test hides the bars through them.
        // They are reset before and after each test so that no layout carries over.
        generalOptions() = GeneralOptions::defaults();
    }
    void cleanup() {
        finish();
        generalOptions() = GeneralOptions::defaults();
    }

    // Buttons are 24 wide but stand 23 apart, so neighbours share one column; a separator takes
    // 12. Slot 8 follows seven buttons and one separator: 8 + 161 + 12 = 181. The second row
    // starts again at 8 with slot 19, and slot 38 lies at 8 + 322 + 60 = 390.
    void slotsSitInTwoRows_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("first of the first row") << 0 << QRect(8, 5, 24, 22);
        QTest::newRow("second overlaps the first by one") << 1 << QRect(31, 5, 24, 22);
        QTest::newRow("after a separator") << 8 << QRect(8 + 7 * 23 + 12, 5, 24, 22);
        QTest::newRow("first of the second row") << 19 << QRect(8, 31, 24, 22);
        QTest::newRow("after the second row's separator") << 21 << QRect(8 + 23 + 12, 31, 24, 22);
        QTest::newRow("exit, last")
            << 38 << QRect(8 + 14 * 23 + 5 * 12, 31, 24, 22); // 14 buttons, 5 separators before
    }
    void slotsSitInTwoRows() {
        QFETCH(int, slot);
        QFETCH(QRect, rect);
        QCOMPARE(toolbarSlotRect(slot), rect);
    }

    void pointsHitSlotsByRow_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("slot");
        QTest::newRow("above the rows") << QPoint(10, 4) << -1;
        QTest::newRow("top of the first row") << QPoint(10, 5) << 0;
        QTest::newRow("bottom of the first row") << QPoint(10, 26) << 0;
        QTest::newRow("gap belongs to the second row") << QPoint(10, 28) << 19;
        QTest::newRow("last line of the second row") << QPoint(10, 52) << 19;
        QTest::newRow("below the rows") << QPoint(10, 53) << -1;
        QTest::newRow("left margin") << QPoint(7, 10) << -1;
        // The x of 171 lies two pixels into slot 7, the separator after the seven buttons. The
        // next row's 184 is already inside slot 8.
        QTest::newRow("separator is not hit") << QPoint(8 + 7 * 23 + 2, 10) << -1;
        QTest::newRow("button after the separator") << QPoint(8 + 7 * 23 + 12 + 3, 10) << 8;
        QTest::newRow("right of the last button") << QPoint(1000, 40) << -1;
    }
    void pointsHitSlotsByRow() {
        QFETCH(QPoint, point);
        QFETCH(int, slot);
        QCOMPARE(toolbarSlotAt(point), slot);
    }

    void helpTextsAreMessagesFromNineHundred() {
        QCOMPARE(QString(toolbarHelpText(24)), QString("Go to the parent topic list"));
        QCOMPARE(QString(toolbarHelpText(0)), QString("Create a new TarnFolder"));
        QCOMPARE(QString(toolbarHelpText(38)), QString("Exit the program"));
        int buttons = 0;
        for (int slot = 0; slot < toolbarSlotCount; ++slot) {
            const ToolbarSlot& s = toolbarSlots()[slot];
            // Separators have neither a picture nor a help text, so they are left out of the
            // checks and of the count.
            if (s.separator())
                continue;
            ++buttons;
            QVERIFY(s.image >= 0 && s.image < toolbarImageCount);
            // A text that begins this way stands for a message that could not be found. The slot
            // number is printed to show which button lacks one.
            QVERIFY2(!QString(toolbarHelpText(slot)).startsWith("Can not obtain"),
                     qPrintable(QString::number(slot)));
        }
        // The rows hold 16 and 15 buttons; with 3 and 5 separators they fill the slots 0 to 38.
        QCOMPARE(buttons, 31);
    }

    void stripIsCrispAtTwiceTheScale() {
        const QImage one = drawToolbarStrip(1);
        const QImage two = drawToolbarStrip(2);
        // The strip holds 34 pictures side by side, each 16 by 15, which makes 544 by 15 at the
        // single scale and 1088 by 30 at the double one.
        QCOMPARE(one.size(), QSize(16 * 34, 15));
        QCOMPARE(two.size(), QSize(32 * 34, 30));
        // Drawn again at twice the size, not blown up: no colour in between the strip's own
        // (nothing smoothed), and the pictures' cells come out as blocks of four.
        QSet<QRgb> colours;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                colours.insert(one.pixel(x, y));
        int blocks = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                const QRgb colour = one.pixel(x, y);
                // Adds one when all four pixels of the double strip that cover this pixel have its
                // colour.
                blocks += two.pixel(2 * x, 2 * y) == colour &&
                          two.pixel(2 * x + 1, 2 * y) == colour &&
                          two.pixel(2 * x, 2 * y + 1) == colour &&
                          two.pixel(2 * x + 1, 2 * y + 1) == colour;
            }
        for (int y = 0; y < two.height(); ++y)
            for (int x = 0; x < two.width(); ++x)
                QVERIFY(colours.contains(two.pixel(x, y)));
        // Of the 8160 pixels more than 7344 must come out as even blocks. The rest may differ,
        // because a picture drawn anew can be finer at the larger scale.
        QVERIFY(blocks > one.width() * one.height() * 9 / 10);
        // Each picture draws something.
        for (int image = 0; image < toolbarImageCount; ++image) {
            int drawn = 0;
            // Counts the pixels that differ from the light gray ground. More than 10 of a
            // picture's 240 must do so, which catches an empty cell.
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 16; ++x)
                    drawn += one.pixel(image * 16 + x, y) != 0xFFC0C0C0;
            QVERIFY2(drawn > 10, qPrintable(QString::number(image)));
        }
    }

    void stripColoursAreMappedToTheButtonColours() {
        QImage strip(6, 1, QImage::Format_ARGB32);
        // One pixel for each colour that is mapped, in the same order as the expected colours
        // below: black to button text, the two grays to dark and button, white to light, blue to
        // highlight and magenta to base.
        const QRgb own[] = {0xFF000000, 0xFF808080, 0xFFC0C0C0, 0xFFFFFFFF, 0xFF0000FF, 0xFFFF00FF};
        for (int i = 0; i < 6; ++i)
            strip.setPixel(i, 0, own[i]);
        QPalette palette;
        // All six palette colours differ from each other, so two roles that were swapped would
        // show.
        palette.setColor(QPalette::ButtonText, QColor(1, 2, 3));
        palette.setColor(QPalette::Dark, QColor(4, 5, 6));
        palette.setColor(QPalette::Button, QColor(7, 8, 9));
        palette.setColor(QPalette::Light, QColor(10, 11, 12));
        palette.setColor(QPalette::Highlight, QColor(13, 14, 15));
        palette.setColor(QPalette::Base, QColor(16, 17, 18));
        const QImage mapped = mapToolbarColours(strip, palette);
        const QColor expected[] = {{1, 2, 3},    {4, 5, 6},    {7, 8, 9},
                                   {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(QColor(mapped.pixel(i, 0)), expected[i]);
    }

    // Walks from the bare frame to a folder window, a topic editor, back to the folder and on to a
    // text window. After each change the buttons must match the menu of the window that is now
    // active.
    void buttonsFollowTheActiveWindowsMenu() {
        TOrganizerFrame& f = started();
        TToolBar* bar = f.toolBar();
        QVERIFY(bar);
        const int cut = slotOfCommand(24320);
        const int paste = slotOfCommand(24322);
        const int addTopic = slotOfCommand(107);
        const int saveFile = slotOfCommand(24333);
        // The frame's own menu: New and Exit, no topic or edit commands.
        QVERIFY(bar->buttonEnabled(slotOfCommand(101)));
        QVERIFY(bar->buttonEnabled(slotOfCommand(24340)));
        QVERIFY(!bar->buttonEnabled(addTopic));
        QVERIFY(!bar->buttonEnabled(cut));
        // Go Back is on every child menu and grayed while the chain is empty.
        QVERIFY(!bar->buttonEnabled(slotOfCommand(120)));

        QVERIFY(f.openDocument(writeFolder(work, "bars.trn", {"One", "Two"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        // A folder window's menu has no Cut item: the button follows the menu, disabled.
        QVERIFY(bar->buttonEnabled(addTopic));
        QVERIFY(!bar->buttonEnabled(cut));
        QVERIFY(!bar->buttonEnabled(saveFile));

        // In a topic editor Cut, Copy and Paste are always enabled, selection or not.
        QVERIFY(folder->openTopicEditor(0));
        // The editor becomes the active window through the event loop, so it is waited for before
        // the buttons are read.
        QTRY_VERIFY(currentEditor());
        // Confirms that nothing is selected; otherwise an enabled Cut would not show that the
        // selection plays no part.
        QVERIFY(!currentEditor()->editor()->textCursor().hasSelection());
        QVERIFY(bar->buttonEnabled(cut));
        QVERIFY(bar->buttonEnabled(paste));
        // The folder was written with two topics, so the editor on the first one has another to go
        // to.
        QVERIFY(bar->buttonEnabled(slotOfCommand(118))); // Next Topic: not the last

        // Back to the folder window: the editor's buttons go with its menu.
        f.activateChild(folder);
        QVERIFY(!bar->buttonEnabled(cut));

        // A text window: Save file follows its menu.
        f.dispatchCommand(framecmd::newTextFile);
        QVERIFY(bar->buttonEnabled(cut));
        QVERIFY(bar->buttonEnabled(saveFile));
        QVERIFY(!bar->buttonEnabled(addTopic));
    }

    // Follows one button through hovering, pressing, leaving, returning and releasing. The status
    // line shows the help text on hovering, the menu item's name while pressed, and nothing after
    // the release.
    void pressingAndReleasingSendsTheCommand() {
        TOrganizerFrame& f = started();
        TToolBar* bar = f.toolBar();
        const int newText = slotOfCommand(114);
        QTest::mouseMove(bar, centreOf(newText));
        QCOMPARE(statusText(f), QString("Create a new text file"));
        QTest::mousePress(bar, Qt::LeftButton, {}, centreOf(newText));
        QVERIFY(bar->buttonPressed(newText));
        QCOMPARE(statusText(f), QString("Same as menu selection \"New Text File\""));
        // Moving off while pressed raises it, moving back presses it again.
        QMouseEvent off(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                        Qt::LeftButton, {});
        QApplication::sendEvent(bar, &off);
        QVERIFY(!bar->buttonPressed(newText));
        QMouseEvent back(QEvent::MouseMove, centreOf(newText), bar->mapToGlobal(centreOf(newText)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &back);
        QVERIFY(bar->buttonPressed(newText));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, centreOf(newText));
        QVERIFY(!bar->buttonPressed(newText));
        QCOMPARE(statusText(f), QString());
        // The command arrives as a menu command once the event is done.
        QCOMPARE(f.textWindowCount(), 0);
        QTRY_COMPARE(f.textWindowCount(), 1);

        // Released elsewhere: nothing.
        QTest::mousePress(bar, Qt::LeftButton, {}, centreOf(newText));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 2));
        // Gives a command that was queued by mistake the time to arrive before the count is
        // checked.
        QTest::qWait(20);
        QCOMPARE(f.textWindowCount(), 1);

        // A disabled button is not pressed and sends nothing, but says what it is.
        const int addTopic = slotOfCommand(107);
        // With no child left the frame's own menu counts again, and that has no Add Topic.
        f.closeChildren();
        QTRY_COMPARE(f.textWindowCount(), 0);
        QVERIFY(!bar->buttonEnabled(addTopic));
        QTest::mousePress(bar, Qt::LeftButton, {}, centreOf(addTopic));
        QVERIFY(!bar->buttonPressed(addTopic));
        QCOMPARE(statusText(f), QString("Same as menu selection \"Add Topic...\""));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, centreOf(addTopic));
    }

    // Compares the commands that arrive with the toolbar's own table, over all buttons that are
    // enabled for a folder window.
    void everyButtonSendsItsMenuCommand() {
        auto* recording = new RecordingFrame;
        // Handed to the fixture in place of its usual frame, so that cleanup() deals with it like
        // any other.
        frame.reset(recording);
        recording->resize(800, 600);
        recording->show();
        QVERIFY(QTest::qWaitFor([recording] { return recording->startupComplete(); }));
        QVERIFY(recording->openDocument(writeFolder(work, "sent.trn", {"One"}), {}, 0, false));
        QVERIFY(loadedNewestFolderWindow());
        TToolBar* bar = recording->toolBar();
        // Brings the enabled states up to date with the folder window before the loop reads them.
        bar->RefreshButtons();
        std::vector<int> expected;
        for (int slot = 0; slot < toolbarSlotCount; ++slot) {
            if (!bar->buttonEnabled(slot))
                continue;
            // Collected in slot order, so the comparison below checks the order of arrival as well
            // as the ids.
            expected.push_back(toolbarSlots()[slot].command);
            QVERIFY(bar->activateSlot(slot));
        }
        // Guards against a comparison of two lists that are nearly empty, as would happen if the
        // buttons had stayed disabled.
        QVERIFY(expected.size() > 15);
        // The commands arrive through the event loop, after the loop above has finished.
        QTRY_COMPARE(recording->sent, expected);
        // A disabled button sends nothing.
        QVERIFY(!bar->activateSlot(slotOfCommand(24320)));
        QVERIFY(!bar->activateSlot(7)); // a separator
    }

    void busyProgramIgnoresTheToolbar() {
        TOrganizerFrame& f = started();
        TToolBar* bar = f.toolBar();
        const int newText = slotOfCommand(114);
        SetStatusText("%s", "working");
        waitCursorShown = true;
        // Built by hand to state that no button is held, so the toolbar sees plain hovering.
        QMouseEvent move(QEvent::MouseMove, centreOf(newText), bar->mapToGlobal(centreOf(newText)),
                         Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(bar, &move);
        // No hint while busy: the long operation's text stays where it is.
        QCOMPARE(statusText(f), QString("working"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(newText));
        QVERIFY(!bar->buttonPressed(newText));
        // The flag stays set during this wait, so a command that was queued by the click would
        // still meet a busy program.
        QTest::qWait(20);
        // Cleared before the comparison, because a failed comparison leaves the test at once.
        waitCursorShown = false;
        QCOMPARE(f.textWindowCount(), 0);
    }

    void screenReadersSeeNamedButtonsTheyCanPress() {
        TOrganizerFrame& f = started();
        QAccessibleInterface* toolbar = QAccessible::queryAccessibleInterface(f.toolBar());
        QVERIFY(toolbar);
        QCOMPARE(toolbar->role(), QAccessible::ToolBar);
        // Only the buttons are children. Separators do not appear, so a child's index is not its
        // slot number.
        QCOMPARE(toolbar->childCount(), 31);
        QAccessibleInterface* newText = nullptr;
        QStringList names;
        for (int i = 0; i < toolbar->childCount(); ++i) {
            QAccessibleInterface* button = toolbar->child(i);
            QCOMPARE(button->role(), QAccessible::Button);
            // Child, parent and index must agree, since screen readers move through the tree in
            // both directions.
            QCOMPARE(button->parent(), toolbar);
            QCOMPARE(toolbar->indexOfChild(button), i);
            names << button->text(QAccessible::Name);
            if (button->text(QAccessible::Name) == "Create a new text file")
                newText = button;
        }
        QVERIFY(names.contains("Go to the parent topic list"));
        QVERIFY(newText);
        QVERIFY(!newText->state().disabled);
        // The names were collected in child order, so the position of a name is also the child's
        // index. With no folder open this button is disabled.
        QVERIFY(toolbar->child(names.indexOf("Create a new topic"))->state().disabled);
        QAccessibleActionInterface* action = newText->actionInterface();
        QVERIFY(action);
        QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Pressing in this way takes the same queued path as the mouse, so the window is waited
        // for.
        action->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(f.textWindowCount(), 1);

        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(f.frameStatusBar());
        QCOMPARE(status->role(), QAccessible::StatusBar);
        SetStatusText("%s", "Saving");
        // The text may belong to any child of the bar, so each one is asked for its name.
        bool spoken = false;
        for (int i = 0; i < status->childCount(); ++i)
            spoken = spoken || status->child(i)->text(QAccessible::Name) == "Saving";
        QVERIFY(spoken);
    }

    void hidingTheBarsGivesTheirRoomToTheClient() {
        TOrganizerFrame& f = started(800, 600);
        QMdiArea* client = f.mdiClient();
        TStatusBar* status = f.frameStatusBar();
        const QRect shown = client->geometry();
        // The second row ends at 31 + 22 = 53, and another 5 pixels below it, as many as above the
        // first row, make 58.
        QCOMPARE(shown.top(), 58);
        // One pixel wider than the client on each side, which puts the bar's left and right edges
        // outside the visible area.
        QCOMPARE(f.toolBar()->geometry(), QRect(-1, 0, client->width() + 2, 58));
        QVERIFY(status->barHeight() > 0);
        QCOMPARE(status->geometry().top(), shown.bottom() + 1);
        QVERIFY(f.commandState(framecmd::toolbar).checked);

        f.dispatchCommand(framecmd::toolbar);
        QCOMPARE(generalOptions().toolbarHidden, std::uint16_t(1));
        // The layout must be finished when the command returns, as the sizes are read without
        // waiting.
        QCOMPARE(client->geometry().top(), 0);
        QCOMPARE(client->height(), shown.height() + 58);
        // A hidden toolbar is also moved up out of the client's way, not just made invisible.
        QCOMPARE(f.toolBar()->y(), -50);
        QVERIFY(!f.toolBar()->isVisible());
        QVERIFY(!f.commandState(framecmd::toolbar).checked);

        f.dispatchCommand(framecmd::statusBar);
        QCOMPARE(generalOptions().statusBarHidden, std::uint16_t(1));
        // The two gains add up: the client grows by the toolbar's 58 and by the status bar's own
        // height.
        QCOMPARE(client->height(), shown.height() + 58 + status->barHeight());
        QVERIFY(!status->isVisible());
        QVERIFY(!f.commandState(framecmd::statusBar).checked);

        f.dispatchCommand(framecmd::toolbar);
        f.dispatchCommand(framecmd::statusBar);
        // Showing both bars again must restore the exact rectangle, so that repeated switching
        // does not make the layout drift.
        QCOMPARE(client->geometry(), shown);
        QCOMPARE(generalOptions().toolbarHidden, std::uint16_t(0));
        QCOMPARE(generalOptions().statusBarHidden, std::uint16_t(0));
    }

    void statusBarControlsAreLaidOutInDialogUnits() {
        TOrganizerFrame& f = started(800, 600);
        TStatusBar* status = f.frameStatusBar();
        QWidget* shade = findControl(status, TStatusBar::shadeControl);
        QWidget* line = findControl(status, TStatusBar::textControl);
        QVERIFY(shade && line);
        // A dialog unit is a quarter of the base width across and an eighth of the base height
        // down, so the layout grows with the font.
        const QSize base = dialogBaseUnits(status->font());
        QCOMPARE(status->barHeight(), base.height() * 11 / 8);
        // With a base of 8 by 16 and a bar 800 wide this gives (2, 2) with a size of 792 by 16, in
        // a bar 22 high.
        QCOMPARE(shade->geometry(), QRect(base.width() / 4, base.height() / 8,
                                          status->width() - base.width(), base.height()));
        // The division drops fractions, so a base width below 4 would put the control at 0.
        QVERIFY(shade->x() > 0 && shade->geometry().right() < status->width());
        QVERIFY(line->x() > shade->x());
        // The line holds at most 80 characters.
        SetStatusText("%s", std::string(100, 'x').c_str());
        QCOMPARE(status->text().size(), 80);
    }

    void longOperationsShowTheirTextInTheStatusBar() {
        TOrganizerFrame& f = started();
        beginLongOperation("Restoring desktop...");
        // The operation's text is wrapped in a hint about the key that cancels it, and the end of
        // the operation clears the line.
        QCOMPARE(statusText(f), QString("Press ESC to cancel operation: \"Restoring desktop...\""));
        endLongOperation();
        QCOMPARE(statusText(f), QString());
        SetStatusText("%d of %s", 3, "five");
        QCOMPARE(statusText(f), QString("3 of five"));
        // At most 512 characters are formatted, counted as characters.
        std::string given;
        // The hook receives the formatted text before the status line cuts it to 80 characters, so
        // the larger limit can be seen only here.
        const auto previous = uiHooks().showStatusText;
        uiHooks().showStatusText = [&given](const std::string& text) { given = text; };
        std::string accents;
        for (int i = 0; i < 600; ++i)
            accents += "\xC3\xA9";
        SetStatusText("%s", accents.c_str());
        // Put back before the comparison: a failure there returns at once, and the hook would keep
        // a reference to a local string that is gone.
        uiHooks().showStatusText = previous;
        QCOMPARE(QString::fromStdString(given), QString(512, QChar(0xE9)));
    }

    void jumpsAndGoBackRefreshTheButtons() {
        TOrganizerFrame& f = started();
        const std::string path = writeFolder(work, "back.trn", {"One", "Two"});
        QVERIFY(f.openDocument(path, {}, 0, false));
        QVERIFY(loadedNewestFolderWindow());
        const int goBack = slotOfCommand(120);
        // Opening a folder is not a jump, so there is nothing to go back to yet.
        QVERIFY(!f.toolBar()->buttonEnabled(goBack));
        // A jump recorded through the frame's services must enable the button at once, without a
        // change of window to trigger the refresh.
        frameServices().pushJump(path, "Two", 1, -1);
        QVERIFY(f.toolBar()->buttonEnabled(goBack));
        // Uses up the only entry, so the chain is empty again and the button is disabled.
        f.goBack();
        QVERIFY(!f.toolBar()->buttonEnabled(goBack));
    }
};

// As the class with Q_OBJECT lives in this .cpp, the moc output has to follow it here, after the
// full declaration.
TARN_QTEST_MAIN(BarsWindowTest)
#include "bars_window_test.moc"
