// TarnMenu in real windows offscreen: the right click in topic and text file editors, the
// default menu, choosing items (insertion with its Undo, messages), the management
// commands, a faulty menu file opened at its topic, an edited menu taking effect at its
// save, and a menu file that another process holds.
// With TARN_SCREENSHOT_DIR set, the pop-up's picture is written there.
#include "app/organizer_frame.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/file_edit_window.h"
#include "editors/input_dialog.h"
#include "editors/text_view_window.h"
#include "folder/folder_registries.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "locked_elsewhere.h"
#include "platform/file_dialog_request.h"
#include "qt_test_main.h"
#include "qtservices/qt_dialog_service.h"
#include "tarnmenu/logic/tarn_menu_file.h"
#include "tarnmenu/message_print.h"
#include "tarnmenu/tarn_menu.h"
#include "tarnmenu/text_dialog.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

using namespace tarn;
using tarn::test::writeFolderWithTexts;
using tarn::test::writeText;

namespace {

// Lists the top level alone: a submenu appears by its title and its items are left out, and a
// separator becomes "----", so a whole menu can be compared with a string list in display order.
QStringList titles(const QMenu* menu) {
    QStringList out;
    for (const QAction* action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("----") : action->text());
    return out;
}

// Searches depth first in display order and returns the first match. The text must match exactly,
// ampersand included, as in "&Edit...". A submenu's own entry is tested before its contents, so
// asking for a submenu by title gives the action whose menu() is that submenu. Null means no item
// has that text at any depth.
QAction* actionNamed(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* found = actionNamed(action->menu(), text))
                return found;
    }
    return nullptr;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QObject has to stay the first base, as moc requires. Qt Test runs the private slots in order of
