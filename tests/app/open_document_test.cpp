// The door every document comes through: one file has one window however its path is
// spelled, and names differing in case are two files; old backslash targets, addresses,
// the caret of one request, the command line's text files, the temporary root, the first
// run of a version and the desktop entry of a program run from its build tree.
#include "app/organizer_frame.h"
#include "app/recent_files.h"
#include "core/busy_state.h"
#include "core/paths.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/text_view_window.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "frame_test_fixture.h"
#include "mdi/frame_services.h"
#include "platform/directories.h"
#include "platform/file_dialog_request.h"
#include "platform/temp_root.h"
#include "qt_test_main.h"
#include "qtservices/desktop_opener.h"
#include "resources/command_table.h"

#include <QSignalSpy>
#include <QTest>
#include <filesystem>

using namespace tarn;
using tarn::test::listedTopicNames;
using tarn::test::writeFolder;
using tarn::test::writeText;

namespace {

// The same file named another way, and the way it is asked for.
enum class Way { openDocument, recentFile, dde, jump };

// 255 accented letters: the longest topic name, 255 bytes in the folder, 510 in UTF-8.
std::string longAccentedName(bool utf8) {
    std::string name;
    for (int i = 0; i < 255; ++i)
        name += utf8 ? "\u00e9" : "\xe9";
    return name;
}

} // namespace

// QTest keeps data columns as QVariant values, so Way has to be a known metatype for addColumn and
// QFETCH. The macro specializes a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)

class OpenDocumentTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

    TTextViewWindow* currentText() const {
        // The kind is checked before the cast, so a folder window in front, or no window, gives
        // null instead of a pointer of the wrong type.
        TMdiChild* child = frame->currentChild();
        return child && child->childKind() == textWindowKind ? static_cast<TTextViewWindow*>(child)
                                                             : nullptr;
    }

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    // Qt Test calls init and cleanup around each data row as well as around each test, so the
    // sixteen rows of oneFileHasOneWindow each start from a newly prepared fixture.
    void init() {
        prepare("open");
        recordDesktopOpens();
    }
    void cleanup() { finish(); }

    void oneFileHasOneWindow_data() {
        QTest::addColumn<QString>("name");     // dup.trn or dup.txt in the scratch directory
        QTest::addColumn<QString>("spelling"); // the second way to name it; ~ is the directory
        QTest::addColumn<Way>("way");
        for (const char* name : {"dup.trn", "dup.txt"}) {
            const QString n = QString::fromLatin1(name);
            QTest::addRow("%s ./", name) << n << "~/./" + n << Way::openDocument;
            QTest::addRow("%s //", name) << n << "~//" + n << Way::openDocument;
            QTest::addRow("%s ../", name) << n << "~/sub/../" + n << Way::openDocument;
            // This spelling has no tilde and depends on the current directory: the test changes
            // into work/sub first, from where ../dup.txt leads back to the file.
            QTest::addRow("%s relative", name) << n << "../" + n << Way::openDocument;
            QTest::addRow("%s symbolic link", name) << n << "~/link-" + n << Way::openDocument;
            QTest::addRow("%s recent file", name) << n << "~//sub/../" + n << Way::recentFile;
            QTest::addRow("%s second start", name) << n << "~/./" + n << Way::dde;
            // A jump is resolved against the directory of the base folder, not the current one.
            // From work this gives work/sub/../dup.txt; from work/sub it would need a directory
            // work/sub/sub, which the test does not create.
            QTest::addRow("%s jump", name) << n << "sub/../" + n << Way::jump;
        }
    }
    void oneFileHasOneWindow() {
        QFETCH(QString, name);
        QFETCH(QString, spelling);
        QFETCH(Way, way);
        const std::string file = name.toStdString();
        const std::string path = name.endsWith(u".trn") ? writeFolder(work, file, {"A"})
                                                        : writeText(work, file, "text\r\n");
        // sub has to exist on disk, both for the system to follow sub/.. and to serve as the
        // current directory later.
        std::filesystem::create_directory(work + "/sub");
        // The link holds the bare file name, which the system resolves from the link's own
        // directory, so it leads to the file whatever the current directory is.
        std::filesystem::create_symlink(file, work + "/link-" + file);
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(path, {}, 0, false));
        QTRY_COMPARE(f.folderWindowCount() + f.textWindowCount(), 1);
        TMdiChild* first = f.currentChild();
        if (name.endsWith(u".trn"))
            QVERIFY(loadedNewestFolderWindow());
        // This window counts too, so the total checked at the end is two: this one and the first.
        f.dispatchCommand(framecmd::newTextFile); // something else is active

        std::string other = spelling.replace(u'~', QString::fromStdString(work)).toStdString();
        // The directory is changed only now because opening a document can itself move it, and the
        // relative spelling needs work/sub at the moment of the second request.
        std::filesystem::current_path(work + "/sub");
        switch (way) {
        case Way::openDocument:
            QVERIFY(f.openDocument(other, {}, 0, false));
            break;
        case Way::recentFile:
            // add puts its entry at the front of the list, which is where the first recent file
            // command looks.
            f.recentFiles().add(other, {});
            f.handleCommand(firstRecentFileId);
            break;
        case Way::dde:
            QCOMPARE(f.executeDdeCommand("OpenFile(\"" + other + "\")"),
                     CommandReply::acknowledged);
            break;
        case Way::jump:
            // A text file needs the suffix ::OPENTXTWIN to come up in a text window, while a .trn
            // is opened as a folder without it. base.trn is not created here; it only supplies the
            // directory.
            QVERIFY(f.openJumpTarget(other + (name.endsWith(u".txt") ? "::OPENTXTWIN" : ""),
                                     work + "/base.trn"));
            break;
        }
        // The window already open comes forward; no second one, no "in use" message.
        QCOMPARE(f.folderWindowCount() + f.textWindowCount(), 2);
        QCOMPARE(f.currentChild(), first);
        // The title keeps the path of the first request, so coming back through a link or a
        // doubled slash does not rename the window.
        QCOMPARE(first->childWidget()->windowTitle(), QString::fromStdString(path));
    }

    void recentFilesListEachFileOnce() {
        const std::string path = writeText(work, "r.txt", "r");
        writeText(work, "R.txt", "R");
        TRecentFiles recent;
        recent.append(work + "//sub/../r.txt", {}); // as an older state file may hold it
        recent.append(path, {});
        recent.add(work + "/R.txt", {});
        recent.add(path, {});
        // The two append calls name one file and leave one entry. R.txt then goes in front as the
        // second, and adding r.txt again moves it forward instead of making a third.
        QCOMPARE(recent.entries().size(), std::size_t(2));
        QCOMPARE(recent.entries().front().path, path);
        // Removal goes by the file and not by the text of the path: this spelling was not used for
        // any entry, yet it takes out r.txt and leaves R.txt.
        recent.remove(work + "/./r.txt");
        QCOMPARE(recent.entries().size(), std::size_t(1));
        QCOMPARE(recent.entries().front().path, work + "/R.txt");
    }

    void namesDifferingInCaseAreTwoFiles() {
        const std::string lower = writeText(work, "notes.txt", "lower\r\n");
        const std::string upper = writeText(work, "NOTES.txt", "upper\r\n");
        const std::string lowerFolder = writeFolder(work, "notes.trn", {"a"});
        const std::string upperFolder = writeFolder(work, "NOTES.trn", {"A"});
        TOrganizerFrame& f = started();
        QVERIFY(f.openDocument(lower, {}, 0, false));
        TMdiChild* lowerWindow = f.currentChild();
        QVERIFY(f.openDocument(upper, {}, 0, false));
        QCOMPARE(f.textWindowCount(), 2);
        TMdiChild* upperWindow = f.currentChild();
        QVERIFY(upperWindow != lowerWindow);
        // The contents differ on purpose: this shows that the second window has read NOTES.txt and
        // not the first file under another title.
        QCOMPARE(static_cast<TTextViewWindow*>(upperWindow)->editor()->crLfText(), u"upper\r\n"_qs);
        // Each name finds its own window, from the menu's dialog as from a jump.
        QVERIFY(f.openJumpTarget(lower + "::OPENTXTWIN", {}));
        QCOMPARE(f.currentChild(), lowerWindow);
        ScriptedAnswer chosen;
        chosen.resource = filedialog::openResource;
        chosen.fields[filedialog::nameField] = upper;
        // The answer is queued before the command because the dialog is asked for, and answered,
        // while dispatchCommand is still running.
        dialogs.expect(chosen);
        f.dispatchCommand(framecmd::openTextFile);
        QCOMPARE(f.textWindowCount(), 2);
        QCOMPARE(f.currentChild(), upperWindow);

        QVERIFY(f.openDocument(lowerFolder, {}, 0, false));
        QVERIFY(loadedNewestFolderWindow());
        QVERIFY(f.openDocument(upperFolder, {}, 0, false));
        QVERIFY(loadedNewestFolderWindow());
        QCOMPARE(f.folderWindowCount(), 2);
        // Window 1 is the folder opened second. Its topic A, not a, proves that NOTES.trn was
        // loaded rather than notes.trn.
        QCOMPARE(listedTopicNames(folderWindow(1)), QStringList{"A"});
    }

    void backslashTargetsAreTriedWithSlashes() {
        std::filesystem::create_directory(work + "/sub");
        writeFolder(work, "sub/other.trn", {"Near", "Far"});
        const std::string text = writeText(work, "sub/n.txt", "n\r\n");
        // A backslash is an ordinary character in a file name here, so this makes one file in work
        // and not name.txt in a directory called odd.
        const std::string odd = writeText(work, "odd\\name.txt", "odd\r\n");
        const std::string base = work + "/base.trn";
        TOrganizerFrame& f = started();
        // [~JUMPTRN sub\other.trn::Far]
        QVERIFY(f.openJumpTarget("sub\\other.trn::Far", base));
        QVERIFY(loadedNewestFolderWindow());
        QCOMPARE(newestFolderWindow()->windowTitle(),
                 QString::fromStdString(work + "/sub/other.trn"));
        // The topic's editor appears only after the folder has loaded, so the check is repeated,
        // and the condition keeps a missing editor from being dereferenced meanwhile.
        QTRY_COMPARE(currentEditor() ? currentEditor()->caption() : QString(), u"Far"_qs);
        // [~JUMPTXT sub\n.txt] and [~JUMPFILE sub\n.txt]
        QVERIFY(f.openJumpTarget("sub\\n.txt::OPENTXTWIN", base));
        QCOMPARE(currentText()->fileName(), QString::fromStdString(text));
        // The call returns false although the file was found: it goes to the desktop and not into
        // a window, as the next check shows.
        QVERIFY(!f.followJumpTarget("sub\\n.txt", base));
        QCOMPARE(handedToDesktop, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(text))});
        // A name that exists as written keeps its backslash.
        QVERIFY(f.openJumpTarget("odd\\name.txt::OPENTXTWIN", base));
        QCOMPARE(currentText()->fileName(), QString::fromStdString(odd));
        // Missing either way: the message of a missing file.
        expectError("Jump not successful! File does not seem to exist.");
        QVERIFY(!f.openJumpTarget("sub\\gone.trn", base));
    }

    void targetLimitsCountCharacters() {
        TOrganizerFrame& f = started();
        std::string accented;
        for (int i = 0; i < 130; ++i)
            accented += "\u00e9";
        // 137 characters in 267 bytes: a valid target, for a folder that is not there.
        expectError("Jump not successful! File does not seem to exist.");
        // The prefix o.trn:: adds 7 characters to the 130 letters. In bytes that is 7 + 260 = 267,
        // more than the 260 that are refused below, so a limit counted in bytes would fail here.
        QVERIFY(!f.openJumpTarget("o.trn::" + accented, work + "/base.trn"));
        // 260 characters are too many.
        expectError("Invalid JUMPTRN statement!");
        // 246 bytes are 123 letters of two bytes, which makes 7 + 130 + 123 = 260 characters. The
        // cut has to be an even number, or it would split a letter.
        QVERIFY(!f.openJumpTarget("o.trn::" + accented + accented.substr(0, 246), work + "/b.trn"));
    }

    void longAccentedTopicOpensWhole() {
        const std::string folder =
            writeFolder(work, "long.trn", {"First", longAccentedName(false)});
        TOrganizerFrame& f = started();
        // The topic waits for the folder to load, kept whole.
        QVERIFY(f.openDocument(folder, longAccentedName(true), 0, false));
        QVERIFY(loadedNewestFolderWindow());
        QTRY_VERIFY(currentEditor());
        // The folder holds one byte per letter and the request two, so finding the topic takes a
        // conversion. A name cut at 255 bytes would end after 127 letters.
        QCOMPARE(currentEditor()->caption(), QString::fromStdString(longAccentedName(true)));
    }

    void aRequestsCaretEndsWithIt() {
        const std::string folder = writeFolder(work, "a.trn", {"A"});
        // The text has 31 characters before its line end, so a caret left over from the requests
        // for 15 or 12 would be a possible position and would show in the last check.
        const std::string text = writeText(work, "t.txt", "0123456789012345678901234567890\r\n");
        TOrganizerFrame& f = started();
        // A caret for a folder without a topic: nothing takes it, and it is gone after.
        QCOMPARE(f.executeDdeCommand("OpnTopic(\"::00015 " + folder + "\")"),
                 CommandReply::acknowledged);
        QVERIFY(loadedNewestFolderWindow());
        // The waiting caret is shared by all requests, and -1 means that none waits. A value left
        // behind would move the caret in whatever text is opened next.
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
        // Nor does a request that fails keep it.
        expectError("Jump not successful! File does not seem to exist.");
        f.executeDdeCommand("OpnTopic(\"::00012 " + work + "/gone.trn::A\")");
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
        QVERIFY(f.openDocument(text, {}, 0, false));
        QCOMPARE(currentText()->editor()->selectionStart(), 0);
    }

    void addressesGoToTheDesktop() {
        TOrganizerFrame& f = started();
        QCOMPARE(f.executeDdeCommand("OpenFile(\"https://example.org/page\")"),
                 CommandReply::acknowledged);
        QCOMPARE(f.textWindowCount(), 0);
        QCOMPARE(handedToDesktop, QList<QUrl>{QUrl(u"https://example.org/page"_qs)});
        // openDocument returns false for an address because no window comes of it; the list of
        // handed over addresses still grows to two.
        QVERIFY(!f.openDocument("mailto:someone@example.org", {}, 0, false));
        QCOMPARE(f.textWindowCount(), 0);
        QCOMPARE(handedToDesktop.size(), 2);
    }

    void commandLineTextFilesOpenInTheOwnEditor_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("caret");
        QTest::newRow("plain") << "" << 0;
        // The prefix is a position in five digits followed by a blank. Position 4 puts the caret
        // in front of the character 4 of the text.
        QTest::newRow("with a caret") << "::00004 " << 4;
    }
    void commandLineTextFilesOpenInTheOwnEditor() {
        QFETCH(QString, prefix);
        QFETCH(int, caret);
        const std::string text = writeText(work, "cmd.txt", "0123456789\r\n");
        // The frame is made by hand because the command line has to be set before show, after
        // which the startup goes on in the event loop.
        frame = std::make_unique<TOrganizerFrame>();
        frame->setCommandLine(prefix.toStdString() + text);
        frame->show();
        QTRY_VERIFY(frame->startupComplete());
        QVERIFY(handedToDesktop.isEmpty());
        QCOMPARE(frame->textWindowCount(), 1);
        QCOMPARE(currentText()->fileName(), QString::fromStdString(text));
        QCOMPARE(currentText()->editor()->selectionStart(), caret);
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
    }

    void commandLineAddressGoesToTheDesktop() {
        frame = std::make_unique<TOrganizerFrame>();
        frame->setCommandLine("https://example.org/page");
        frame->show();
        QTRY_VERIFY(frame->startupComplete());
        QCOMPARE(handedToDesktop, QList<QUrl>{QUrl(u"https://example.org/page"_qs)});
        QCOMPARE(frame->textWindowCount(), 0);
    }

    void commandLineOfAMissingFileLeavesNoCaret() {
        frame = std::make_unique<TOrganizerFrame>();
        frame->setCommandLine("::00015 " + work + "/gone.txt");
        // The message comes up during the startup that show sets going, so its answer has to be
        // waiting before that.
        expectError("Can not open");
        frame->show();
        QTRY_VERIFY(frame->startupComplete());
        QCOMPARE(caretPositionToApply, std::int16_t(-1));
    }

    void firstRunOpensTheIntroductionAndThenTheCommandLine() {
        const std::string folder = writeFolder(work, "mine.trn", {"Mine"});
        // A stored version name that differs from the program's own is what makes this start a
        // first run; initTestCase has settled that for the other tests.
        QVERIFY(settingsFile().write(sectionInit, keyVersionName, "an older version"));
        // Named relative to the directory the program starts in, which opening the
        // introduction leaves.
        std::filesystem::current_path(work);
        frame = std::make_unique<TOrganizerFrame>();
        frame->setCommandLine("./mine.trn::Mine");
        frame->show();
        QTRY_VERIFY(frame->startupComplete());
        QVERIFY(frame->firstRunOfVersion());
        QTRY_COMPARE(frame->folderWindowCount(), 2);
        QCOMPARE(folderWindow(0)->windowTitle(),
                 QString::fromStdString(settingsDirectory() + "/TARNINTR.trn"));
        // The title is the full path although the command line said ./mine.trn, so the name was
        // resolved against work before the current directory changed.
        QCOMPARE(folderWindow(1)->windowTitle(), QString::fromStdString(folder));
        // The user's document comes last, in front.
        QTRY_VERIFY(currentEditor());
        QCOMPARE(currentEditor()->caption(), u"Mine"_qs);
    }

    void temporaryRootThatCannotBeMadeIsReported() {
        // Something else holds the root's name, in the system's temporary directory and in
        // the settings directory alike.
        const std::string systemRoot = tempRootPath();
        const std::string settingsRoot = tempRootPathIn(settingsDirectory());
        // Whatever has the two names is cleared first, so that plain files can take them; no
        // directory can be made where a file of that name stands.
        std::filesystem::remove_all(systemRoot);
        std::filesystem::remove_all(settingsRoot);
        writeText(temporaryBase(), systemRoot.substr(systemRoot.rfind('/') + 1), "x");
        writeText(settingsDirectory(), settingsRoot.substr(settingsRoot.rfind('/') + 1), "x");
        // work is still empty and now the current directory, so a root made under a relative path
        // would turn up in the is_empty check below.
        std::filesystem::current_path(work);
        TOrganizerFrame& f = started();
        QVERIFY(f.tempRoot().empty());
        // The spy has to be connected before the command, since the frame emits closed when the
        // new folder's work file can not be made.
        QSignalSpy closed(&f, &TOrganizerFrame::closed);
        expectError("Can not create temporary file '" + systemRoot + "/NTWORKXXXXXX'");
        f.dispatchCommand(framecmd::newFolder);
        QCOMPARE(f.folderWindowCount(), 0);
        QCOMPARE(closed.size(), 1);
        // Never a root among the user's documents, where opening moved the directory.
        QVERIFY(std::filesystem::is_empty(work));
        // Both files lie outside work and would keep later frames from making their root, so the
        // test takes them away itself.
        std::filesystem::remove(systemRoot);
        std::filesystem::remove(settingsRoot);
    }

    void programRunFromItsBuildTreeRegistersNoDesktopEntry() {
        QVERIFY(!runsInstalled());
        TOrganizerFrame& f = started();
        f.startDdeServer(nullptr);
        const char* data = std::getenv("XDG_DATA_HOME");
        // Making a std::string from a null pointer is undefined behaviour, so the test ends here
        // if the variable is not set.
        QVERIFY(data);
        QVERIFY(!std::filesystem::exists(std::string(data) + "/applications/tarnfolders.desktop"));
        QVERIFY(!std::filesystem::exists(std::string(data) + "/mime"));
    }
};

TARN_QTEST_MAIN(OpenDocumentTest)
#include "open_document_test.moc"
