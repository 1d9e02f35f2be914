// The topic list driven as a real widget (offscreen) over a folder's topic dictionary,
// with every dialog answered by the scripted dialog service.
#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/ui_hooks.h"
#include "folderwin/select_topic_dialog.h"
#include "folderwin/topic_list_box.h"
#include "folderwin/topic_list_pictures.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/private_message.h"
#include "qtservices/qt_dialog_service.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <set>

using namespace tarn;

namespace {

// A stand-in folder window: it holds the list, answers the list's questions and
// records what the list asks of it.
class FakeFolderWindow : public QWidget, public TTopicListOwner {
public:
    // The margins leave strips of the window around the list, 40 pixels above and below and 10 at
    // the sides. The scrolling test drags into them and lets go there. Qt's parent link owns the
    // list, so the window deletes it.
    explicit FakeFolderWindow(TTopicDictionary& topics) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 40, 10, 40);
        list = new TTopicListBox(topics, *this, this);
        layout->addWidget(list);
        resize(300, 300);
    }

    QWidget* folderWindow() override { return this; }
    // The answer comes from a set of names that a test can change at any time, so the list has to
    // ask again when it draws.
    bool topicOpen(const VTopic& t) override { return open.count(std::string(t.name())) > 0; }
    bool topicSized(const VTopic& t) override { return sized.count(std::string(t.name())) > 0; }
    // Climbs from the widget under the pointer to its parents, so a hit on a child of the editor
    // counts as the editor. With no editor set, the walk stops at the null parent before a
    // comparison could match, and the default target is returned.
    TopicDropTarget dropTargetFor(QWidget* widget) override {
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (w == editor)
                return {TopicDropTarget::editor, editor};
        return {};
    }
    void refreshTopicCount() override { ++countRefreshes; }
    void listDoubleClicked() override { ++doubleClicks; }
    void rightButtonPressed(QPoint pos) override { popups.push_back(pos); }
    void topicsReordered() override { ++reorders; }
    void showHelp(int context) override { helpContexts.push_back(context); }

    // Private messages are recorded and taken as handled, and other events keep the usual QWidget
    // treatment. The drop test reads the recorded numbers and parameters.
    bool event(QEvent* e) override {
        if (e->type() == PrivateMessageEvent::eventType()) {
            auto* m = static_cast<PrivateMessageEvent*>(e);
            messages.push_back({m->message(), m->wParam(), m->lParam()});
            return true;
        }
        return QWidget::event(e);
    }

    struct Message {
        int number;
        quintptr wParam;
        qintptr lParam;
    };
    // Owned by this window through Qt's parent link, so it is not deleted by hand.
    TTopicListBox* list;
    QWidget* editor = nullptr;
    std::set<std::string> open, sized;
    int countRefreshes = 0, doubleClicks = 0, reorders = 0;
    std::vector<QPoint> popups;
    std::vector<int> helpContexts;
    std::vector<Message> messages;
};

// A folder's dictionary with its topic list in this order, as a loaded folder has it.
void fill(TTopicDictionary& topics, const std::vector<std::string>& names) {
    // A topic must be in the dictionary before its name can be put on the list. Positions are
    // numbered once at the end, when the order is complete.
    for (const std::string& name : names) {
        topics.addTopic(name);
        topics.appendToList(name);
    }
    topics.renumberPositions();
}

// The names run together without a separator, so one-letter topics give strings such as "ABC" that
// show a whole order at a glance.
std::string order(const TBitmapListBox& list) {
    std::string out, name;
    for (int i = 0; i < list.itemCount(); ++i) {
        list.GetItemText(i, name);
        out += name;
    }
    return out;
}

// Gives QCOMPARE a vector to set against selectedItems(), as a bare braced list has no type for
// the macro to work with.
std::vector<int> sel(std::initializer_list<int> rows) {
    return rows;
}

// Mouse events as the window system delivers them to the list's viewport.
void mouse(TTopicListBox* list, QEvent::Type type, QPoint globalPos, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Mouse events of a scroll area arrive at its viewport, not at the list itself. The local
    // position is worked out from the global one and may lie outside the viewport, as it does
    // while a real drag holds the mouse. sendEvent runs the handler before it returns, so results
    // can be checked at once.
    QWidget* viewport = list->viewport();
    QMouseEvent e(type, QPointF(viewport->mapFromGlobal(globalPos)), QPointF(globalPos), button,
                  buttons, modifiers);
    QApplication::sendEvent(viewport, &e);
}

} // namespace

// Each private slot is a test, except init and cleanup, which Qt Test runs before and after each
// one. The helpers above the slots turn rows into screen points and play mouse gestures on them,
// while the script answers the dialogs and the fake window records the list's requests.
class TopicListBoxTest : public QObject {
    Q_OBJECT

