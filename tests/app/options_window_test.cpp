// The options dialogs GENOPTIONS and TARNOPTIONS with the frame and folder windows
// offscreen: what fills them, the tab size rule, the font picker's choice kept until OK,
// Cancel changing nothing, and what open windows do with the answer at once; and the
// real dialogs' controls with their labels.
#include "app/general_options_dialog.h"
#include "app/help_viewer.h"
#include "app/logic/startup_names.h"
#include "app/organizer_frame.h"
#include "core/font_choice.h"
#include "core/general_options.h"
#include "core/options_form.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/text_view_window.h"
#include "folder/folder_options_form.h"
#include "folderwin/folder_options_dialog.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "frame_test_fixture.h"
#include "qt_test_main.h"
#include "qtservices/dialog_fields.h"
#include "qtservices/font_picker.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

using namespace tarn;
using tarn::test::writeFolder;

namespace {

// Shared by the two tests that enter a bad tab size, one through the frame's command and one
// through the real dialog's OK button.
constexpr const char* invalidTabSize = "Invalid tabsize. Allowed range is 2 to 16.";

// A face the system has, for the font picker's answers.
FontChoice someFont(int points) {
    // Tests compare the family an editor ends up with to the one chosen, so a family that is
    // installed is taken; Sans is the answer when the system lists none.
    const QStringList families = QFontDatabase::families();
    return FontChoice{families.isEmpty() ? "Sans" : families.front().toStdString(), points};
}

// Besides the answer, this takes a check of the request, so that a test can look at what a dialog
// was filled with. In these tests end code 1 is OK and 2 is Cancel.
ScriptedAnswer answerWhere(const std::string& resource, int endCode,
                           std::map<int, std::string> fields,
                           std::function<bool(const DialogRequest&)> matches) {
    ScriptedAnswer answer;
    answer.resource = resource;
    answer.endCode = endCode;
    answer.fields = std::move(fields);
    answer.matches = std::move(matches);
    return answer;
}

// A missing field reads as empty, so a check of a request simply fails where at() would throw from
// within the running dialog.
std::string fieldOf(const DialogRequest& request, int id) {
    auto found = request.fields.find(id);
    return found == request.fields.end() ? std::string() : found->second;
}

// The label whose buddy is the control.
QLabel* labelOf(QWidget* dialog, QWidget* control) {
    // All descendants are searched, so the label may sit in a nested group box. Null means that
    // the control has no label of its own, which the picker test treats as a failure.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

} // namespace

// Most tests follow one pattern: they queue the answers in the order the dialogs will appear,
// dispatch the command, and then ask dialogs.satisfied() whether the queue was used as planned.
// Only after that do they look at the options, the header or the windows. Other tests build the
// real dialogs through their factories, without a frame.
class OptionsWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("options");
        // The general options are one object for the whole process, so they are reset both before
        // and after each test; otherwise a tab size of 4 would reach the next one.
        generalOptions() = GeneralOptions::defaults();
    }
    void cleanup() {
        finish();
        generalOptions() = GeneralOptions::defaults();
        // Takes back the Y that the restore desktop test writes. It is done here and not in that
        // test, so that it also happens when a check there fails and ends the test early.
        settingsFile().write(sectionRareUsageFlags, keyNoRestoreFolder, std::nullopt);
    }

    void generalOptionsAreStoredAndAppliedAtOnce() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newTextFile);
        auto* text = static_cast<TTextViewWindow*>(f.currentChild());
        QVERIFY(f.openDocument(writeFolder(work, "titles.trn", {"One"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        // The title has to show a path at first, or its disappearance further down would prove
        // nothing.
        QVERIFY(folder->windowTitle().contains('/'));

        dialogs.expect(answerWhere(genoptions::resource, 1,
                                   {{genoptions::tabSize, "4"},
                                    {genoptions::restoreDesktop, "1"},
                                    {genoptions::noReorderConfirmation, "1"},
                                    {genoptions::noMoveConfirmation, "1"},
                                    {genoptions::noPathInTitles, "1"},
                                    {genoptions::noSaveConfirmation, "1"}},
                                   [](const DialogRequest& request) {
                                       // These are the defaults the dialog must come up with: a
                                       // tab size of 8 and no restored desktop. The answer changes
                                       // both, so neither can pass by staying as it was.
                                       return fieldOf(request, genoptions::tabSize) == "8" &&
                                              fieldOf(request, genoptions::restoreDesktop) == "0";
                                   }));
        f.dispatchCommand(framecmd::generalOptions);
        QVERIFY(dialogs.satisfied());
        const GeneralOptions& options = generalOptions();
        QCOMPARE(options.tabSize, std::uint16_t(4));
        QCOMPARE(options.restoreDesktop, std::uint16_t(1));
        QCOMPARE(options.noReorderConfirmation, std::uint16_t(1));
        QCOMPARE(options.noMoveConfirmation, std::uint16_t(1));
        // Two of the check boxes are kept as flags of the options, while the others have a number
        // of their own.
        QVERIFY(options.hasFlag(flagNoPathInFolderTitles));
        QVERIFY(options.hasFlag(flagNoSaveTopicConfirmation));
        QVERIFY(!options.hasEditorFont());
        // The open windows follow: the folder's caption loses its path, the text window's
        // tabs are four characters apart.
        QCOMPARE(folder->windowTitle(), QString("titles.trn"));
        // The distance is in pixels and follows from the font, so the expected value is worked out
        // from the editor's own font and not written as a fixed number.
        const qreal average = QFontMetricsF(text->editor()->font()).averageCharWidth();
        QCOMPARE(text->editor()->tabStopDistance(), average * 4);
    }

    void tabSizesOutsideTwoToSixteenAreRefused_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("one") << "1";
        QTest::newRow("seventeen") << "17";
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "ab";
    }
    void tabSizesOutsideTwoToSixteenAreRefused() {
        QFETCH(QString, entry);
        TOrganizerFrame& f = started();
        const std::string typed = entry.toStdString();
        // A second, valid entry goes with the bad tab size, to see both that it comes back in the
        // dialog and that it is not stored.
        dialogs.expect(genoptions::resource, 1,
                       {{genoptions::tabSize, typed}, {genoptions::noPathInTitles, "1"}});
        // The answers are used in this order: the dialog's OK, the message about the range, then
        // the dialog once more, which is cancelled.
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, invalidTabSize));
        // The dialog comes back with what was entered.
        dialogs.expect(answerWhere(genoptions::resource, 2, {}, [typed](const DialogRequest& r) {
            return fieldOf(r, genoptions::tabSize) == typed &&
                   fieldOf(r, genoptions::noPathInTitles) == "1";
        }));
        f.dispatchCommand(framecmd::generalOptions);
        QVERIFY(dialogs.satisfied());
        // The check of the tab size has to come before anything is stored: the box for titles
        // without a path was ticked, yet the options as a whole still equal the defaults.
        QCOMPARE(generalOptions(), GeneralOptions::defaults());
    }

    void helpButtonsOpenTheirContexts() {
        TOrganizerFrame& f = started();
        // The help button ends the dialog with an end code of its own. The help page is opened and
        // the dialog is asked for again, and the 6 typed before has to be in it.
        dialogs.expect(genoptions::resource, genoptions::helpButton, {{genoptions::tabSize, "6"}});
        dialogs.expect(answerWhere(genoptions::resource, 2, {}, [](const DialogRequest& r) {
            return fieldOf(r, genoptions::tabSize) == "6";
        }));
        f.dispatchCommand(framecmd::generalOptions);
        QCOMPARE(f.helpViewer()->currentPage(), THelpViewer::pageOfContext(302));
        // The comparison above would also hold if the context led to a wrong page, since both
        // sides ask the same function. This pins the page; only the start of the name is compared.
        QVERIFY(THelpViewer::pageOfContext(302).startsWith("options_menu.html"));

        QVERIFY(f.openDocument(writeFolder(work, "help.trn", {"One"}), {}, 0, false));
        QVERIFY(loadedNewestFolderWindow());
        // The folder's options have their own help context, 390, and the same round of help and
        // return; the second answer cancels the dialog.
        dialogs.expect(tarnoptions::resource, tarnoptions::helpButton);
        dialogs.expect(tarnoptions::resource, 2);
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        QCOMPARE(f.helpViewer()->currentPage(), THelpViewer::pageOfContext(390));
        QVERIFY(THelpViewer::pageOfContext(390).startsWith("folder_window.html"));
    }

    void tabSizeLimitsAreAccepted() {
        // Both ends belong to the range. Their refused neighbours 1 and 17 are rows of the test
        // for refused sizes.
        for (const char* entry : {"2", "16"}) {
            GeneralOptions options = GeneralOptions::defaults();
            // The fields are filled from the defaults first, so that a complete set is read back
            // and the tab size is the only difference.
            std::map<int, std::string> fields = generalOptionsFields(options);
            fields[genoptions::tabSize] = entry;
            QVERIFY(readGeneralOptionsFields(fields, options));
            QCOMPARE(int(options.tabSize), std::atoi(entry));
        }
    }

    void theChosenFontWaitsForOk() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newTextFile);
        auto* text = static_cast<TTextViewWindow*>(f.currentChild());
        const FontChoice chosen = someFont(14);
        // Font..., a choice, then Cancel: nothing changes.
        dialogs.expect(genoptions::resource, genoptions::fontButton);
        // The picker's field begins with the face and the size on lines of their own. rfind with
        // position 0 compares only this beginning, so whatever follows the size is left open.
        dialogs.expect(
            answerWhere(fontPickerResource, 1, {{fontPickerField, chosen.toField()}},
                        [](const DialogRequest& r) {
                            // Started from the default font.
                            return fieldOf(r, fontPickerField).rfind("Courier New\n10", 0) == 0;
                        }));
        // The dialog returns with the choice in its font field, which is the only place that holds
        // it until OK. The lambda refers to chosen, which outlives the command.
        dialogs.expect(answerWhere(genoptions::resource, 2, {}, [&chosen](const DialogRequest& r) {
            return fieldOf(r, genoptions::font) == chosen.toField();
        }));
        f.dispatchCommand(framecmd::generalOptions);
        QVERIFY(dialogs.satisfied());
        // The choice went with the cancelled dialog, so the options still have no editor font.
        QVERIFY(!generalOptions().hasEditorFont());

        // The same with OK: the font is stored and the text window takes it.
        dialogs.expect(genoptions::resource, genoptions::fontButton);
        dialogs.expect(fontPickerResource, 1, {{fontPickerField, chosen.toField()}});
        dialogs.expect(genoptions::resource, 1);
        f.dispatchCommand(framecmd::generalOptions);
        QVERIFY(dialogs.satisfied());
        // The options hold the font as the bytes of a TLogFont. Turning them back into a
        // FontChoice has to give the same face and the same 14 points.
        const FontChoice stored =
            FontChoice::fromLogFont(TLogFont::fromBytes(generalOptions().editorFont.data()));
        QCOMPARE(stored, chosen);
        QCOMPARE(text->editor()->font().family(), QString::fromStdString(chosen.face));
        // 14 * 96 / 72 is 18.67, which is rounded to 19 pixels.
        QCOMPARE(text->editor()->font().pixelSize(), 19); // 14 points at 96 pixels per inch
    }

    void pickerRefusesSizesOutsideSixToThirty() {
        FontChoice font = someFont(12);
        dialogs.expect(fontPickerResource, 1, {{fontPickerField, someFont(40).toField()}});
        // An OK with 40 points counts as no choice: the call returns false and the caller's font
        // keeps its 12 points.
        QVERIFY(!runFontPicker(font, {}));
        QCOMPARE(font.points, 12);
        QVERIFY(dialogs.satisfied());

        // From here on the real dialog is tested. Its factory has to be registered before
        // findDialogFactory can find it, and without a parent the dialog belongs to the
        // unique_ptr.
        registerFontPicker();
        std::unique_ptr<QDialog> picker(findDialogFactory(fontPickerResource)({}, nullptr));
        auto* size = picker->findChild<QSpinBox*>();
        QVERIFY(size);
        QCOMPARE(size->minimum(), 6);
        QCOMPARE(size->maximum(), 30);
        QVERIFY(labelOf(picker.get(), size));
        putDialogFields(picker.get(), {{fontPickerField, someFont(40).toField()}});
        // The spin box limits the 40 points to its maximum, so the real picker can not hand on a
        // size that runFontPicker would refuse.
        QCOMPARE(size->value(), 30);
        const auto chosen = FontChoice::fromField(takeDialogFields(picker.get())[fontPickerField]);
        QVERIFY(chosen);
        QCOMPARE(chosen->points, 30);
    }

    void generalOptionsDialogControlsCarryTheirLabels() {
        registerGeneralOptionsDialog();
        std::unique_ptr<QDialog> dialog(findDialogFactory(genoptions::resource)({}, nullptr));
        // The factory was given an empty request, so the fields are put in separately before the
        // controls are compared.
        putDialogFields(dialog.get(), generalOptionsFields(GeneralOptions::defaults()));
        auto* tab = qobject_cast<QLineEdit*>(findControl(dialog.get(), genoptions::tabSize));
        QVERIFY(tab);
        // Two characters are enough for 16 but also let 1 or 17 be typed, so the range still has
        // to be checked when OK is pressed.
        QCOMPARE(tab->maxLength(), 2);
        QCOMPARE(tab->text(), QString("8"));
        QCOMPARE(labelOf(dialog.get(), tab)->text(), QString("&Tabsize:"));
        const std::pair<int, const char*> boxes[] = {
            {genoptions::restoreDesktop, "&Restore desktop on startup"},
            {genoptions::noReorderConfirmation, "&No confirm for reorder-topics"},
            {genoptions::noMoveConfirmation, "No confirm for &move to another TRN"},
            {genoptions::noPathInTitles, "No path in folder window &titles"},
            {genoptions::noSaveConfirmation, "No confirm for &saving changed topics"},
        };
        // text() returns the label with its ampersand, so this checks the shortcut letters as well
        // as the words.
        for (const auto& [id, label] : boxes)
            QCOMPARE(qobject_cast<QCheckBox*>(findControl(dialog.get(), id))->text(),
                     QString(label));
        QCOMPARE(
            qobject_cast<QPushButton*>(findControl(dialog.get(), genoptions::fontButton))->text(),
            QString("&Font..."));
        QVERIFY(findControl(dialog.get(), genoptions::helpButton));
        // OK with a tab size of 17: the message, and the dialog stays.
        tab->setText("17");
        dialogs.expect(scriptedAnswer("ERRORMSG", 1, invalidTabSize));
        // Control 1 is the OK button. The range is checked during the click, which is why the
        // answer to the message is queued before it.
        QTest::mouseClick(static_cast<QPushButton*>(findControl(dialog.get(), 1)), Qt::LeftButton);
        QVERIFY(dialogs.satisfied());
        // The dialog is not shown in this test, so its result tells whether it was closed: 0 as
        // long as it has not been accepted.
        QCOMPARE(dialog->result(), 0);
        tab->setText("16");
        QTest::mouseClick(static_cast<QPushButton*>(findControl(dialog.get(), 1)), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void folderOptionsGoIntoTheHeader() {
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(writeFolder(work, "opts.trn", {"One", "Two"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        // The folder has to be unmodified at first, so that the modified mark further down can be
        // put down to the options.
        QVERIFY(!folder->document().modified());
        // Blanks, the tab and the line end around the title are cut off before it is compared, and
        // case does not count, so this entry is the word Untitled. Radio buttons are separate
        // fields, so the answer clears the old choice as well as setting the new one.
        dialogs.expect(answerWhere(tarnoptions::resource, 1,
                                   {{tarnoptions::folderTitle, " \tuntitled\r\n"},
                                    {tarnoptions::tabSize, "4"},
                                    {tarnoptions::openCascaded, "0"},
                                    {tarnoptions::openAtLastPosition, "1"},
                                    {tarnoptions::prefixNone, "0"},
                                    {tarnoptions::prefixDateTime, "1"},
                                    {tarnoptions::longDate, "1"},
                                    {tarnoptions::noOpenOnAdd, "1"},
                                    {tarnoptions::noBackup, "1"}},
                                   [](const DialogRequest& r) {
                                       return fieldOf(r, tarnoptions::tabSize) == "8" &&
                                              fieldOf(r, tarnoptions::openCascaded) == "1" &&
                                              fieldOf(r, tarnoptions::prefixNone) == "1" &&
                                              fieldOf(r, tarnoptions::titleLocked) == "0";
                                   }));
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        const TFolderHeader& header = folder->document().header();
        QVERIFY(header.folderTitle.empty()); // the word Untitled is no title
        QCOMPARE(header.tabSize, std::int16_t(4));
        QCOMPARE(header.openAtLastPosition, std::int16_t(1));
        QCOMPARE(header.openOnTop, std::int16_t(0));
        QCOMPARE(header.prefixDateTime, std::int16_t(1));
        // A plain date is a bit of prefixFlags, while date and time is a number of its own. The
        // byte also carries the noBackup bit, so the choice of a prefix has to leave the other
        // bits alone.
        QCOMPARE(header.prefixFlags & TFolderHeader::prefixDate, 0);
        QVERIFY(header.prefixFlags & TFolderHeader::noBackup);
        QCOMPARE(header.longDate, std::int16_t(1));
        QCOMPARE(header.noOpenOnAdd, std::int16_t(1));
        QVERIFY(folder->document().modified());
        // An accepted answer also becomes the pattern for folders made later, not just the header
        // of this one.
        QCOMPARE(newFolderDefaults(), header.defaults());
        QCOMPARE(folder->tabSize(), 4);
    }

    void unchangedFolderOptionsLeaveTheFolderUnchanged() {
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(writeFolder(work, "same.trn", {"One"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        // All bytes of the header are kept for comparison, so a change in a field that the dialog
        // does not show would be noticed too.
        const auto before = folder->document().header().bytes();
        // An OK without fields returns what the dialog was filled with. Filling and reading
        // therefore have to be exact opposites, or a mere look at the options would mark the
        // folder as modified.
        dialogs.expect(tarnoptions::resource, 1);
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        QVERIFY(folder->document().header().bytes() == before);
        QVERIFY(!folder->document().modified());
        // Cancel after the font picker: nothing either.
        dialogs.expect(tarnoptions::resource, tarnoptions::fontButton);
        dialogs.expect(fontPickerResource, 1, {{fontPickerField, someFont(20).toField()}});
        // A tab size is typed on top of the chosen font, so Cancel has two changes to throw away.
        dialogs.expect(tarnoptions::resource, 2, {{tarnoptions::tabSize, "3"}});
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        QVERIFY(folder->document().header().bytes() == before);
        QVERIFY(!folder->document().modified());
    }

    void titleFontAndTabSizeReachTheWindowsAtOnce() {
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(writeFolder(work, "look.trn", {"One", "Two"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        // The editor is opened before the options change, so the font and the tab size have to
        // reach a window that already exists.
        TTopicEditWindow* editor = folder->openTopicEditor(0);
        QVERIFY(editor);
        const FontChoice chosen = someFont(16);
        dialogs.expect(tarnoptions::resource, tarnoptions::fontButton,
                       {{tarnoptions::folderTitle, "  My notes  "}});
        dialogs.expect(fontPickerResource, 1, {{fontPickerField, chosen.toField()}});
        dialogs.expect(answerWhere(
            tarnoptions::resource, 1, {{tarnoptions::tabSize, "3"}}, [](const DialogRequest& r) {
                // What was typed before Font... is still there.
                return fieldOf(r, tarnoptions::folderTitle) == "  My notes  ";
            }));
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        const TFolderHeader& header = folder->document().header();
        // The title lost its blanks only on OK; the dialog that came back after the font picker
        // still had them.
        QCOMPARE(header.folderTitle.str(), std::string("My notes"));
        // Qt keeps the placeholder [*] in the title for its mark of unsaved changes, so it is
        // removed before the comparison.
        QCOMPARE(folder->windowTitle().remove("[*]"), QString("My notes"));
        QCOMPARE(header.editorFontPoints, std::int16_t(16));
        QCOMPARE(folderEditorFont(header), chosen);
        QCOMPARE(editor->editor()->font().family(), QString::fromStdString(chosen.face));
        const qreal average = QFontMetricsF(editor->editor()->font()).averageCharWidth();
        // The distance follows the folder's tab size of 3 and not the general options, which still
        // say 8.
        QCOMPARE(editor->editor()->tabStopDistance(), average * 3);
    }

    void aNewPlacementRearrangesTheTopicWindows() {
        TOrganizerFrame& f = started(1000, 800);
        QVERIFY(f.openDocument(writeFolder(work, "place.trn", {"One", "Two"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        TTopicEditWindow* one = folder->openTopicEditor(0);
        TTopicEditWindow* two = folder->openTopicEditor(1);
        QVERIFY(one && two);
        const QRect last(40, 30, 300, 200);
        // This is the rectangle that windows opened on top of each other share. It differs from
        // the cascaded places, so a window that was not moved would be noticed.
        folder->setLatestTopicRect(last);
        dialogs.expect(tarnoptions::resource, 1,
                       {{tarnoptions::openCascaded, "0"}, {tarnoptions::openOnTop, "1"}});
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        QCOMPARE(one->subWindow()->geometry(), last);
        QCOMPARE(two->subWindow()->geometry(), last);
        // Back to cascaded: one caption height apart.
        dialogs.expect(tarnoptions::resource, 1,
                       {{tarnoptions::openCascaded, "1"}, {tarnoptions::openOnTop, "0"}});
        f.dispatchCommand(foldercmd::folderOptions);
        QCOMPARE(one->subWindow()->pos(), QPoint(0, 0));
        // The second window is moved right and down by the same amount. That amount depends on the
        // style's caption height, so only its sign and the equality are checked.
        QVERIFY(two->subWindow()->x() > 0 && two->subWindow()->y() == two->subWindow()->x());
    }

    void restoreDesktopWarnsWhenTheSettingsForbidIt() {
        // The flag is written before the frame starts; cleanup removes it again.
        settingsFile().write(sectionRareUsageFlags, keyNoRestoreFolder, "Y");
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(writeFolder(work, "warn.trn", {"One"}), {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        dialogs.expect(tarnoptions::resource, 1, {{tarnoptions::restoreDesktop, "1"}});
        dialogs.expect(
            scriptedAnswer("ERRORMSG", 1, "You have put on the flag \"noRestoreFolder\""));
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        // The last request is the message, and its field 101 holds the text, which has to name the
        // settings file where the flag stands.
        QVERIFY(QString::fromStdString(fieldOf(dialogs.requests().back(), 101))
                    .contains(QString::fromStdString(iniFileName())));
        // The message only warns: the option is stored in the folder's header all the same.
        QCOMPARE(folder->document().header().restoreDesktop, std::int16_t(1));
    }

    void aNeverSavedFolderKeepsItsTitle() {
        TOrganizerFrame& f = started();
        f.dispatchCommand(framecmd::newFolder);
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        // The dialog shows Untitled with the title locked. The scripted answer returns a text
        // nevertheless, and reading the fields has to ignore it because of the lock.
        dialogs.expect(answerWhere(tarnoptions::resource, 1,
                                   {{tarnoptions::folderTitle, "Typed anyway"}},
                                   [](const DialogRequest& r) {
                                       return fieldOf(r, tarnoptions::folderTitle) == "Untitled" &&
                                              fieldOf(r, tarnoptions::titleLocked) == "1";
                                   }));
        f.dispatchCommand(foldercmd::folderOptions);
        QVERIFY(dialogs.satisfied());
        QVERIFY(folder->document().header().folderTitle.empty());
    }

    void optionsAndBarsAreKeptAcrossARestart() {
        // The first frame starts without a state file, so nothing from an earlier run can pass for
        // something this test has kept.
        std::filesystem::remove(stateFilePath());
        const std::string path = writeFolder(work, "kept.trn", {"One"});
        const FontChoice chosen = someFont(13);
        {
            TOrganizerFrame& f = started();
            // Both bars are visible by default, so one command each hides them.
            f.dispatchCommand(framecmd::toolbar);
            f.dispatchCommand(framecmd::statusBar);
            dialogs.expect(genoptions::resource, genoptions::fontButton);
            dialogs.expect(fontPickerResource, 1, {{fontPickerField, chosen.toField()}});
            dialogs.expect(genoptions::resource, 1,
                           {{genoptions::tabSize, "5"}, {genoptions::noPathInTitles, "1"}});
            f.dispatchCommand(framecmd::generalOptions);
            QVERIFY(f.openDocument(path, {}, 0, false));
            QVERIFY(loadedNewestFolderWindow());
            dialogs.expect(tarnoptions::resource, 1,
                           {{tarnoptions::folderTitle, "Kept notes"},
                            {tarnoptions::tabSize, "3"},
                            {tarnoptions::prefixNone, "0"},
                            {tarnoptions::prefixDate, "1"}});
            f.dispatchCommand(foldercmd::folderOptions);
            // The folder's title, tab size and prefix are kept in its own file, so it is saved
            // here. That also leaves no unsaved change to be asked about on closing.
            f.dispatchCommand(foldercmd::save);
            QVERIFY(dialogs.satisfied());
            f.close();
            QVERIFY(f.orderlyCloseCompleted());
            // f refers to this frame, so it is destroyed as the last step of the block, where the
            // reference goes out of scope.
            frame.reset();
        }
        // The options in memory outlive the frame. They are put back to the defaults so that the
        // values checked below can only come from the state file.
        generalOptions() = GeneralOptions::defaults();

        frame = std::make_unique<TOrganizerFrame>();
        // The state has to be loaded before show, because the startup that follows uses the
        // options and the hidden bars.
        frame->loadProgramState();
        frame->resize(800, 600);
        frame->show();
        QVERIFY(QTest::qWaitFor([this] { return frame->startupComplete(); }));
        const GeneralOptions& options = generalOptions();
        QCOMPARE(options.toolbarHidden, std::uint16_t(1));
        QCOMPARE(options.statusBarHidden, std::uint16_t(1));
        QCOMPARE(options.tabSize, std::uint16_t(5));
        QVERIFY(options.hasFlag(flagNoPathInFolderTitles));
        QCOMPARE(FontChoice::fromLogFont(TLogFont::fromBytes(options.editorFont.data())), chosen);
        // With the tool bar hidden the area of the child windows begins at the top edge of the
        // frame.
        QCOMPARE(frame->mdiClient()->geometry().top(), 0);
        QVERIFY(!frame->commandState(framecmd::toolbar).checked);
        QCOMPARE(frame->textEditorFont().family(), QString::fromStdString(chosen.face));
        QVERIFY(frame->openDocument(path, {}, 0, false));
        TFolderWindow* folder = loadedNewestFolderWindow();
        QVERIFY(folder);
        QCOMPARE(folder->windowTitle().remove("[*]"), QString("Kept notes"));
        QCOMPARE(folder->tabSize(), 3);
        QVERIFY(folder->document().header().prefixFlags & TFolderHeader::prefixDate);
    }

    void folderOptionsFill_data() {
        QTest::addColumn<int>("restore");
        QTest::addColumn<int>("atLast");
        QTest::addColumn<int>("onTop");
        QTest::addColumn<int>("dateBit");
        QTest::addColumn<int>("dateTime");
        QTest::addColumn<QList<int>>("checked");
        using namespace tarnoptions;
        QTest::newRow("defaults") << 0 << 0 << 0 << 0 << 0 << QList<int>{openCascaded, prefixNone};
        // A stored 99 is not 0 and so ticks the box, although the box itself can only give back 0
        // or 1.
        QTest::newRow("restore for one close shows set")
            << 99 << 0 << 0 << 0 << 0 << QList<int>{restoreDesktop, openCascaded, prefixNone};
        QTest::newRow("last position")
            << 0 << 1 << 0 << 1 << 0 << QList<int>{openAtLastPosition, prefixDate};
        // Date and time is set through its own number with the date bit off, so the plain date
        // must stay unticked.
        QTest::newRow("on top, date and time")
            << 0 << 0 << 1 << 0 << 1 << QList<int>{openOnTop, prefixDateTime};
    }
    void folderOptionsFill() {
        QFETCH(int, restore);
        QFETCH(int, atLast);
        QFETCH(int, onTop);
        QFETCH(int, dateBit);
        QFETCH(int, dateTime);
        QFETCH(QList<int>, checked);
        TFolderHeader header = TFolderHeader::forNewFolder();
        header.restoreDesktop = std::int16_t(restore);
        header.openAtLastPosition = std::int16_t(atLast);
        header.openOnTop = std::int16_t(onTop);
        header.prefixFlags = std::uint8_t(dateBit ? TFolderHeader::prefixDate : 0);
        header.prefixDateTime = std::int16_t(dateTime);
        const auto fields = folderOptionsFields(header, false);
        using namespace tarnoptions;
        // All seven buttons and boxes are compared, not just those expected to be set, so two
        // choices ticked in one group would fail as well.
        for (int id : {restoreDesktop, openCascaded, openAtLastPosition, openOnTop, prefixNone,
                       prefixDate, prefixDateTime})
            QCOMPARE(fields.at(id), std::string(checked.contains(id) ? "1" : "0"));
        // Read back unchanged, the header keeps every byte (a 99 becomes 1).
        TFolderHeader again = header;
        QVERIFY(readFolderOptionsFields(fields, again));
        // Reading the ticked box stored a 1. The 99 is put back so that the comparison covers the
        // other bytes without failing on this known difference.
        if (restore == 99)
            again.restoreDesktop = 99;
        QVERIFY(again.bytes() == header.bytes());
    }

    void folderOptionsDialogControlsCarryTheirLabels() {
        registerFolderOptionsDialog();
        DialogRequest request;
        // The second argument stands for a folder that was never saved: the title is shown as
        // Untitled and its control is disabled.
        request.fields = folderOptionsFields(TFolderHeader::forNewFolder(), true);
        std::unique_ptr<QDialog> dialog(findDialogFactory(tarnoptions::resource)(request, nullptr));
        putDialogFields(dialog.get(), request.fields);
        auto* title = qobject_cast<QLineEdit*>(findControl(dialog.get(), tarnoptions::folderTitle));
        QVERIFY(title);
        QCOMPARE(title->text(), QString("Untitled"));
        QVERIFY(!title->isEnabled());
        // The control stops at 40 characters, so a longer title can not be typed in the first
        // place.
        QCOMPARE(title->maxLength(), 40);
        QCOMPARE(labelOf(dialog.get(), title)->text(),
                 QString("Title for the &TarnFolder window:"));
        auto* tab = qobject_cast<QLineEdit*>(findControl(dialog.get(), tarnoptions::tabSize));
        QCOMPARE(labelOf(dialog.get(), tab)->text(), QString("&Tabsize"));
        QCOMPARE(tab->maxLength(), 2);
        auto* cascaded =
            qobject_cast<QRadioButton*>(findControl(dialog.get(), tarnoptions::openCascaded));
        auto* onTop =
            qobject_cast<QRadioButton*>(findControl(dialog.get(), tarnoptions::openOnTop));
        auto* none =
            qobject_cast<QRadioButton*>(findControl(dialog.get(), tarnoptions::prefixNone));
        QVERIFY(cascaded->isChecked() && none->isChecked());
        // Two groups: choosing a placement leaves the prefix alone.
        onTop->setChecked(true);
        // Radio buttons of one group switch each other off. If all six shared one group, choosing
        // On top would clear the prefix None as well.
        QVERIFY(!cascaded->isChecked());
        QVERIFY(none->isChecked());
        // A doubled ampersand is shown as a single one, and the single one before m marks the
        // shortcut letter; text() returns them as written.
        QCOMPARE(qobject_cast<QRadioButton*>(findControl(dialog.get(), tarnoptions::prefixDateTime))
                     ->text(),
                 QString("Date && ti&me"));
        QCOMPARE(qobject_cast<QCheckBox*>(findControl(dialog.get(), tarnoptions::noBackup))->text(),
                 QString("Don't create &backup file"));
    }
};

TARN_QTEST_MAIN(OptionsWindowTest)
#include "options_window_test.moc"
