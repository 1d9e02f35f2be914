/*
 * Drives the file editing window through loading, saving, Save As, closing, date insertion and
 * menu commands, with real files in a scratch directory. Dialogs are answered by a scripted
 * service: a test queues the expected answers in order, then calls the window, and cleanup() fails
 * the test if an expectation was not met. TextWindow and TopicLikeWindow differ in the window
 * class name they report, which selects the steps for text files or for topics. Options, hooks and
 * the right-click setting are shared by the whole process, so init() and cleanup() set them back
 * around each test.
 */
#include "core/general_options.h"
#include "core/messages.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/file_edit_window.h"
#include "editors/logic/date_text.h"
#include "editors/logic/displayed_line_breaks.h"
#include "platform/file_dialog_request.h"
#include "platform/scripted_dialog_service.h"
#include "qt_test_main.h"
#include "qtservices/file_dialog.h"
#include "qtservices/qt_dialog_service.h"

#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace tarn {
namespace {

// A window of the text file editor's class, so the steps for text files are taken.
class TextWindow : public TFileEditWindow {
public:
    using TFileEditWindow::TFileEditWindow;
    QString windowClassName() const override { return QStringLiteral("TarnView"); }
};

// A window of the topic editor's class, for Save to Text File.
class TopicLikeWindow : public TFileEditWindow {
public:
    using TFileEditWindow::TFileEditWindow;
    QString windowClassName() const override { return QStringLiteral("TarnTopic"); }
};

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives a marker text, so it is not mistaken for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed QVERIFY returns from this helper only; the calling test is marked as failed but
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Builds the scripted reply to a message box: the resource names the kind of box, the end code is
// the button it returns, and the last argument is a part of the text it must show.
ScriptedAnswer message(const char* resource, int endCode, const char* bodyContains) {
    ScriptedAnswer answer;
    answer.resource = resource;
    answer.endCode = endCode;
    answer.bodyContains = bodyContains;
    return answer;
}

ScriptedAnswer saveFileAnswer(const QString& path) {
    ScriptedAnswer answer;
    answer.resource = "SAVEFILE";
    answer.endCode = 1;
    answer.fields[filedialog::nameField] = path.toStdString();
    // Besides answering, this checks what the window asked for: the title, the proposed name and
    // the flags. UNTITLED.TXT is expected even when the window already has a file name.
    answer.matches = [](const DialogRequest& request) {
        const unsigned flags =
            filedialog::hideReadOnly | filedialog::pathMustExist | filedialog::noReadOnlyReturn;
        return request.title == "Save As A Text File" &&
               request.fields.at(filedialog::nameField) == "UNTITLED.TXT" &&
               request.fields.at(filedialog::flagsField) == std::to_string(flags);
    };
    return answer;
}

} // namespace

class FileEditWindowTest : public QObject {
    Q_OBJECT

    ScriptedDialogService dialogs;
    // Keeps the scripted service installed for one test; init() creates it and cleanup() lets it
    // go.
    std::unique_ptr<ScopedDialogService> installed;
    QString dir;

    QString path(const char* name) const { return dir + u'/' + QLatin1String(name); }

    std::unique_ptr<TextWindow> openText(const QString& file) {
        auto window = std::make_unique<TextWindow>(nullptr, file);
        window->resize(400, 300);
        // The result is not checked here, so a window whose file was refused is returned as well
        // and the caller has to look at status().
        window->setupWindow();
        return window;
    }