    ScriptedDialogService script;
    std::unique_ptr<ScopedDialogService> installed;
    std::unique_ptr<TTopicDictionary> topics;
    std::unique_ptr<FakeFolderWindow> window;
    std::vector<std::string> statusTexts;

    TTopicListBox* list() { return window->list; }

    void checkScript() { QVERIFY2(script.satisfied(), script.report().c_str()); }

    // The order matters: the dictionary is filled first, because the list takes up its rows in
    // SetInteractive. Item rectangles and screen points are usable once the window is exposed. At
    // (0, 0) with a size of 300 by 300 it leaves room for the second window that the drop test
    // puts at x = 400.
    void showFolder(const std::vector<std::string>& names, bool userOrder = true) {
        topics->setUserOrder(userOrder);
        fill(*topics, names);
        list()->SetInteractive(true);
        window->move(0, 0);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The rectangle is relative to the viewport, so the point moves when the list scrolls. It must
    // be fetched again after that.
    QPoint itemCentre(int row) {
        const QRect r = list()->visualRect(list()->model()->index(row, 0));
        return list()->viewport()->mapToGlobal(r.center());
    }

    void select(const std::vector<int>& rows) {
        list()->deselectAll();
        for (int row : rows)
            list()->setItemSelected(row, true);
    }

    // Press on item from, move by (dx, dy) in steps, release there.
    void dragFrom(int from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint start = itemCentre(from);
        mouse(list(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Eleven pixels down is just enough to start a drag, so the list is already dragging when
        // the next move jumps to the target. The press itself carries no modifiers.
        mouse(list(), QEvent::MouseMove, start + QPoint(0, 11), Qt::NoButton, Qt::LeftButton,
              modifiers);
        mouse(list(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        mouse(list(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }

private slots:
    // Every test starts from default options and an empty record, so a setting such as the missing
    // reorder question cannot leak into the next one. The window is made last because its list
    // refers to the dictionary.
    void init() {
        script.reset();
        installed = std::make_unique<ScopedDialogService>(&script);
        generalOptions() = GeneralOptions{};
        statusTexts.clear();
        uiHooks().showStatusText = [this](const std::string& text) { statusTexts.push_back(text); };
        topics = std::make_unique<TTopicDictionary>();
        window = std::make_unique<FakeFolderWindow>(*topics);
    }

    void cleanup() {
        // The window goes before the dictionary its list refers to. The status hook captures this
        // object and is cleared so that it cannot be called for a finished test.
        window.reset();
        topics.reset();
        installed.reset();
        uiHooks().showStatusText = nullptr;
    }

    void showsTheFolderListWithAccessibleNames() {
        QCOMPARE(list()->itemCount(), 0);
        // Without rows there is no first or last visible item, and both calls answer -1 rather
        // than 0.
        QCOMPARE(list()->GetTopIndex(), -1);
        QCOMPARE(list()->GetLastVisible(), -1);
        showFolder({"Fish & Chips", "~~Notes", "Caf\xE9"});
        QCOMPARE(list()->itemCount(), 3);
        QCOMPARE(window->countRefreshes, 1);
        QCOMPARE(controlId(list()), 101);
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list());
        QVERIFY(view);
        QStringList names;
        // The accessible view may have children other than rows, so the role picks out the items.
        // Their names must show the ampersand and the "~~" as they are, and the byte E9 as "é".
        for (int i = 0; i < view->childCount(); ++i)
            if (QAccessibleInterface* child = view->child(i))
                if (child->role() == QAccessible::ListItem)
                    names << child->text(QAccessible::Name);
        QCOMPARE(names, (QStringList{u"Fish & Chips"_qs, u"~~Notes"_qs, u"Café"_qs}));
        QCOMPARE(list()->GetTopIndex(), 0);
        QCOMPARE(list()->GetLastVisible(), 2);
        QCOMPARE(list()->itemHeight(), QFontMetrics(list()->font()).height());
        // The item height follows the font, within 8 to 18 points.
        list()->setListFontPoints(30);
        QCOMPARE(list()->font().pointSize(), 18);
        QVERIFY(list()->font().bold());
        QCOMPARE(list()->itemHeight(), QFontMetrics(list()->font()).height());
        QTRY_COMPARE(list()->visualRect(list()->model()->index(1, 0)).top(), list()->itemHeight());
    }

    void picturesFollowTheTopicsState() {
        showFolder({"Plain", "Open", "Sized", "Both", "~~JumpFile Link to a.txt", "~~Notes"});
        // The states are set after the rows were filled, so a picture must follow the owner's
        // answer of the moment and not one stored at the start.
        window->open = {"Open", "Both"};
        window->sized = {"Sized", "Both"};
        const char* expected[] = {"UNOPEN_NOTE", "OPEN_NOTE", "SIZED_NOTE", "OPENSIZED_NOTE",
                                  "LINK_NOTE"};
        // Comparing cache keys asks for the very same pixmap, not just equal pixels. Row 4 begins
        // with "~~" too, yet it gets the link picture. Row 5, the plain "~~" name, is left to the
        // pixel check below.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(list()->itemBitmap(i).cacheKey(),
                     TopicListPictures::picture(expected[i]).cacheKey());
        // The "~~" name shows no picture: its picture area is plain background, while a
        // named topic's is drawn over.
        const QImage shot = list()->viewport()->grab().toImage();
        const QRect plain = list()->visualRect(list()->model()->index(0, 0));
        const QRect noPicture = list()->visualRect(list()->model()->index(5, 0));
        // Counts the pixels that differ from the background in the strip where a picture would
        // stand, from the left edge up to the text offset.
        auto paintedPixels = [&](const QRect& item) {
            int painted = 0;
            const QRgb base = list()->palette().color(QPalette::Base).rgb();
            for (int x = item.left(); x < item.left() + list()->pictureGeometry().textOffset; ++x)
                for (int y = item.top(); y <= item.bottom(); ++y)
                    if (shot.pixel(x, y) != base)
                        ++painted;
            return painted;
        };
        QVERIFY(paintedPixels(plain) > 20);
        // Text of the "~~" name starts at the left edge: only its text paints there.
        const NotePictureGeometry g = list()->pictureGeometry();
        QVERIFY(g.width > 0 && g.textOffset > 0);
        // The strip of the "~~" row is not empty, because its text begins there. It can therefore
        // be required to hold fewer painted pixels, but not none.
        QVERIFY(paintedPixels(noPicture) < paintedPixels(plain));
    }

    void selectedItemIsInvertedAndAmpersandsShown() {
        showFolder({"A", "&&&&"});
        list()->resize(200, 100);
        QApplication::processEvents();
        const QRect a = list()->visualRect(list()->model()->index(0, 0));
        const QRect b = list()->visualRect(list()->model()->index(1, 0));
        const QRgb base = list()->palette().color(QPalette::Base).rgb();
        // All four ampersands are drawn (none is taken as a mnemonic marker).
        QImage shot = list()->viewport()->grab().toImage();
        int rightmost = 0;
        // Columns are scanned from left to right, so the last hit is the rightmost painted one.
        // The item's first and last pixel rows are left out.
        for (int x = 0; x < shot.width(); ++x)
            for (int y = b.top() + 1; y < b.bottom(); ++y)
                if (shot.pixel(x, y) != base)
                    rightmost = x;
        const QFontMetrics metrics(list()->font());
        const int textLeft = list()->pictureGeometry().textOffset;
        // The text has to reach past the width of three ampersands and end within that of four. If
        // pairs were read as mnemonic markers, two would remain and the first check would fail.
        QVERIFY(rightmost > textLeft + metrics.horizontalAdvance(u"&&&"_qs));
        QVERIFY(rightmost <= textLeft + metrics.horizontalAdvance(u"&&&&"_qs) + 1);
        // A selected item is inverted as a whole.
        list()->selectOnlyItem(1);
        shot = list()->viewport()->grab().toImage();
        // Five pixels from the right edge no name reaches, so the pixel shows pure background: the
        // base colour on row 0, and 255 less each component on the selected row 1.
        const int blank = list()->viewport()->width() - 5;
        QCOMPARE(shot.pixel(blank, a.center().y()), base);
        const QColor inverted(shot.pixel(blank, b.center().y()));
        const QColor baseColour(base);
        QCOMPARE(inverted.red(), 255 - baseColour.red());
        QCOMPARE(inverted.blue(), 255 - baseColour.blue());
    }

    void keyboardRules() {
        showFolder({"Alpha", "beta", "Bravo", "Charlie", "Delta"});
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(window->doubleClicks, 1);
        // Up on the first item is ignored; Down moves on.
        list()->selectOnlyItem(0);
        QTest::keyClick(list(), Qt::Key_Up);
        QCOMPARE(list()->selectedItems(), sel({0}));
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(list()->selectedItems(), sel({1}));
        // Down on the last item is ignored.
        list()->selectOnlyItem(4);
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(list()->selectedItems(), sel({4}));
        // An arrow key leaves a multiple selection for a single one.
        list()->selectOnlyItem(2);
        list()->setItemSelected(3, true);
        // Rows 2 and 3 are selected and the result is row 1, so the step counts from 2, not from
        // 3, which would have given row 2.
        QTest::keyClick(list(), Qt::Key_Up);
        QCOMPARE(list()->selectedItems(), sel({1}));
        // The space bar does nothing.
        QTest::keyClick(list(), Qt::Key_Space);
        QCOMPARE(list()->selectedItems(), sel({1}));
        // Escape during a long operation asks for its cancellation; other keys do nothing.
        cancelRequested = false;
        // Both flags are shared by the program and init does not touch them. They are cleared at
        // the end, as the list would otherwise go on ignoring keys in the tests that follow.
        longOperationRunning = true;
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(list()->selectedItems(), sel({1}));
        QTest::keyClick(list(), Qt::Key_Escape);
        QVERIFY(cancelRequested);
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(window->doubleClicks, 1);
        longOperationRunning = false;
        cancelRequested = false;
    }

    // Home, End and the page keys bring the item they select into view.
    void navigationKeysShowTheSelectedItem() {
        std::vector<std::string> names;
        for (int i = 0; i < 300; ++i)
            names.push_back(QString::asprintf("Topic %03d", i).toStdString());
        showFolder(names);
        // A height of 120 pixels shows a small part of the 300 rows, so End and Home must scroll
        // to bring their item into view.
        list()->resize(200, 120);
        QApplication::processEvents();
        list()->selectOnlyItem(0);
        for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown}) {
            QTest::keyClick(list(), key);
            const int selected = list()->firstSelected();
            const QRect shown = list()->visualRect(list()->model()->index(selected, 0));
            QVERIFY2(list()->viewport()->rect().contains(shown),
                     qPrintable(QString("after key %1, item %2").arg(key).arg(selected)));
        }
        // Page Down comes after Home and therefore starts from row 0. It has to end on a later
        // row.
        QCOMPARE(list()->firstSelected() > 0, true);
    }

    void typeAheadSelectsTheFirstMatchEachTime() {
        std::vector<std::string> names;
        // Rows 0 to 39 begin with "a", which puts "Bee" at row 40 and "bird" at 41, near the end
        // of the list.
        for (int i = 0; i < 40; ++i)
            names.push_back("a" + std::to_string(i));
        names.push_back("Bee");
        names.push_back("bird");
        showFolder(names);
        list()->selectOnlyItem(3);
        list()->setItemSelected(5, true);
        // The letter matches without regard to case, and the find replaces the double selection of
        // rows 3 and 5.
        QTest::keyClick(list(), Qt::Key_B);
        QCOMPARE(list()->selectedItems(), sel({40}));
        // Scrolled towards the top as far as the list allows.
        QVERIFY(list()->GetTopIndex() > 0);
        QVERIFY(list()->GetTopIndex() <= 40 && 40 <= list()->GetLastVisible());
        // A second B does not step on to "bird" but stays with the first match.
        QTest::keyClick(list(), Qt::Key_B);
        QCOMPARE(list()->selectedItems(), sel({40}));
        // A key that no name begins with leaves the selection.
        QTest::keyClick(list(), Qt::Key_Z);
        QCOMPARE(list()->selectedItems(), sel({40}));
        // Letters typed together find the name beginning with all of them.
        QTest::qWait(int(TTypeAhead::pauseMilliseconds) + 50);
        QTest::keyClicks(list(), "bi");
        QCOMPARE(list()->selectedItems(), sel({41}));
    }

    void rightButtonGoesToTheFolderWindow() {
        showFolder({"A", "B"});
        list()->selectOnlyItem(0);
        const QPoint at = itemCentre(1);
        mouse(list(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        QCOMPARE(int(window->popups.size()), 1);
        // The owner receives the point relative to the viewport, not to the screen.
        QCOMPARE(window->popups[0], list()->viewport()->mapFromGlobal(at));
        QCOMPARE(list()->selectedItems(), sel({0})); // the right button selects nothing
        // While the wait cursor is shown a right press must be ignored, so the count stays at 1.
        // The flag is shared and is taken back at once.
        waitCursorShown = true;
        mouse(list(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        waitCursorShown = false;
        QCOMPARE(int(window->popups.size()), 1);
    }

    void pressKeepsAMultipleSelectionForDragging() {
        showFolder({"A", "B", "C", "D", "E"});
        // Nothing selected: the press selects and starts no drag.
        mouse(list(), QEvent::MouseButtonPress, itemCentre(2), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(list()->selectedItems(), sel({2}));
        // This press made the selection, so the list does not treat the button as held, and moving
        // the mouse now would not begin a drag.
        QVERIFY(!list()->buttonIsDown());
        mouse(list(), QEvent::MouseButtonRelease, itemCentre(2), Qt::LeftButton, Qt::NoButton);
        // The next press on the selected item can drag.
        mouse(list(), QEvent::MouseButtonPress, itemCentre(2), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(list()->buttonIsDown());
        mouse(list(), QEvent::MouseButtonRelease, itemCentre(2), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!list()->buttonIsDown());
        // Three selected: a press and release on one of them keeps all three.
        select({0, 2, 4});
        mouse(list(), QEvent::MouseButtonPress, itemCentre(2), Qt::LeftButton, Qt::LeftButton);
        // The press on a selected row leaves the other rows selected, because it may be the start
        // of a drag of all three. Here no drag follows, and the release leaves them alone too.
        mouse(list(), QEvent::MouseButtonRelease, itemCentre(2), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(list()->selectedItems(), sel({0, 2, 4}));
        // A press on an unselected item selects it alone.
        mouse(list(), QEvent::MouseButtonPress, itemCentre(1), Qt::LeftButton, Qt::LeftButton);
        mouse(list(), QEvent::MouseButtonRelease, itemCentre(1), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(list()->selectedItems(), sel({1}));
        // A double click opens.
        mouse(list(), QEvent::MouseButtonDblClick, itemCentre(1), Qt::LeftButton, Qt::LeftButton);
        mouse(list(), QEvent::MouseButtonRelease, itemCentre(1), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(window->doubleClicks, 1);
    }

    void dragStartsPastTheThreshold() {
        showFolder({"A", "B", "C", "D", "E"});
        select({1, 2});
        const QPoint start = itemCentre(1);
        mouse(list(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Exactly 20 across and 10 down is still a click, as the distance has to exceed the limit.
        mouse(list(), QEvent::MouseMove, start + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
        QVERIFY(!list()->isDragging());
        // The distance counts from the press, not from the last move: x is now 21 from the start
        // though 1 from the point before, and that alone starts the drag.
        mouse(list(), QEvent::MouseMove, start + QPoint(21, 0), Qt::NoButton, Qt::LeftButton);
        QVERIFY(list()->isDragging());
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
                 TopicListPictures::cursor("MULTNOTE_CURSOR").pixmap().cacheKey());
        // Releasing on a selected item moves nothing and asks nothing.
        mouse(list(), QEvent::MouseButtonRelease, itemCentre(2), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!list()->isDragging());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(order(*list()), std::string("ABCDE"));
        QCOMPARE(list()->selectedItems(), sel({1, 2}));
        // Eleven pixels down start a drag as well.
        mouse(list(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // The minus sign makes this a move upwards: the threshold looks at the distance, whichever
        // way the mouse goes.
        mouse(list(), QEvent::MouseMove, start + QPoint(0, -11), Qt::NoButton, Qt::LeftButton);
        QVERIFY(list()->isDragging());
        mouse(list(), QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
        checkScript();
    }

    void dragReorderAsksAndMovesTheBlock() {
        showFolder({"A", "B", "C", "D", "E", "F"});
        select({0, 2});
        ScriptedAnswer no = scriptedAnswer("YESNOMSG", answerNo,
                                           "Do you really want to move the 2 selected topics to the "
                                           "position occupied by topic 'E'?");
        // The title is compared as well as the text, so another yes-or-no question with similar
        // words would not be accepted.
        no.matches = [](const DialogRequest& r) { return r.title == "Move Topics"; };
        script.expect(no);
        dragFrom(0, itemCentre(4));
        QCOMPARE(order(*list()), std::string("ABCDEF"));
        QCOMPARE(window->reorders, 0);
        script.expect(scriptedAnswer("YESNOMSG", answerYes, "topic 'E'"));
        // A and C are dragged down onto E. Once they are taken out, B, D and E close up and the
        // block lands behind E, giving B D E A C F with the selection at rows 3 and 4.
        dragFrom(0, itemCentre(4));
        QCOMPARE(order(*list()), std::string("BDEACF"));
        QCOMPARE(list()->selectedItems(), sel({3, 4}));
        QCOMPARE(window->reorders, 1);
        // The dictionary has to follow the list: A's position number is now its new row, 3.
        QCOMPARE(topics->recordOf("A")->order[0], 3);
        // With the option "No confirm for reorder-topics" no question comes.
        generalOptions().noReorderConfirmation = 1;
        // The block is still selected at rows 3 and 4. Going up it lands before the item it is
        // dropped on: released on B at row 0, A and C come first again.
        dragFrom(3, itemCentre(0));
        QCOMPARE(order(*list()), std::string("ACBDEF"));
        QCOMPARE(window->reorders, 2);
        checkScript();
    }

    void sortedListRefusesDragReordering() {
        showFolder({"A", "B", "C"}, false);
        select({0});
        // In sorted order the drop brings up a notice instead of a question, and the owner hears
        // of no reorder.
        script.expect(scriptedAnswer("INFOMSG", 1,
                                     "Drag & drop reordering is not allowed on a sorted list."));
        dragFrom(0, itemCentre(2));
        QCOMPARE(order(*list()), std::string("ABC"));
        QCOMPARE(window->reorders, 0);
        checkScript();
    }

    void dropOnAnotherFolderOrEditorPostsTheTopicDrop() {
        showFolder({"A", "B", "C"});
        // Declared before the window that refers to it, so it is destroyed after it.
        TTopicDictionary otherTopics;
        fill(otherTopics, {"X"});
        FakeFolderWindow other(otherTopics);
        other.list->SetInteractive(true);
        // The three windows must not overlap: this one stands to the right and the editor at y =
        // 400 below, so that every screen point used has one clear target.
        other.move(400, 0);
        other.show();
        QWidget editor;
        editor.resize(200, 200);
        editor.move(0, 400);
        editor.show();
        window->editor = &editor;
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        select({0, 1});
        const QPoint overOther = other.list->viewport()->mapToGlobal(QPoint(20, 5));
        const QPoint start = itemCentre(0);
        mouse(list(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Thirty pixels across passes the threshold within the source list, so the next move
        // already belongs to a running drag.
        mouse(list(), QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
        mouse(list(), QEvent::MouseMove, overOther, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
                 TopicListPictures::cursor("MULTNOTP_CURSOR").pixmap().cacheKey());
        QVERIFY(!statusTexts.empty());
        QCOMPARE(statusTexts.back(), std::string(loadText(283)));
        // The same point with Ctrl held must change the cursor to the link one, so the modifiers
        // are looked at on each move and not just at the press.
        mouse(list(), QEvent::MouseMove, overOther, Qt::NoButton, Qt::LeftButton,
              Qt::ControlModifier);
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
                 TopicListPictures::cursor("LINK_CURSOR").pixmap().cacheKey());
        // Shift at the release is what counts for the message: its wParam is then not zero, while
        // the drop without Shift below brings 0. Leaving the drag also empties the status text.
        mouse(list(), QEvent::MouseButtonRelease, overOther, Qt::LeftButton, Qt::NoButton,
              Qt::ShiftModifier);
        QCOMPARE(statusTexts.back(), std::string());
        // The drop is posted rather than sent, so the event loop has to run before it arrives. The
        // lParam names the source list, through which the receiver can find the dragged topics.
        QTRY_COMPARE(int(other.messages.size()), 1); // forwarded by the other list
        QCOMPARE(other.messages[0].number, topicsDroppedMessage);
        QVERIFY(other.messages[0].wParam != 0);
        QCOMPARE(other.messages[0].lParam, reinterpret_cast<qintptr>(list()));
        // A drop elsewhere leaves the order of the source list as it was.
        QCOMPARE(order(*list()), std::string("ABC"));

        // Onto an editor, without Shift.
        const QPoint overEditor = editor.mapToGlobal(QPoint(50, 50));
        mouse(list(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        mouse(list(), QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
        mouse(list(), QEvent::MouseMove, overEditor, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
                 TopicListPictures::cursor("MULTNOTE_CURSOR").pixmap().cacheKey());
        bool posted = false;
        // Takes the message at the editor, which has no handler for it in this test. The wParam
        // starts at 1 so that the 0 found later must have come with the message.
        struct Catcher : QObject {
            bool* seen;
            quintptr wParam = 1;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == PrivateMessageEvent::eventType()) {
                    *seen = true;
                    wParam = static_cast<PrivateMessageEvent*>(e)->wParam();
                    return true;
                }
                return false;
            }
        } catcher;
        catcher.seen = &posted;
        editor.installEventFilter(&catcher);
        mouse(list(), QEvent::MouseButtonRelease, overEditor, Qt::LeftButton, Qt::NoButton);
        QTRY_VERIFY(posted);
        QCOMPARE(catcher.wParam, quintptr(0));
        checkScript();
    }

    void draggingBelowTheListScrollsIt() {
        std::vector<std::string> names;
        for (int i = 0; i < 100; ++i)
            names.push_back("T" + std::to_string(i));
        showFolder(names);
        select({0});
        const QPoint start = itemCentre(0);
        mouse(list(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        mouse(list(), QEvent::MouseMove, start + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
        // Ten pixels below the list still lies in the window's lower margin, outside the list but
        // within its folder window.
        const QPoint belowList = list()->mapToGlobal(QPoint(20, list()->height() + 10));
        mouse(list(), QEvent::MouseMove, belowList, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(list()->autoScrollState(), AutoScroll::down);
        // No further mouse event is sent, so the list must go on scrolling by itself while the
        // pointer rests there. Above the list it runs back until row 0 is on top.
        QTRY_VERIFY(list()->GetTopIndex() >= 3);
        const QPoint aboveList = list()->mapToGlobal(QPoint(20, -10));
        mouse(list(), QEvent::MouseMove, aboveList, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(list()->autoScrollState(), AutoScroll::up);
        QTRY_COMPARE(list()->GetTopIndex(), 0);
        mouse(list(), QEvent::MouseMove, itemCentre(0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(list()->autoScrollState(), AutoScroll::off);
        // The point (5, 5) is in the window's margin, neither on an item nor on an editor. The
        // drag ends there without a question and without a move.
        mouse(list(), QEvent::MouseButtonRelease, window->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
              Qt::NoButton);
        QCOMPARE(order(*list()).substr(0, 4), std::string("T0T1"));
        checkScript();
    }

    void moveCommandsKeepTheBlockSelected() {
        showFolder({"A", "B", "C", "D", "E", "F"});
        select({2, 5});
        // C at row 2 moves up one, and F closes up behind it. The scattered selection becomes one
        // block at rows 1 and 2.
        list()->MoveSelection(MoveKind::up);
        QCOMPARE(order(*list()), std::string("ACFBDE"));
        QCOMPARE(list()->selectedItems(), sel({1, 2}));
        list()->MoveSelection(MoveKind::toBottom);
        QCOMPARE(order(*list()), std::string("ABDECF"));
        QCOMPARE(list()->selectedItems(), sel({4, 5}));
        list()->MoveSelection(MoveKind::down); // at the bottom already
        QCOMPARE(order(*list()), std::string("ABDECF"));
        // Sorted order: the commands do nothing.
        list()->ToggleOrder();
        const std::string sorted = order(*list());
        list()->MoveSelection(MoveKind::toTop);
        QCOMPARE(order(*list()), sorted);
    }

    void toggleOrderKeepsTheSelectedTopics() {
        showFolder({"delta", "Charlie", "bravo", "Alpha"});
        select({0, 2});
        // Showing the folder has already refreshed the count once, so it is set back to see the
        // one refresh of the toggle.
        window->countRefreshes = 0;
        // The result tells whether user order is in force afterwards: false after this switch to
        // sorted order, true after the next. Sorting ignores case, so delta and bravo move from
        // rows 0 and 2 to 3 and 1.
        QVERIFY(!list()->ToggleOrder());
        QCOMPARE(order(*list()), std::string("AlphabravoCharliedelta"));
        QCOMPARE(list()->selectedItems(), sel({1, 3}));
        QCOMPARE(window->countRefreshes, 1);
        QVERIFY(list()->ToggleOrder());
        // The user's order survives the time spent in sorted order and returns unchanged.
        QCOMPARE(order(*list()), std::string("deltaCharliebravoAlpha"));
        QCOMPARE(list()->selectedItems(), sel({0, 2}));
    }

    void addDeleteAndRefreshThroughTheList() {
        showFolder({"A", "B", "C"});
        list()->selectOnlyItem(0);
        // The dictionary must know the topic before the list can show it. AddTopic puts it below
        // the selected row 0 and returns its row, and a name the dictionary lacks gives -1.
        topics->addTopic("New");
        QCOMPARE(list()->AddTopic("New", true), 1);
        QCOMPARE(order(*list()), std::string("ANewBC"));
        // The rows behind the new one are renumbered, so C goes from 2 to 3. The deletion below
        // brings it back to 2.
        QCOMPARE(topics->recordOf("C")->order[0], 3);
        QCOMPARE(list()->AddTopic("Missing", true), -1);
        // The result is the number of rows left, three of four.
        QCOMPARE(list()->DeleteItem(1), 3);
        QCOMPARE(order(*list()), std::string("ABC"));
        QCOMPARE(topics->recordOf("C")->order[0], 2);
        QCOMPARE(list()->FindExact("b"), 1);
        QCOMPARE(list()->FindEntry(topics->findKey("C")), 2);
        // The rename happens in the dictionary behind the list's back. RefreshItem brings the row
        // up to date and selects it, which is why the selection is cleared first.
        topics->renameTopic("B", "Bee");
        list()->deselectAll();
        list()->RefreshItem(1);
        QCOMPARE(list()->selectedItems(), sel({1}));
        std::string name;
        QCOMPARE(list()->GetItemText(1, name), 3);
        QCOMPARE(name, std::string("Bee"));
        // A row past the end gives -1.
        QCOMPARE(list()->GetItemText(7, name), -1);
    }

    void horizontalExtentFollowsTheWidestName() {
        showFolder({"short", "a rather long topic name that does not fit the list"});
        list()->resize(120, 200);
        QCOMPARE(list()->horizontalExtent(), 0);
        // The extent stays 0 until this call, however long the names are. From then on a wider new
        // topic raises it at once.
        list()->EnableHScroll();
        const int wide = list()->horizontalExtent();
        QVERIFY(wide > 200);
        QApplication::processEvents();
        QTRY_VERIFY(list()->horizontalScrollBar()->maximum() > 0);
        topics->addTopic("an even longer topic name that does not fit the list at all");
        list()->AddTopic("an even longer topic name that does not fit the list at all", true);
        QVERIFY(list()->horizontalExtent() > wide);
        list()->DeleteItem(2);
        // With the widest name deleted, measuring again must bring the extent back to that of the
        // second widest, the value noted before.
        list()->RecheckHScroll();
        QCOMPARE(list()->horizontalExtent(), wide);
        list()->DisableHScroll();
        QCOMPARE(list()->horizontalExtent(), 0);
        QTRY_COMPARE(list()->horizontalScrollBar()->maximum(), 0);
    }

    void selectTopicDialogThroughTheService() {
        showFolder({"apple", "Plan", "planning", "zebra"});
        list()->selectOnlyItem(3);
        // A prefix selects the first topic with it; OK opens it.
        ScriptedAnswer typed = scriptedAnswer(searchTopicResource, 1);
        // "PL" fits both "Plan" and "planning" without regard to case, and the first of them in
        // the list, row 1, is taken. OK then reaches the owner as a double click.
        typed.fields = {{searchTopicField, "PL"}};
        typed.matches = [](const DialogRequest& r) {
            return r.title == "Select Topic Beginning with...";
        };
        script.expect(typed);
        QVERIFY(list()->SelectTopicBeginningWith());
        QCOMPARE(list()->selectedItems(), sel({1}));
        QCOMPARE(window->doubleClicks, 1);
        // A prefix no topic has leaves nothing selected; OK then only closes.
        script.expect(searchTopicResource, 1, {{searchTopicField, "xyz"}});
        // OK still returns true, but with nothing selected there is nothing to open, so the
        // owner's count stays at 1.
        QVERIFY(list()->SelectTopicBeginningWith());
        QVERIFY(list()->selectedItems().empty());
        QCOMPARE(window->doubleClicks, 1);
        // Cancel without typing leaves the selection.
        list()->selectOnlyItem(2);
        script.expect(searchTopicResource, 2);
        QVERIFY(!list()->SelectTopicBeginningWith());
        QCOMPARE(list()->selectedItems(), sel({2}));
        checkScript();
        // An empty list shows no dialog.
        TTopicDictionary none;
        // The script expects no further dialog, so the check below holds just if none was asked
        // for.
        FakeFolderWindow empty(none);
        empty.list->SetInteractive(true);
        QVERIFY(!empty.list->SelectTopicBeginningWith());
        checkScript();
    }

    void realSelectTopicDialogSelectsAsYouType() {
        showFolder({"apple", "Banana", "berry"});
        registerTopicListDialogs();
        QtDialogService qt;
        // Replaces the scripted service up to the end of this test, so a real dialog opens.
        ScopedDialogService useQt(&qt);
        std::vector<int> afterB, afterClear;
        // The call below blocks in the dialog's own event loop. The timer fires inside that loop,
        // when the dialog is already the active modal window, and works it from there.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* field = qobject_cast<QLineEdit*>(findControl(dialog, searchTopicField));
            QVERIFY(field);
            QCOMPARE(field->maxLength(), 79);
            QTest::keyClicks(field, u"b"_qs);
            // Each selection is copied while the dialog is still open, because the next change of
            // the field replaces it.
            afterB = list()->selectedItems();
            field->clear();
            afterClear = list()->selectedItems();
            qobject_cast<QPushButton*>(findControl(dialog, searchTopicHelpButton))->click();
            // Cancelling does not bring the earlier selection back: row 0, chosen by the emptied
            // field, stays selected, and the owner is not told to open anything.
            dialog->reject();
        });
        QVERIFY(!list()->SelectTopicBeginningWith());
        QCOMPARE(afterB, sel({1}));
        QCOMPARE(afterClear, sel({0})); // an empty text matches the first topic
        QCOMPARE(list()->selectedItems(), sel({0}));
        QCOMPARE(window->helpContexts, std::vector<int>{296});
        QCOMPARE(window->doubleClicks, 0);
    }

    void largeFolderFillsAndMovesQuickly() {
        std::vector<std::string> names;
        for (int i = 0; i < 10000; ++i)
            names.push_back("Topic number " + std::to_string(i));
        // Filled before the clock starts, so the first figure covers the list taking up its rows,
        // the showing of the window and the first paint, not the building of the dictionary.
        fill(*topics, names);
        QElapsedTimer clock;
        clock.start();
        list()->SetInteractive(true);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        list()->viewport()->repaint();
        const qint64 fillMs = clock.restart();
        std::vector<int> rows;
        // Picks the scattered rows 0, 97, 194 and so on up to 9603, so that moving them has to
        // close a hundred gaps.
        for (int i = 0; i < 100; ++i)
            rows.push_back(i * 97);
        for (int row : rows)
            list()->setItemSelected(row, true);
        list()->MoveSelection(MoveKind::toBottom);
        const qint64 moveMs = clock.restart();
        // The hundred moved topics fill the last rows, so the first of them is at 10,000 - 100 =
        // 9900.
        QCOMPARE(list()->firstSelected(), 9900);
        QCOMPARE(topics->recordAt(9999)->order[0], 9999);
        // Deleting from the last row down keeps the remaining row numbers valid, as no deletion
        // shifts a row that is still to go.
        for (int row = 9999; row >= 9900; --row)
            list()->DeleteItem(row);
        list()->viewport()->repaint();
        const qint64 deleteMs = clock.restart();
        QCOMPARE(list()->itemCount(), 9900);
        // The times are reported and not checked, so a slow machine does not fail the test.
        qInfo("10,000 topics: fill and paint %lld ms, move 100 to the end %lld ms, delete "
              "them %lld ms",
              fillMs, moveMs, deleteMs);
    }
};

TARN_QTEST_MAIN(TopicListBoxTest)
#include "topic_list_box_test.moc"