// declaration, with init() and cleanup() around each test. The tests share one pattern: put a menu
// file in place (or leave the default), open the "Greeting" topic, right click in its editor, then
// wait for the frame's TarnMenu to show its top menu. Answers to dialogs are queued before the
// action that raises them, because the dialog comes up during that action.
class TarnMenuWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

    std::string notesFolder() {
        // The offsets used in the tests come from this text: "Hello " takes 0 to 5 and "Sam" is
        // the selection 6 to 9.
        return writeFolderWithTexts(work, "notes.trn", {{"Greeting", "Hello Sam\r\n"}});
    }

    // A menu file of the work directory, made the one in use.
    std::string useMenu(const std::vector<std::pair<std::string, std::string>>& topics) {
        // The file name is fixed, so a second call within a test overwrites the first file under
        // the same path. The setting then has the same value as before and the content alone tells
        // the two menus apart.
        const std::string path = writeFolderWithTexts(work, "TRMTEST.TRN", topics);
        setTarnMenuFileSetting(path);
        return path;
    }

    // The events go to the viewport, the child of a Qt scroll area that receives the mouse, and
    // not to the editor control itself. Press and release carry the same modifiers, so Shift
    // counts as held for the whole click.
    static void rightClick(TFileEditWindow* window, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(window->editor()->viewport(), Qt::RightButton, modifiers, QPoint(20, 10));
        QTest::mouseRelease(window->editor()->viewport(), Qt::RightButton, modifiers,
                            QPoint(20, 10));
    }

    // Asks for the top menu anew on each pass, since it may not exist yet or may be replaced by a
    // rebuild. On a timeout it returns null, which callers check with QVERIFY; a visible menu left
    // from before would satisfy it at once, so close that one first where a fresh pop-up has to be
    // proved.
    QMenu* shownMenu() {
        if (!QTest::qWaitFor([this] {
                return frame->tarnMenu().topMenu() && frame->tarnMenu().topMenu()->isVisible();
            }))
            return nullptr;
        return frame->tarnMenu().topMenu();
    }

    // Hiding keeps the menu object, so topMenu() can still be asked for its visibility afterwards.
    // It is null as long as no menu has been built.
    void closeMenu() {
        if (QMenu* menu = frame->tarnMenu().topMenu())
            menu->hide();
    }

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("tarnmenu");
        // With no setting and no copy of the user's own, the menu in use is the shipped file. The
        // right click switch is static and one test turns it off, so it is set back here for the
        // next one.
        clearTarnMenuFileSetting();
        std::filesystem::remove(userTarnMenuCopy());
        TFileEditWindow::setRightClickShowsTarnMenu(true);
        started();
    }
    void cleanup() {
        // Goes through the frame, so it comes before finish(). Qt Test calls cleanup() after a
        // failed test too, which keeps a copy made by the editing test from reaching the next one.
        closeMenu();
        finish();
        std::filesystem::remove(userTarnMenuCopy());
    }

    void rightClickInATopicEditorShowsTheDefaultMenu() {
        TTopicEditWindow* editor = openTopic(notesFolder(), "Greeting");
        QVERIFY(editor);
        rightClick(editor);
        QMenu* menu = shownMenu();
        QVERIFY(menu);
        QCOMPARE(frame->tarnMenu().menuFileName(), shippedTarnMenuFile());
        const QStringList shown = titles(menu);
        // The first five entries and the last one are fixed here; what lies between them may
        // change without breaking the test.
        QCOMPARE(shown.mid(0, 5),
                 (QStringList{"&Edit...", "----", "Dates and times...", "Letters...", "HTML..."}));
        QCOMPARE(shown.last(), QStringLiteral("&TarnMenu..."));
        QVERIFY(actionNamed(menu, "Dear ...,"));
        QCOMPARE(titles(actionNamed(menu, "&Edit...")->menu()).first(), QStringLiteral("&Undo"));
        // A successful build remembers the file.
        QCOMPARE(tarnMenuFileSetting(), shippedTarnMenuFile());
        // Taken while the pop-up is still visible, hence before closeMenu().
        if (const char* directory = std::getenv("TARN_SCREENSHOT_DIR")) {
            const QString dir = QString::fromLocal8Bit(directory);
            // The pop-up is a window of its own: painted over the frame where it shows.
            QPixmap shot = frame->grab();
            // The pop-up's position is in screen coordinates and is mapped into the frame's. The
            // painter is a temporary that ends with this statement, so the picture is complete
            // when it is saved.
            QPainter(&shot).drawPixmap(frame->mapFromGlobal(menu->pos()), menu->grab());
            shot.save(dir + "/tarnmenu-frame.png");
            menu->grab().save(dir + "/tarnmenu-popup.png");
            if (QMenu* letters = actionNamed(menu, "Letters...")->menu()) {
                // Shown at the right edge of its parent menu so that it is laid out before it is
                // grabbed.
                letters->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
                letters->grab().save(dir + "/tarnmenu-letters.png");
                letters->hide();
            }
        }
        closeMenu();

        // Shift gives the edit control its own right click; NoSwitchEditRightClick=Y
        // exchanges the two.
        rightClick(editor, Qt::ShiftModifier);
        // The menu from the first click still exists, merely hidden, so it can be asked directly;
        // shownMenu() would wait out its whole timeout here.
        QVERIFY(!frame->tarnMenu().topMenu()->isVisible());
        TFileEditWindow::setRightClickShowsTarnMenu(false);
        rightClick(editor);
        QVERIFY(!frame->tarnMenu().topMenu()->isVisible());
        rightClick(editor, Qt::ShiftModifier);
        QVERIFY(shownMenu());
    }

    void textFileEditorsShowItOnRightClickAndAltM() {
        const std::string text = writeText(work, "page.txt", "plain\n");
        QVERIFY(frame->openDocument(text, {}, 0, false));
        auto* window = static_cast<TTextViewWindow*>(frame->currentChild());
        // The click lands at y = 10 of the viewport, so the window must have been laid out to a
        // real height first.
        QVERIFY(QTest::qWaitFor([window] { return window->editor()->viewport()->height() > 60; }));
        rightClick(window);
        QVERIFY(shownMenu());
        closeMenu();
        frame->dispatchCommand(filecmd::tarnMenuPopup); // Alt+M
        QVERIFY(shownMenu());
    }

    void anItemReplacesTheSelectionAndPutsTheCaretWhereItSays() {
        // The first topic of each menu file here is "%TARNMENU%" with an empty text. The items
        // after it take command numbers from 904 on: Dear is 904, Brackets 905, and 906 is past
        // the end.
        useMenu(
            {{"%TARNMENU%", ""}, {"Dear", "Dear %SELTEXT%,%CARET%"}, {"Brackets", "[%SELTEXT%]"}});
        TTopicEditWindow* editor = openTopic(notesFolder(), "Greeting");
        QVERIFY(editor);
        TEditorControl* control = editor->editor();
        control->setSelection(6, 9); // "Sam"
        rightClick(editor);
        QMenu* menu = shownMenu();
        QVERIFY(menu);
        QAction* dear = actionNamed(menu, "Dear");
        QVERIFY2(dear, qPrintable(titles(menu).join('|')));
        dear->trigger();
        // The selected "Sam" goes in for %SELTEXT%, giving "Dear Sam,", nine characters put in at
        // offset 6. %CARET% stands at their end, so the caret is at 6 + 9 = 15 with nothing
        // selected.
        QCOMPARE(control->crLfText(), QStringLiteral("Hello Dear Sam,\r\n"));
        QCOMPARE(control->selectionStart(), 15);
        QCOMPARE(control->selectionEnd(), 15);
        // One Undo takes back the whole insertion, with the replaced "Sam" restored.
        frame->dispatchCommand(24325); // Undo
        QCOMPARE(control->crLfText(), QStringLiteral("Hello Sam\r\n"));

        control->setSelection(0, 0);
        // The menu stays loaded after the pop-up is gone, so an item can be chosen by number. With
        // nothing selected %SELTEXT% is empty and "[]" goes in at 0; the item has no %CARET%, and
        // the caret lands between the brackets, at 1.
        frame->dispatchCommand(905); // Brackets, through the frame's dispatcher
        QCOMPARE(control->crLfText(), QStringLiteral("[]Hello Sam\r\n"));
        QCOMPARE(control->selectionStart(), 1);
        QCOMPARE(control->selectionEnd(), 1);
        // Numbers past the items are not TarnMenu's.
        QVERIFY(!frame->tarnMenu().HandleCommand(906, editor));

        // A text that cannot be edited takes nothing and keeps its selection.
        control->setWholeTextReadOnly(QStringLiteral("Hello Sam\n"), QStringLiteral("Too long"));
        control->setSelection(6, 9);
        expectError("Too long");
        frame->dispatchCommand(904); // Dear, which puts the caret after its comma
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        QCOMPARE(control->crLfText(), QStringLiteral("Hello Sam\r\n"));
        QCOMPARE(control->selectionStart(), 6);
        QCOMPARE(control->selectionEnd(), 9);
        control->setText(QStringLiteral("Hello Sam\n"));

        // The file written anew: the next right click reads it again.
        QTest::qWait(20);
        useMenu({{"%TARNMENU%", ""}, {"Added", "new"}});
        rightClick(editor);
        menu = shownMenu();
        QVERIFY(menu);
        QVERIFY(actionNamed(menu, "Added"));
        // The old items are gone: the menu is built anew, not added to.
        QVERIFY(!actionNamed(menu, "Dear"));
    }

    void aMessageItemShowsTheTextDialog() {
        useMenu({{"%TARNMENU%", ""}, {"About", "%trmShowMessage% Hello\r\nthere"}});
        TTopicEditWindow* editor = openTopic(notesFolder(), "Greeting");
        QVERIFY(editor);
        rightClick(editor);
        QVERIFY(shownMenu());
        // The topic's name becomes the dialog's title. The text arrives without the
        // %trmShowMessage% code and the blank after it, and with its CR LF line end turned into a
        // plain newline.
        dialogs.expect(ScriptedAnswer{textDialogResource, 1, {}, {}, [](const DialogRequest& r) {
                                          return r.title == "About" &&
                                                 r.fields.at(textDialogTextId) == "Hello\nthere";
                                      }});
        frame->dispatchCommand(904);
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        // A message item leaves the editor's text as it was.
        QCOMPARE(editor->editor()->crLfText(), QStringLiteral("Hello Sam\r\n"));

        // The dialog itself: the text from its start, Ok, and Print... with the dialog
        // disabled while the text prints.
        QDialog* dialog = makeTextDialog(QStringLiteral("About"), frame.get());
        auto* text = static_cast<QPlainTextEdit*>(findControl(dialog, textDialogTextId));
        text->setPlainText(QStringLiteral("Hello\nthere"));
        QCOMPARE(text->textCursor().position(), 0);
        QVERIFY(text->isReadOnly());
        bool disabledWhilePrinting = false;
        QString printed;
        // The printer stands in for real printing and notes the dialog's state at the moment of
        // the call. It captures locals by reference, so it is taken out again straight after the
        // click.
        setMessagePrinter([&](const QString& caption, const QString& body) {
            disabledWhilePrinting = !dialog->isEnabled();
            printed = caption + "|" + body;
            return true;
        });
        static_cast<QPushButton*>(findControl(dialog, textDialogPrintId))->click();
        setMessagePrinter({});
        QVERIFY(disabledWhilePrinting);
        QVERIFY(dialog->isEnabled());
        QCOMPARE(printed, QStringLiteral("About|Hello\nthere"));
        static_cast<QPushButton*>(findControl(dialog, 1))->click();
        // Ok closes with result 1, the same value the scripted answers give.
        QCOMPARE(dialog->result(), 1);
        delete dialog;
    }

    void aFaultyMenuOpensAtTheOffendingTopic() {
        const std::string menuFile =
            useMenu({{"%TARNMENU%", ""}, {"Fine", "x"}, {"%STARTPOPUP%", ""}, {"Later", "y"}});
        TTopicEditWindow* editor = openTopic(notesFolder(), "Greeting");
        QVERIFY(editor);
        expectError("You need to specify menu text description after '%STARTPOPUP% '");
        rightClick(editor);
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        // No menu at all is built, not even one with the valid "Fine" item that precedes the
        // fault.
        QVERIFY(!frame->tarnMenu().topMenu());
        TFolderWindow* folder = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            // The newest folder window can still be the notes folder at first, so it is looked up
            // on each pass and accepted by its file name. The selection is waited for separately
            // below.
            folder = loadedNewestFolderWindow();
            return folder && folder->document().fileName() == menuFile;
        }));
        TTopicListBox& list = folder->topicList();
        QVERIFY(QTest::qWaitFor([&] { return list.selectedItems().size() == 1; }));
        std::string selected;
        list.GetItemText(list.selectedItems()[0], selected);
        QCOMPARE(QString::fromStdString(selected), QStringLiteral("%STARTPOPUP%"));
    }

    void anEditedMenuTakesEffectAtTheNextRightClick() {
        // Kept to compare at the end: editing, renaming and saving must leave the shipped file
        // byte for byte the same.
        const QByteArray shipped = fileBytes(shippedTarnMenuFile());
        TTopicEditWindow* editor = openTopic(notesFolder(), "Greeting");
        QVERIFY(editor);
        rightClick(editor);
        QMenu* menu = shownMenu();
        QVERIFY(menu);
        // Neither this item nor a user copy exists at the start, so both can be put down to the
        // steps below.
        QVERIFY(!actionNamed(menu, "Signature"));
        // Edit Current TarnMenu: the user's own copy opens, never the shipped file.
        actionNamed(menu, "&Edit Current TarnMenu...")->trigger();
        const std::string copy = userTarnMenuCopy();
        TFolderWindow* folder = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            folder = loadedNewestFolderWindow();
            return folder && folder->document().fileName() == copy;
        }));
        QCOMPARE(frame->tarnMenu().menuFileName(), copy);

        // While the folder window has it open, the menu is the file as last saved.
        frame->activateChild(editor);
        rightClick(editor);
        menu = shownMenu();
        QVERIFY(menu);
        QVERIFY(actionNamed(menu, "Dear ...,"));
        QCOMPARE(titles(menu).last(), QStringLiteral("&TarnMenu..."));
        closeMenu();

        // A topic added after the first one (with its text typed in its editor) and an
        // item renamed, in the folder window.
        const QStringList names = test::listedTopicNames(folder);
        folder->topicList().deselectAll();
        folder->topicList().setItemSelected(0, true);
        // Adding and renaming use the same input dialog, so the second answer is queued after the
        // first has been used.
        dialogs.expect(ScriptedAnswer{"32514", 1, {{inputFieldControl, "Signature"}}, {}, {}});
        folder->addTopicCommand();
        TTopicEditWindow* signature = currentEditor();
        QVERIFY(signature && signature->caption() == QStringLiteral("Signature"));
        signature->editor()->InsertText(QStringLiteral("-- \nSam"), false);
        folder->topicList().deselectAll();
        folder->topicList().setItemSelected(int(names.indexOf("Dear ...,")) + 1, true);
        dialogs.expect(ScriptedAnswer{"32514", 1, {{inputFieldControl, "Dear friend"}}, {}, {}});
        folder->renameTopicCommand();
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());

        // Not saved yet: the menu stays as the file is.
        frame->activateChild(editor);
        rightClick(editor);
        menu = shownMenu();
        QVERIFY(menu);
        // The menu is built from the file on disk, not from the changed document that the folder
        // window holds in memory.
        QVERIFY(!actionNamed(menu, "Signature"));
        QVERIFY(actionNamed(menu, "Dear ...,"));
        closeMenu();

        // Ctrl+S in the folder window saves it; the window stays open, and the next right
        // click (here in the menu folder's own topic editor) shows the new menu.
        frame->activateChild(folder);
        // The save command goes through the frame, so the folder window has to be the current
        // child before it is sent.
        QVERIFY(QTest::qWaitFor([&] { return frame->currentChild() == folder; }));
        frame->dispatchCommand(foldercmd::save);
        QVERIFY(!folder->document().modified());
        // Saving does not close the folder: it is still registered as open under the copy's path.
        QVERIFY(openFolders().find(copy));
        frame->activateChild(signature);
        rightClick(signature);
        menu = shownMenu();
        QVERIFY(menu);
        QVERIFY(actionNamed(menu, "Signature"));
        QVERIFY(actionNamed(menu, "Dear friend"));
        QVERIFY(!actionNamed(menu, "Dear ...,"));
        closeMenu();

        // The saved item inserts its saved text.
        frame->activateChild(editor);
        editor->editor()->setSelection(0, 0);
        rightClick(editor);
        menu = shownMenu();
        QVERIFY(menu);
        actionNamed(menu, "Signature")->trigger();
        // The text typed in the topic's editor was saved along with the folder. Its newline comes
        // back as CR LF, and as it has no line end after "Sam", "Hello Sam" follows directly.
        QCOMPARE(editor->editor()->crLfText(), QStringLiteral("-- \r\nSamHello Sam\r\n"));

        // A second save at once (within the same tick of the file system's clock) shows
        // too.
        QVERIFY(folder->document().renameTopic("Signature", "Sign off"));
        QVERIFY(folder->saveCommand());
        rightClick(editor);
        menu = shownMenu();
        QVERIFY(menu);
        QVERIFY(actionNamed(menu, "Sign off"));
        QVERIFY(!actionNamed(menu, "Signature"));
        QCOMPARE(fileBytes(shippedTarnMenuFile()), shipped);
    }

    void aMenuHeldByAnotherProcessGivesTheTarnMenuSubmenuAlone() {
        const std::string menuFile = useMenu({{"%TARNMENU%", ""}, {"Dear", "Dear %SELTEXT%"}});
        TTopicEditWindow* editor = openTopic(notesFolder(), "Greeting");
        QVERIFY(editor);
        // Taken after the menu file is written and before the first right click, so the very first
        // read of the file meets the lock.
        test::LockedElsewhere other(menuFile);
        QVERIFY(other.locked());
        expectError("The file is in use for editing");
        rightClick(editor);
        QMenu* menu = shownMenu();
        QVERIFY(menu);
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        // The whole list is compared: no item and no separator, just the submenu from which
        // another file can be chosen.
        QCOMPARE(titles(menu), QStringList{"&TarnMenu..."});
        closeMenu();
        // Still held: the same, without the message again.
        rightClick(editor);
        menu = shownMenu();
        QVERIFY(menu);
        QCOMPARE(titles(menu), QStringList{"&TarnMenu..."});
        closeMenu();
        // Let go of, the file is read at the next right click.
        other.release();
        rightClick(editor);
        menu = shownMenu();
        QVERIFY(menu);
        QVERIFY(actionNamed(menu, "Dear"));
    }

    void switchingFilesAndBackToTheDefault() {
        // The name fits the TRM*.TRN filter that the open dialog is checked for below. The setting
        // is left alone, so the test starts from the default menu.
        const std::string other =
            writeFolderWithTexts(work, "TRMOTHER.TRN", {{"%TARNMENU%", ""}, {"Only here", "x"}});
        TTopicEditWindow* editor = openTopic(notesFolder(), "Greeting");
        QVERIFY(editor);
        rightClick(editor);
        QMenu* menu = shownMenu();
        QVERIFY(menu);
        dialogs.expect(ScriptedAnswer{filedialog::openResource,
                                      1,
                                      {{filedialog::nameField, other}},
                                      {},
                                      [](const DialogRequest& r) {
                                          return r.title == "Open a TarnFolder File" &&
                                                 r.fields.at(filedialog::filterField) ==
                                                     "TarnMenu Files (TRM*.TRN)\nTRM*.TRN";
                                      }});
        actionNamed(menu, "Switch to &TarnMenu File...")->trigger();
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        // The pointer is fetched again after each switch, as the menu of the earlier file may have
        // been replaced.
        menu = shownMenu(); // shown again at the same place
        QVERIFY(menu);
        QVERIFY(actionNamed(menu, "Only here"));
        // Switching remembers the new file in the setting, as a successful build of the default
        // menu does.
        QCOMPARE(tarnMenuFileSetting(), other);

        actionNamed(menu, "Switch to &Default TarnMenu")->trigger();
        menu = shownMenu();
        QVERIFY(menu);
        QVERIFY(!actionNamed(menu, "Only here"));
        QCOMPARE(frame->tarnMenu().menuFileName(), shippedTarnMenuFile());
    }
};

// The class with Q_OBJECT is declared in this source file, so moc's output has to be included
// after it; without that the test would not link.
TARN_QTEST_MAIN(TarnMenuWindowTest)
#include "tarnmenu_window_test.moc"