    void type(TFileEditWindow* window, const QString& text) {
        // The cursor goes to the end first, so the text is appended to what was loaded.
        window->editor()->moveCursor(QTextCursor::End);
        window->editor()->InsertText(text, false);
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so every run starts
    // with an empty script, a scratch directory and default options.
    void init() {
        dialogs.reset();
        installed = std::make_unique<ScopedDialogService>(&dialogs);
        dir = QString::fromStdString(test::makeScratchDirectory("fileedit"));
        generalOptions() = GeneralOptions::defaults();
        writeFlag(sectionRareUsageFlags, keyInsertTimeOnly, false);
    }

    void cleanup() {
        // The shared state is reset before the check below, because a failing QVERIFY2 returns at
        // once and would leave hooks behind for the next test.
        fileEditHooks() = FileEditHooks{};
        TFileEditWindow::setRightClickShowsTarnMenu(true);
        QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
        installed.reset();
    }

    void loadsWithinTheSizeLimitAndDiscardsLargerFiles() {
        // 32,766 bytes is the largest size accepted; one byte more is refused below.
        writeBytes(path("max.txt"), QByteArray(32766, 'x'));
        auto loaded = openText(path("max.txt"));
        QCOMPARE(loaded->status(), 0);
        QCOMPARE(loaded->editor()->textLength(), 32766);
        QVERIFY(!loaded->isNewFile());
        QVERIFY(!loaded->editor()->isModified());

        writeBytes(path("over.txt"), QByteArray(32767, 'x'));
        // The message appears while the file is being opened, so the answer has to be queued
        // before openText().
        dialogs.expect(message("ERRORMSG", 1, "is too large"));
        auto refused = openText(path("over.txt"));
        QCOMPARE(refused->status(), int(TFileEditWindow::discardedStatus));
        // A refused file also loses its name, so the window cannot save over it later.
        QVERIFY(refused->fileName().isEmpty());

        // Within the byte limit, but past the control's limit once LF counts as CR LF.
        writeBytes(path("lines.txt"), QByteArray(20000, '\n'));
        // 20,000 line feeds count as 40,000 characters once each is CR LF, which is above 32,766.
        dialogs.expect(message("ERRORMSG", 1, "is too large"));
        QCOMPARE(openText(path("lines.txt"))->status(), int(TFileEditWindow::discardedStatus));

        dialogs.expect(message("ERRORMSG", 1, "Can not open Text file"));
        QCOMPARE(openText(path("missing.txt"))->status(), int(TFileEditWindow::discardedStatus));
    }

    void whatTheEditorHoldsOpensAgain() {
        const QString full(32766, QChar(0xE9)); // the editor's limit, twice as many bytes
        const struct {
            const char* name;
            QByteArray bytes;
            QString text;
        } cases[] = {
            {"accents.txt", QString(20000, QChar(0xE9)).toUtf8(), QString(20000, QChar(0xE9))},
            {"full.txt", full.toUtf8(), full},
            {"faces.txt", QString::fromUcs4(U"\U0001F600").repeated(32766).toUtf8(),
             QString::fromUcs4(U"\U0001F600").repeated(32766)},
        };
        // The limit counts characters and not bytes here: 32,766 accented letters take 65,532
        // bytes in UTF-8, and as many emoji take 131,064, yet both files have to open again.
        for (const auto& c : cases) {
            writeBytes(path(c.name), "");
            auto window = openText(path(c.name));
            window->editor()->setText(c.text);
            // Setting the text from code is followed by an explicit modified mark, because save()
            // writes nothing for an unmodified window.
            window->editor()->setModified(true);
            QVERIFY(window->save());
            QCOMPARE(readBytes(path(c.name)), c.bytes);
            auto reopened = openText(path(c.name));
            QCOMPARE(reopened->status(), 0);
            QCOMPARE(reopened->editor()->widgetText(), c.text);
        }
        // A Windows-1252 file is still measured in bytes.
        writeBytes(path("ansi.txt"), QByteArray(32767, '\xE9'));
        dialogs.expect(message("ERRORMSG", 1, "is too large"));
        QCOMPARE(openText(path("ansi.txt"))->status(), int(TFileEditWindow::discardedStatus));
        // At one byte per character the limit is the same number in bytes, so 32,766 of them load
        // and give the same text as the UTF-8 case.
        writeBytes(path("ansi.txt"), QByteArray(32766, '\xE9'));
        QCOMPARE(openText(path("ansi.txt"))->editor()->widgetText(), full);
    }

    void emptyFileIsNotNewAndSavesWithoutAName() {
        writeBytes(path("empty.txt"), "");
        auto window = openText(path("empty.txt"));
        QCOMPARE(window->status(), 0);
        QVERIFY(window->editor()->toPlainText().isEmpty());
        // A file that exists but is empty still has a name, so Save goes straight to it without
        // the Save As dialog.
        QVERIFY(!window->isNewFile());
        QVERIFY(!window->editor()->isModified());
        type(window.get(), "now");
        QVERIFY(window->save());
        QCOMPARE(readBytes(path("empty.txt")), QByteArray("now"));
    }

    void ctrlZCutsTheTextAndSaveWritesOnlyWhatIsShown() {
        writeBytes(path("ctrlz.txt"), "shown\r\n\x1A"
                                      "hidden");
        // The bytes after the mark are named when the file opens.
        dialogs.expect(message("ERRORMSG", 1, "followed by 6 more bytes"));
        auto window = openText(path("ctrlz.txt"));
        QCOMPARE(window->editor()->toPlainText(), QStringLiteral("shown\n"));
        type(window.get(), "more");
        QVERIFY(window->save());
        // The mark and the six bytes behind it are gone, and the typed text follows the last
        // visible line.
        QCOMPARE(readBytes(path("ctrlz.txt")), QByteArray("shown\r\nmore"));
    }

    void captionFollowsTheFileName() {
        // An empty name makes the window a new, untitled one; its setup succeeds without reading a
        // file.
        TextWindow untitled(nullptr, QString());
        QVERIFY(untitled.setupWindow());
        QCOMPARE(untitled.windowTitle(), QStringLiteral("(Untitled Text File)"));
        QVERIFY(untitled.isNewFile());
        writeBytes(path("named.txt"), "x");
        auto named = openText(path("named.txt"));
        QCOMPARE(named->windowTitle(), path("named.txt"));
    }

    void saveKeepsEncodingAndLineEndsAndMakesTheBackup() {
        // The two high bytes are ü and ß in Windows-1252, and the lines end in CR LF; both
        // properties have to survive the save.
        const QByteArray ansi = "gr\xFC\xDF\r\nzwei\r\n";
        writeBytes(path("keep.txt"), ansi);
        auto window = openText(path("keep.txt"));
        QCOMPARE(window->editor()->toPlainText(), QString::fromUtf8("grüß\nzwei\n"));

        QVERIFY(window->save()); // not modified: nothing is written
        // The missing backup shows that the first save did not touch the disk.
        QVERIFY(!QFile::exists(path("keep.BAK")));

        type(window.get(), QString::fromUtf8("drei ä\n"));
        QVERIFY(window->save());
        // The typed ä is written as the single byte E4 and its line feed as CR LF, following the
        // format found when the file was loaded.
        QCOMPARE(readBytes(path("keep.txt")), ansi + "drei \xE4\r\n");
        // The backup has the same base name with the extension BAK and holds the content from
        // before this save.
        QCOMPARE(readBytes(path("keep.BAK")), ansi);
        QVERIFY(!window->editor()->isModified());
    }

    void readOnlyBackupWarnsAndTheSaveGoesOn() {
        writeBytes(path("ro.txt"), "old\n");
        writeBytes(path("ro.BAK"), "older\n");
        // A read-only backup from earlier cannot be replaced, which is the one obstacle in this
        // test; the text file itself stays writable.
        QFile::setPermissions(path("ro.BAK"), QFile::ReadOwner);
        auto window = openText(path("ro.txt"));
        type(window.get(), "new\n");
        dialogs.expect(message("ERRORMSG", 1, "is read only"));
        QVERIFY(window->save());
        // The new text is saved even though no new backup could be made, and the old backup keeps
        // its content.
        QCOMPARE(readBytes(path("ro.txt")), QByteArray("old\nnew\n"));
        QCOMPARE(readBytes(path("ro.BAK")), QByteArray("older\n"));
    }

    void readOnlyFileIsNotSaved() {
        writeBytes(path("locked.txt"), "old");
        auto window = openText(path("locked.txt"));
        // The permission changes after loading, so the refusal has to come from a check made
        // during the save.
        QFile::setPermissions(path("locked.txt"), QFile::ReadOwner);
        type(window.get(), "!");
        dialogs.expect(message("ERRORMSG", 1, "is a read-only file"));
        QVERIFY(!window->save());
        // The window stays modified after the refusal, so the typed text still counts as unsaved.
        QVERIFY(window->editor()->isModified());
        QCOMPARE(readBytes(path("locked.txt")), QByteArray("old"));
    }

    void characterOutsideWindows1252AsksBeforeSaving() {
        const QByteArray ansi = "caf\xE9\n";
        writeBytes(path("cjk.txt"), ansi);
        auto window = openText(path("cjk.txt"));
        // This character has no place in Windows-1252, the encoding the file was loaded with.
        type(window.get(), QString::fromUtf8("中"));

        dialogs.expect(message("YESNOMSG", answerNo, "中"));
        QVERIFY(!window->save());
        QCOMPARE(readBytes(path("cjk.txt")), ansi);
        // No backup exists after a No, so the question is asked before the save changes anything
        // on disk.
        QVERIFY(!QFile::exists(path("cjk.BAK")));
        QVERIFY(window->editor()->isModified());

        dialogs.expect(message("YESNOMSG", answerYes, "UTF-8"));
        QVERIFY(window->save());
        // The switch applies to the whole file: the é that was the single byte E9 is now C3 A9,
        // while the plain line feed is kept.
        QCOMPARE(readBytes(path("cjk.txt")), QByteArray("caf\xC3\xA9\n\xE4\xB8\xAD"));
        QCOMPARE(window->textFormat().encoding, TextEncoding::Utf8);
    }

    void saveAsProposesUntitledAndAsksBeforeReplacing() {
        TextWindow window(nullptr, QString());
        QVERIFY(window.setupWindow());
        type(&window, "fresh");

        // The end code 2 is Cancel in the file dialog.
        dialogs.expect("SAVEFILE", 2);
        QVERIFY(!window.save()); // a new window's Save is Save As; Cancel ends it

        writeBytes(path("there.txt"), "existing");
        dialogs.expect(saveFileAnswer(path("there.txt")));
        // The replace question follows the file dialog, so its answer is queued second. After a
        // No, neither the file nor the window's name may change.
        dialogs.expect(message("YESNOMSG", answerNo, "Replace Current"));
        QVERIFY(!window.saveAs());
        QCOMPARE(readBytes(path("there.txt")), QByteArray("existing"));
        QVERIFY(window.fileName().isEmpty());

        dialogs.expect(saveFileAnswer(path("there.txt")));
        dialogs.expect(message("YESNOMSG", answerYes, "Replace Current"));
        QVERIFY(window.saveAs());
        QCOMPARE(readBytes(path("there.txt")), QByteArray("fresh"));
        // The replaced file is kept as a backup, just as with a plain save.
        QCOMPARE(readBytes(path("there.BAK")), QByteArray("existing"));
        QCOMPARE(window.fileName(), path("there.txt"));
        QCOMPARE(window.windowTitle(), path("there.txt"));
        QVERIFY(!window.isNewFile());
        QVERIFY(!window.editor()->isModified());
    }

    void saveAsToAMissingDirectoryCountsAsNoName() {
        const QString nowhere = path("missing/note.txt");
        TextWindow untitled(nullptr, QString());
        QVERIFY(untitled.setupWindow());
        type(&untitled, "draft");
        // An untitled window asks again; a second such answer ends Save As.
        dialogs.expect(saveFileAnswer(nowhere));
        dialogs.expect(saveFileAnswer(nowhere));
        QVERIFY(!untitled.saveAs());
        QVERIFY(untitled.fileName().isEmpty());
        QVERIFY(untitled.editor()->isModified());
        dialogs.expect(saveFileAnswer(nowhere));
        // The first answer is rejected without a message and the dialog comes up again, so a good
        // name at the second try completes the save.
        dialogs.expect(saveFileAnswer(path("found.txt")));
        QVERIFY(untitled.saveAs());
        QCOMPARE(readBytes(path("found.txt")), QByteArray("draft"));

        // A titled window cannot create the file, and says so with the typed name.
        dialogs.expect(saveFileAnswer(nowhere));
        const std::string cannotCreate = "Can not create file '" + nowhere.toStdString() + "'!";
        dialogs.expect(message("ERRORMSG", 1, cannotCreate.c_str()));
        QVERIFY(!untitled.saveAs());
        // The window keeps its former name, so a later Save still goes to the file that exists.
        QCOMPARE(untitled.fileName(), path("found.txt"));
    }

    void saveAsOfTheOwnNameIsAPlainSave() {
        writeBytes(path("own.txt"), "a");
        auto window = openText(path("own.txt"));
        type(window.get(), "b");
        // The dialog proposes UNTITLED.TXT here too, and the answer picks the file the window
        // already has.
        dialogs.expect(saveFileAnswer(path("own.txt")));
        QVERIFY(window->saveAs()); // no Replace question
        QCOMPARE(readBytes(path("own.txt")), QByteArray("ab"));
    }

    void saveAsOntoAReadOnlyFileFails() {
        TextWindow window(nullptr, QString());
        QVERIFY(window.setupWindow());
        type(&window, "text");
        writeBytes(path("fixed.txt"), "fixed");
        QFile::setPermissions(path("fixed.txt"), QFile::ReadOwner);
        dialogs.expect(saveFileAnswer(path("fixed.txt")));
        dialogs.expect(message("YESNOMSG", answerYes, "Replace Current"));
        // Three dialogs come in this order: the file name, the consent to replace, and only then
        // the read-only error.
        dialogs.expect(message("ERRORMSG", 1, "is a read-only file"));
        QVERIFY(!window.saveAs());
        // The new name is taken over only by a successful save, so the window is still untitled.
        QVERIFY(window.fileName().isEmpty());
        QCOMPARE(readBytes(path("fixed.txt")), QByteArray("fixed"));
    }

    void saveAsRecordsTheRecentFiles() {
        QStringList added, removed;
        // Both hooks hold references to local lists. cleanup() resets them right after the test,
        // before another window could call them.
        fileEditHooks().addRecentFile = [&](const QString& name) { added << name; };
        fileEditHooks().removeRecentFile = [&](const QString& name) { removed << name; };
        writeBytes(path("first.txt"), "1");
        auto window = openText(path("first.txt"));
        type(window.get(), "2");
        dialogs.expect(saveFileAnswer(path("second.txt")));
        QVERIFY(window->saveAs());
        QCOMPARE(added, QStringList{path("first.txt")});
        // The old name is removed as well as added, and the new name is removed because the window
        // now shows that file.
        QCOMPARE(removed, (QStringList{path("first.txt"), path("second.txt")}));
        QCOMPARE(readBytes(path("second.txt")), QByteArray("12"));
        // Save As leaves the former file with the content it had on disk; the typed text reaches
        // the new file alone.
        QCOMPARE(readBytes(path("first.txt")), QByteArray("1"));
    }

    // Supplies one row for each button, with the end code, whether the window closes and what the
    // file then holds.
    void saveChangesQuery_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("Yes saves") << int(answerYes) << true << QByteArray("ab");
        QTest::newRow("No discards") << int(answerNo) << true << QByteArray("a");
        QTest::newRow("Cancel keeps the window") << int(answerCancel) << false << QByteArray("a");
    }

    void saveChangesQuery() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QByteArray, fileAfter);
        writeBytes(path("query.txt"), "a");
        auto window = openText(path("query.txt"));
        window->show();
        QVERIFY(window->close()); // unchanged: no question
        // The close before has hidden the window, so it is shown again to make the visibility
        // check below meaningful.
        window->show();
        type(window.get(), "b");
        ScriptedAnswer question = message("YESNOMSG", answer, "has changed.  Save?");
        // Field 101 carries the message text, which has to name the file in question.
        question.matches = [this](const DialogRequest& request) {
            return request.title == "File Changed" &&
                   request.fields.at(101).find(path("query.txt").toStdString()) !=
                       std::string::npos;
        };
        dialogs.expect(question);
        QCOMPARE(window->close(), closes);
        // A window that refuses to close must also stay visible, which a return value alone would
        // not show.
        QCOMPARE(window->isVisible(), !closes);
        QCOMPARE(readBytes(path("query.txt")), fileAfter);
    }

    void closingTheSubWindowAsksAndRightClickActivates() {
        QMdiArea area;
        writeBytes(path("mdi1.txt"), "one");
        writeBytes(path("mdi2.txt"), "two");
        auto* first = new TextWindow(nullptr, path("mdi1.txt"));
        auto* second = new TextWindow(nullptr, path("mdi2.txt"));
        // The area wraps the widget in a subwindow and owns it from here on, which is why the
        // windows are created with new and not deleted.
        QMdiSubWindow* firstSub = area.addSubWindow(first);
        area.addSubWindow(second);
        QVERIFY(first->setupWindow());
        QVERIFY(second->setupWindow());
        area.resize(600, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Makes the second window the active one, so the right click below has something to
        // change.
        area.setActiveSubWindow(area.subWindowList().last());

        // An empty handler lets the window treat the press as handled without opening a menu.
        fileEditHooks().openTarnMenuPopup = [](TFileEditWindow*, QPoint) {};
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                          first->mapToGlobal(QPointF(5, 5)), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QVERIFY(first->rightButtonPressed(&press));
        QCOMPARE(area.activeSubWindow(), firstSub);

        type(first, "!");
        // The query has to work when the surrounding subwindow is closed and not the editor window
        // itself; Cancel must keep both.
        dialogs.expect(message("YESNOMSG", answerCancel, "has changed"));
        QVERIFY(!firstSub->close());
        QCOMPARE(area.subWindowList().size(), 2);
        dialogs.expect(message("YESNOMSG", answerNo, "has changed"));
        QVERIFY(firstSub->close());
        QCOMPARE(readBytes(path("mdi1.txt")), QByteArray("one"));
    }

    void saveFileRequestShowsARealSaveDialog() {
        registerFileDialogs();
        QtDialogService service;
        // Puts the real dialog service over the scripted one from init() until the end of this
        // test.
        ScopedDialogService real(&service);
        // saveAs() blocks while the dialog is open, so this step is queued beforehand and runs
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters(), QStringList{"Text Files (*.TXT *.txt)"});
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Save As A Text File"));
            dialog->setDirectory(dir);
            dialog->selectFile(QStringLiteral("picked.txt"));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        TextWindow window(nullptr, QString());
        QVERIFY(window.setupWindow());
        type(&window, "picked");
        QVERIFY(window.saveAs());
        QCOMPARE(window.fileName(), path("picked.txt"));
        QCOMPARE(readBytes(path("picked.txt")), QByteArray("picked"));
    }

    void untitledQueryAndYesThatFailsToSaveKeepsTheWindow() {
        TextWindow window(nullptr, QString());
        QVERIFY(window.setupWindow());
        type(&window, "x");
        dialogs.expect(message("YESNOMSG", answerYes, "Untitled file has changed.  Save?"));
        // Yes leads to Save As because there is no name yet. Cancelling that dialog means the text
        // was not saved, so the window must not close.
        dialogs.expect("SAVEFILE", 2);
        QVERIFY(!window.canClose());
    }

    void failedWriteReportsAndStaysModified() {
        writeBytes(path("w.txt"), "w");
        auto window = openText(path("w.txt"));
        type(window.get(), "!");
        // The file's directory disappears under it: the file cannot be created again.
        window->setFileName(path("nodir/w.txt"));
        dialogs.expect(message("ERRORMSG", 1, "Can not create file"));
        QVERIFY(!window->save());
        // A failed save must not clear the modified mark, or the window would later close without
        // asking.
        QVERIFY(window->editor()->isModified());
    }

    void failedWriteAfterTheBackupPutsTheFileBack() {
        writeBytes(path("full.txt"), "former");
        auto window = openText(path("full.txt"));
        // The new text comes to 206 bytes and does not fit the limit of 64 set below, while a
        // backup of the six old bytes does.
        type(window.get(), QString(200, u'x'));
        // A file size limit makes the write fail after the backup, as a full disk would.
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // The default action of this signal ends the process. When it is ignored, a write beyond
        // the limit fails with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
        // afterwards.
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        dialogs.expect(message("ERRORMSG", 1, "Unable to write to file"));
        const bool saved = window->save();
        // The limit is restored before the result is checked, because a failing QVERIFY would
        // return and leave the limit in force for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &previous);
        QVERIFY(!saved);
        // The old content is back under its own name, so neither a partial nor a missing file
        // remains.
        QCOMPARE(readBytes(path("full.txt")), QByteArray("former"));
        QVERIFY(window->editor()->isModified());
    }

    void insertDateKeys() {
        writeBytes(path("date.txt"), "");
        auto window = openText(path("date.txt"));
        window->show();
        window->activateWindow();
        // Key events reach the editor's shortcuts reliably only once the window is active, so the
        // test waits for that before setting the focus.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->editor()->setFocus();

        QTest::keyClick(window->editor(), Qt::Key_F4);
        QCOMPARE(window->editor()->toPlainText(), dateInsertText(QDate::currentDate(), false));

        window->editor()->setText(QString());
        // The option is read at the time of the key press, so the same window switches to the long
        // format.
        generalOptions().useLongDateFormat = 1;
        QTest::keyClick(window->editor(), Qt::Key_F4);
        QCOMPARE(window->editor()->toPlainText(), dateInsertText(QDate::currentDate(), true));

        window->editor()->setText(QString());
        QVERIFY(writeFlag(sectionRareUsageFlags, keyInsertTimeOnly, true));
        QTest::keyClick(window->editor(), Qt::Key_F5);
        const QString timeOnly = window->editor()->toPlainText();
        // The minute may change between the key press and this check, so the time one minute
        // earlier is accepted too.
        QVERIFY2(timeOnly == timeInsertText(QTime::currentTime()) ||
                     timeOnly == timeInsertText(QTime::currentTime().addSecs(-60)),
                 qPrintable(timeOnly));
        // The current year would appear if the date had been inserted along with the time.
        QVERIFY(!timeOnly.contains(QString::number(QDate::currentDate().year())));

        window->editor()->setText(QString());
        QVERIFY(writeFlag(sectionRareUsageFlags, keyInsertTimeOnly, false));
        // The command is sent directly this time, and with the flag off it inserts the date
        // followed by the time.
        window->handleCommand(filecmd::insertDateTime);
        QVERIFY(
            window->editor()->toPlainText().startsWith(dateInsertText(QDate::currentDate(), true)));
        QVERIFY(window->editor()->toPlainText().endsWith(u' '));

        // The insertion is undone as one.
        window->editor()->undoCommand();
        QVERIFY(window->editor()->toPlainText().isEmpty());

        // The edit commands' keys: Ctrl+F opens Find, F3 finds the next match.
        window->editor()->setText(QStringLiteral("ab ab"));
        dialogs.expect("32528", 1, {{4089, "ab"}, {4088, "0"}});
        QTest::keyClick(window->editor(), Qt::Key_F, Qt::ControlModifier);
        // Ctrl+F selects the first ab at 0; F3 goes on from the end of that selection and finds
        // the second one at 3.
        QCOMPARE(window->editor()->selectionStart(), 0);
        QTest::keyClick(window->editor(), Qt::Key_F3);
        QCOMPARE(window->editor()->selectionStart(), 3);
    }

    void wordCountOfTheWholeText() {
        // The five words are don't, stop, AT&T, 2 and x; the lone dash does not count. Each line
        // has 10 characters and each line break counts as one, so the size is 10 + 10 + 2 = 22.
        writeBytes(path("count.txt"), "don't stop\r\nAT&T 2 - x\r\n");
        auto window = openText(path("count.txt"));
        // The message box shows its line break as CR LF.
        dialogs.expect(
            message("INFOMSG", 1, "Total number of words = 5\r\nTotal size in characters = 22"));
        QVERIFY(window->handleCommand(filecmd::wordCountAll));
    }

    void rightClickAndAltMGoToTarnMenu() {
        QList<QPoint> popups;
        // The hook records where each menu would open, so the tests below can check both the
        // number of menus and their positions.
        fileEditHooks().openTarnMenuPopup = [&](TFileEditWindow*, QPoint at) { popups << at; };
        TextWindow window(nullptr, QString());
        window.resize(400, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Returns whether the window took the right click for its own menu; false leaves the press
        // to the editor.
        auto press = [&](Qt::KeyboardModifiers modifiers) {
            QMouseEvent event(QEvent::MouseButtonPress, QPointF(10, 10),
                              window.mapToGlobal(QPointF(10, 10)), Qt::RightButton, Qt::RightButton,
                              modifiers);
            return window.rightButtonPressed(&event);
        };
        // The setting decides what a plain right click does, and Shift reverses it: when it is on
        // the plain click opens the menu, when it is off the click with Shift does.
        TFileEditWindow::setRightClickShowsTarnMenu(true);
        QVERIFY(press(Qt::NoModifier));
        QVERIFY(!press(Qt::ShiftModifier));
        TFileEditWindow::setRightClickShowsTarnMenu(false); // NoSwitchEditRightClick=Y
        QVERIFY(!press(Qt::NoModifier));
        QVERIFY(press(Qt::ShiftModifier));
        QCOMPARE(popups.size(), 2);
        QCOMPARE(popups[0], window.mapToGlobal(QPoint(10, 10)));

        QVERIFY(window.handleCommand(filecmd::tarnMenuPopup));
        QCOMPARE(popups.size(), 3);
        // Without a mouse position the menu opens at a point inside the window, half of its 400
        // pixels across and 40 down.
        QCOMPARE(popups[2], window.mapToGlobal(QPoint(200, 40)));
        // Taken out before the commands below, since the hook refers to the local list of
        // positions.
        fileEditHooks().openTarnMenuPopup = nullptr;
        TFileEditWindow::setRightClickShowsTarnMenu(true);

        // Commands of the current TarnMenu come before every other handling.
        fileEditHooks().tarnMenuCommand = [](TFileEditWindow*, int id) { return id == 904; };
        QVERIFY(window.handleCommand(904));
        fileEditHooks().tarnMenuCommand = nullptr;
        // A command can be disabled and still be handled: it is recognised here even though it is
        // not offered.
        QVERIFY(!window.commandEnabled(filecmd::checkSpelling));
        QVERIFY(window.handleCommand(filecmd::checkSpelling));
        QVERIFY(window.searchHelpCommand());
    }

    void writesWithDisplayedLineBreaks() {
        const QString text = QStringLiteral("one two three four five six seven eight nine ten "
                                            "eleven twelve\nshort");
        TopicLikeWindow window(nullptr, path("lines.txt"));
        window.setTextFormat(topicTextFormat);
        window.editor()->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The narrow width forces the long first paragraph to wrap.
        window.resize(160, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.editor()->setText(text);
        // The text has two lines of its own, so more than three displayed lines prove that
        // wrapping took place; otherwise the checks below would say nothing about it.
        QVERIFY(window.editor()->displayedLines().size() > 3);

        QVERIFY(window.writeWithDisplayedLineBreaks());
        const QByteArray written = readBytes(path("lines.txt"));
        const QString expected = breakAtDisplayedLines(text, window.editor()->displayedLines());
        QCOMPARE(written, QByteArray::fromStdString(encodeTextFile(expected, topicTextFormat)));
        // A break stands between neighbouring lines and none after the last, which gives one break
        // fewer than there are lines.
        QCOMPARE(written.count("\r\n"), window.editor()->displayedLines().size() - 1);
        // With the breaks taken out of both sides the texts must be equal, so no blank at a wrap
        // was lost or added.
        QCOMPARE(QByteArray(written).replace("\r\n", ""),
                 text.toUtf8().replace('\n', QByteArray()));
    }

    void saveToTextFileOfATopicEditor() {
        TopicLikeWindow window(nullptr, QStringLiteral("~1"));
        window.setTextFormat(topicTextFormat);
        window.editor()->setText(QStringLiteral("line one\nline two"));
        type(&window, "!");

        dialogs.expect(saveFileAnswer(path("export.txt")));
        // With No the paragraphs are written whole, and the only break in the file is the one the
        // text already had.
        dialogs.expect(message("YESNOMSG", answerNo, "break the paragraphs into lines"));
        QVERIFY(window.saveAs());
        QCOMPARE(readBytes(path("export.txt")), QByteArray("line one\r\nline two!"));
        // The export is a copy: the editor keeps the topic's name and does not adopt that of the
        // text file.
        QCOMPARE(window.fileName(), QStringLiteral("~1"));
        QVERIFY(window.editor()->isModified()); // the topic itself is not saved

        writeBytes(path("kept.txt"), "kept");
        dialogs.expect(saveFileAnswer(path("kept.txt")));
        dialogs.expect(message("YESNOMSG", answerYes, "Replace Current"));
        // This last question comes after the consent to replace. Cancelling it must leave the
        // existing file as it was and make no backup, so nothing is written until every question
        // is answered.
        dialogs.expect(message("YESNOMSG", answerCancel, "break the paragraphs into lines"));
        QVERIFY(!window.saveAs());
        QCOMPARE(readBytes(path("kept.txt")), QByteArray("kept"));
        QVERIFY(!QFile::exists(path("kept.BAK")));
        QCOMPARE(window.fileName(), QStringLiteral("~1"));
    }
};

} // namespace tarn

// Supplies the program's entry point for this test class. The generated moc file is included after
// it because a Q_OBJECT class defined in a source file needs its meta-object code compiled where
// the class is visible.
TARN_QTEST_MAIN(tarn::FileEditWindowTest)
#include "file_edit_window_test.moc"
