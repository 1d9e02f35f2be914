// Recovering unsaved topic texts at start: the dialog itself offscreen, its choices
// through the scripted dialog service, and the frame's start-up after a process that
// ran a folder document was killed.
#include "app/organizer_frame.h"
#include "app/recovery_dialog.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/text_view_window.h"
#include "folder_builder.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "frame_test_fixture.h"
#include "platform/file_dialog_request.h"
#include "platform/scripted_dialog_service.h"
#include "platform/temp_root.h"
#include "qt_test_main.h"
#include "qtservices/dialog_fields.h"
#include "qtservices/qt_dialog_service.h"
#include "tests/folder/document_support.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarn;

namespace {

std::string fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

constexpr const char* editingRole = "TARN_RECOVERY_TEST_EDIT";
constexpr const char* typingRole = "TARN_RECOVERY_TEST_TYPE";
constexpr const char* typedTextFile = "TARN_RECOVERY_TEST_TEXT_FILE";

// What a child program does in its frame with its folder's window; false when something
// is not as it should be.
using ChildScript =
    std::function<bool(TOrganizerFrame& frame, TFolderWindow& window, ScriptedDialogService& dialogs)>;

// The program as a user runs it, in a process of its own: the folder from the command
// line, loaded, then the script. It then reports its folder's working directory on
// standard output and waits to be killed. Dialogs are answered from a script; anything
// unexpected ends it with status 1.
int runChildProgram(int argc, char** argv, const std::string& folder, const ChildScript& script) {
    QApplication app(argc, argv);
    bool first = false;
    checkVersionName(first);
    ScriptedDialogService dialogs;
    dialogs.setFailureHandler([](const std::string& failure) {
        std::fprintf(stderr, "unexpected dialog: %s\n", failure.c_str());
        std::_Exit(1);
    });
    ScopedDialogService scope(&dialogs);
    TOrganizerFrame frame;
    frame.setCommandLine(folder);
    frame.show();
    if (!QTest::qWaitFor([&] { return frame.startupComplete(); }))
        return 1;
    const auto folders = frame.childrenOfKind(folderWindowKind);
    auto* window = folders.empty() ? nullptr : static_cast<TFolderWindow*>(folders.front());
    if (!window || !QTest::qWaitFor([&] { return window->loaded(); }))
        return 1;
    if (!script(frame, *window, dialogs))
        return 1;
    std::printf("%s\n", window->document().workingDirectory().path().c_str());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// "First" edited and saved with Save Topic, "Second" edited and handed in by closing its
// editor (answering Yes), "Fourth" added and typed into.
bool editAndSaveSome(TOrganizerFrame& frame, TFolderWindow& window,
                     ScriptedDialogService& dialogs) {
    auto edit = [&](int item, const char* typed) {
        frame.activateChild(&window);
        window.topicList().selectOnlyItem(item);
        window.openSelectedTopics();
        TTopicEditWindow* editor = test::currentTopicEditor(frame);
        if (editor) {
            editor->editor()->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor->editor(), typed);
        }
        return editor;
    };
    TTopicEditWindow* firstEditor = edit(0, " saved with F2");
    frame.dispatchCommand(topiccmd::saveTopic);
    TTopicEditWindow* secondEditor = edit(1, " handed in");
    if (!firstEditor || !secondEditor || firstEditor->editor()->isModified())
        return false;
    dialogs.expect(ScriptedAnswer{"YESNOMSG", answerYes, {}, "has changed", {}});
    secondEditor->subWindow()->close();
    if (!QTest::qWaitFor([&] { return frame.topicWindowCount() == 1; }))
        return false;
    frame.activateChild(&window);
    dialogs.expect(ScriptedAnswer{"32514", 1, {{4090, "Fourth"}}, {}, {}});
    frame.dispatchCommand(foldercmd::addTopic);
    TTopicEditWindow* added = test::currentTopicEditor(frame);
    if (!added || !dialogs.satisfied())
        return false;
    QTest::keyClicks(added->editor(), "new");
    frame.dispatchCommand(topiccmd::saveTopic);
    return true;
}

// As a new user: "First" typed into and never kept, a new topic "Flooring" added and
// typed into, the text file opened and typed into, nothing saved; then two seconds pass
// after the last keystroke.
bool typeWithoutSaving(TOrganizerFrame& frame, TFolderWindow& window,
                       ScriptedDialogService& dialogs, const std::string& text) {
    window.topicList().selectOnlyItem(0);
    window.openSelectedTopics();
    TTopicEditWindow* firstEditor = test::currentTopicEditor(frame);
    if (!firstEditor)
        return false;
    firstEditor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(firstEditor->editor(), " typed, never kept");
    frame.activateChild(&window);
    dialogs.expect(ScriptedAnswer{"32514", 1, {{4090, "Flooring"}}, {}, {}});
    frame.dispatchCommand(foldercmd::addTopic);
    TTopicEditWindow* added = test::currentTopicEditor(frame);
    if (!added)
        return false;
    QTest::keyClicks(added->editor(), "oak boards");
    ScriptedAnswer open;
    open.resource = filedialog::openResource;
    open.fields[filedialog::nameField] = text;
    dialogs.expect(open);
    frame.dispatchCommand(framecmd::openTextFile);
    const auto texts = frame.childrenOfKind(textWindowKind);
    auto* textWindow = texts.empty() ? nullptr : static_cast<TTextViewWindow*>(texts.front());
    if (!textWindow || !dialogs.satisfied())
        return false;
    textWindow->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(textWindow->editor(), "an unsaved line");
    QTest::qWait(2000);
    return true;
}

// Runs the child program in the role on folder in a new process of this test program with the
// temporary base, kills it with SIGKILL once it has reported, and gives its report once
// the folder file is free again.
std::string killedProgram(const std::string& folder, const std::string& base,
                          const char* role = editingRole, const std::string& textFile = {}) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], 1);
        ::setenv(role, folder.c_str(), 1);
        ::setenv(typedTextFile, textFile.c_str(), 1);
        ::setenv("TMPDIR", base.c_str(), 1);
        char program[] = "/proc/self/exe";
        char* args[] = {program, nullptr};
        ::execv(program, args);
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string report;
    char c;
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        report += c;
    ::close(ends[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return test::waitUntilUnlocked(folder) ? report : std::string();
}

} // namespace

class RecoveryWindowTest : public QObject, test::FrameTestFixture {
    Q_OBJECT
    std::string base; // the temporary base of the test and its children
    std::string savedBase;

    // Expects the recovery dialog, checks its request and answers with code, unchecking
    // the offers named in unchecked.
    void expectRecoveryDialog(int code, std::function<void(const DialogRequest&)> check,
                              std::vector<int> unchecked = {}) {
        ScriptedAnswer answer;
        answer.resource = recoveryDialogResource;
        answer.endCode = code;
        for (int offer : unchecked)
            answer.fields[recoveryCheckId(offer)] = "0";
        answer.matches = [check](const DialogRequest& request) {
            check(request);
            return true;
        };
        dialogs.expect(answer);
    }

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("recovery");
        base = test::makeScratchDirectory("tmp");
        const char* previous = std::getenv("TMPDIR");
        savedBase = previous ? previous : "";
        ::setenv("TMPDIR", base.c_str(), 1);
    }
    void cleanup() {
        finish();
        ::setenv("TMPDIR", savedBase.c_str(), 1);
    }

    // The real dialog: one check box per folder, the texts below it, the three buttons
    // ending it with their codes and Escape meaning Later.
    void theDialogShowsEachFolderWithItsTexts() {
        registerRecoveryDialog();
        DialogRequest request;
        request.resource = recoveryDialogResource;
        request.fields[recoveryFolderOption(0)] = "/home/ann/notes.trn";
        request.fields[recoveryTextsOption(0)] = "Shopping \u2014 12 bytes";
        request.fields[recoveryFolderOption(1)] = "Untitled folder";
        request.fields[recoveryTextsOption(1)] = "Draft \u2014 5 bytes (new topic)";
        request.fields[recoveryCheckId(0)] = "1";
        request.fields[recoveryCheckId(1)] = "0";
        const struct {
            int button; // 0: Escape
            int code;
        } cases[] = {{recoverButton, 1}, {discardButton, 3}, {laterButton, 2}, {0, 0}};
        for (const auto& c : cases) {
            std::unique_ptr<QDialog> dialog(
                findDialogFactory(recoveryDialogResource)(request, nullptr));
            putDialogFields(dialog.get(), request.fields);
            auto* first = qobject_cast<QCheckBox*>(findControl(dialog.get(), recoveryCheckId(0)));
            auto* second = qobject_cast<QCheckBox*>(findControl(dialog.get(), recoveryCheckId(1)));
            auto* texts = qobject_cast<QLabel*>(findControl(dialog.get(), recoveryTextsId(1)));
            QVERIFY(first && second && texts);
            QCOMPARE(first->text(), QString("/home/ann/notes.trn"));
            QVERIFY(first->isChecked() && !second->isChecked());
            QCOMPARE(texts->text(), QString::fromUtf8("Draft \u2014 5 bytes (new topic)"));
            QAccessibleInterface* label = QAccessible::queryAccessibleInterface(texts);
            QCOMPARE(label->text(QAccessible::Name), QString("Untitled folder"));
            auto* recover = qobject_cast<QPushButton*>(findControl(dialog.get(), recoverButton));
            QVERIFY(recover && recover->isDefault());
            QCOMPARE(recover->text(), QString("&Recover"));
            QTimer::singleShot(0, dialog.get(), [&] {
                if (c.button)
                    qobject_cast<QPushButton*>(findControl(dialog.get(), c.button))->click();
                else
                    QTest::keyClick(dialog.get(), Qt::Key_Escape);
            });
            QCOMPARE(dialog->exec(), c.code);
            QCOMPARE(takeDialogFields(dialog.get())[recoveryCheckId(1)], std::string("0"));
        }
    }

    // The choices on two offers: what is unchecked or put off stays, Discard asks first.
    void choicesActOnTheCheckedFoldersOnly() {
        const std::string folder = test::writeFolderWithTexts(work, "f.trn", {{"A", "a\r\n"}});
        const std::string edited = test::killedWhileEditing(folder, [](TFolderDocument& document) {
            return test::editAsAnEditorSaves(document, "A", "a, edited");
        });
        const std::string untitled = test::killedWhileEditing({}, [](TFolderDocument& document) {
            return document.addTopicWithText("Draft", "draft\r\n");
        });
        QVERIFY(!edited.empty() && !untitled.empty());
        const std::string root = tempRootPath();
        std::vector<std::unique_ptr<TFolderDocument>> opened;
        RecoveryCallbacks callbacks;
        callbacks.openFolder = [&](const std::string& path) {
            opened.push_back(path.empty() ? std::make_unique<TFolderDocument>()
                                          : std::make_unique<TFolderDocument>(path));
            return opened.back()->openFolderDocument() ? opened.back().get() : nullptr;
        };
        auto offered = [&](std::vector<std::string> folders) {
            return [folders](const DialogRequest& request) {
                for (int i = 0; i < int(folders.size()); ++i)
                    QCOMPARE(request.fields.at(recoveryFolderOption(i)), folders[i]);
                QVERIFY(!request.fields.count(recoveryFolderOption(int(folders.size()))));
            };
        };

        // Later keeps both.
        expectRecoveryDialog(laterButton, offered({folder, "Untitled folder"}));
        offerRecoveryAtStart(callbacks, root);
        QVERIFY(exists(edited) && exists(untitled) && opened.empty());

        // Discard, answered No, shows the dialog again; then only the checked one goes.
        expectRecoveryDialog(discardButton, [](const DialogRequest&) {}, {0});
        dialogs.expect("YESNOMSG", answerNo);
        expectRecoveryDialog(discardButton, [](const DialogRequest& request) {
            QCOMPARE(request.fields.at(recoveryCheckId(0)), std::string("0")); // kept as chosen
        });
        dialogs.expect("YESNOMSG", answerYes);
        offerRecoveryAtStart(callbacks, root);
        QVERIFY(exists(edited));
        QVERIFY(!exists(untitled));

        // Recover: the text is in the folder, unsaved; the directory is gone.
        expectRecoveryDialog(recoverButton, [](const DialogRequest& request) {
            const std::string& texts = request.fields.at(recoveryTextsOption(0));
            QVERIFY2(texts.find("A \u2014 9 bytes, changed ") == 0, texts.c_str());
        });
        offerRecoveryAtStart(callbacks, root);
        QCOMPARE(opened.size(), std::size_t(1));
        QVERIFY(opened[0]->modified());
        QCOMPARE(test::documentContents(*opened[0]),
                 (std::vector<std::pair<std::string, std::string>>{{"A", "a, edited"}}));
        QVERIFY(!exists(edited));
        offerRecoveryAtStart(callbacks, root); // nothing is left: no dialog
    }

    // The path: two edited topics (one saved by F2, one handed in when its editor
    // closed) and a new one, then the program is killed; the next start offers the three
    // and Recover shows them unsaved in the folder window.
    void startUpRecoversIntoTheFolderWindow() {
        const std::string folder = test::writeFolderWithTexts(
            work, "notes.trn",
            {{"First", "first\r\n"}, {"Second", "second\r\n"}, {"Third", "3\r\n"}});
        const std::string before = fileBytes(folder);
        const std::string left = test::killedWhileEditing(folder, [](TFolderDocument& document) {
            return test::editAsAnEditorSaves(document, "First", "first, saved with F2\r\n") &&
                   test::editAsAnEditorSaves(document, "Second", "second, handed in\r\n") &&
                   document.addTopicWithText("Fourth", "new\r\n");
        });
        QVERIFY(!left.empty());
        expectRecoveryDialog(recoverButton, [&](const DialogRequest& request) {
            QCOMPARE(request.fields.at(recoveryFolderOption(0)), folder);
            const std::string& texts = request.fields.at(recoveryTextsOption(0));
            for (const char* line : {"First \u2014 22 bytes", "\nSecond \u2014 19 bytes",
                                     "\nFourth \u2014 5 bytes, changed "})
                QVERIFY2(texts.find(line) != std::string::npos, texts.c_str());
            QVERIFY2(texts.find("(new topic)") != std::string::npos, texts.c_str());
            QVERIFY2(texts.find("Third") == std::string::npos, texts.c_str());
        });
        started();
        QVERIFY(dialogs.satisfied());
        TFolderWindow* window = folderWindow();
        QVERIFY(window && window->loaded());
        QCOMPARE(window->document().fileName(), folder);
        QVERIFY(window->document().modified());
        // Sorted by name, as the folder is.
        QCOMPARE(test::listedTopicNames(window),
                 (QStringList{"First", "Fourth", "Second", "Third"}));
        QCOMPARE(
            test::documentContents(window->document()),
            (std::vector<std::pair<std::string, std::string>>{{"First", "first, saved with F2\r\n"},
                                                              {"Fourth", "new\r\n"},
                                                              {"Second", "second, handed in\r\n"},
                                                              {"Third", "3\r\n"}}));
        QCOMPARE(fileBytes(folder), before); // unsaved until the user saves
        QVERIFY(!exists(left));
    }

    // The same with the real program's editors in a process that is killed: the texts come
    // back exactly as they were typed and saved.
    void aKilledProgramsEditsComeBackAtTheNextStart() {
        const std::string folder = test::writeFolderWithTexts(
            work, "typed.trn", {{"First", "first"}, {"Second", "second"}, {"Third", "third\r\n"}});
        const std::string left = killedProgram(folder, base);
        QVERIFY2(exists(left + "/RECOVERY"), left.c_str());
        expectRecoveryDialog(recoverButton, [&](const DialogRequest& request) {
            QCOMPARE(request.fields.at(recoveryFolderOption(0)), folder);
            QVERIFY(!request.fields.count(recoveryFolderOption(1)));
        });
        started();
        TFolderWindow* window = folderWindow();
        QVERIFY(window && window->loaded());
        QVERIFY(window->document().modified());
        QCOMPARE(window->topicList().itemCount(), 4);
        QCOMPARE(test::documentContents(window->document()),
                 (std::vector<std::pair<std::string, std::string>>{{"First", "first saved with F2"},
                                                                   {"Fourth", "new"},
                                                                   {"Second", "second handed in"},
                                                                   {"Third", "third\r\n"}}));
        QVERIFY(!exists(left));
    }

    // Nothing kept, nothing saved: the program is killed two seconds after the last
    // keystroke, and every character comes back in its editor, unsaved, with its caret.
    void everyTypedCharacterSurvivesAKill() {
        const std::string folder =
            test::writeFolderWithTexts(work, "typing.trn", {{"First", "first"}, {"Second", "2"}});
        const std::string textFile = test::writeText(work, "notes.txt", "line one\n");
        const std::string folderBefore = fileBytes(folder);
        const std::string left = killedProgram(folder, base, typingRole, textFile);
        QVERIFY2(exists(left + "/RECOVERY"), left.c_str());
        expectRecoveryDialog(recoverButton, [&](const DialogRequest& request) {
            QCOMPARE(request.fields.at(recoveryFolderOption(0)), folder);
            QCOMPARE(request.fields.at(recoveryFolderOption(1)), std::string("Text files"));
            QVERIFY(request.fields.at(recoveryTextsOption(0)).find("Flooring") !=
                    std::string::npos);
        });
        started();
        TFolderWindow* window = folderWindow();
        QVERIFY(window && window->loaded());
        QCOMPARE(test::listedTopicNames(window), (QStringList{"First", "Flooring", "Second"}));
        QVERIFY(window->isWindowModified());
        std::map<QString, TTopicEditWindow*> editors;
        for (TMdiChild* child : frame->childrenOfKind(topicWindowKind)) {
            auto* editor = static_cast<TTopicEditWindow*>(child);
            editors[editor->caption()] = editor;
        }
        QCOMPARE(editors.size(), std::size_t(2));
        const struct {
            const char* topic;
            const char* text;
        } typed[] = {{"First", "first typed, never kept"}, {"Flooring", "oak boards"}};
        for (const auto& t : typed) {
            TEditorControl* control = editors.at(t.topic)->editor();
            QCOMPARE(control->widgetText(), QString(t.text));
            QVERIFY(control->isModified());
            QCOMPARE(control->selectionEnd(), int(std::strlen(t.text)));
            QVERIFY(editors.at(t.topic)->windowTitle().endsWith("[*]"));
        }
        const auto texts = frame->childrenOfKind(textWindowKind);
        QCOMPARE(texts.size(), std::size_t(1));
        auto* textWindow = static_cast<TTextViewWindow*>(texts.front());
        QCOMPARE(textWindow->fileName(), QString::fromStdString(textFile));
        QCOMPARE(textWindow->editor()->widgetText(), QString("line one\nan unsaved line"));
        QVERIFY(textWindow->editor()->isModified());
        QCOMPARE(textWindow->editor()->selectionEnd(), 25); // CR LF counts two
        // Nothing was written over the user's files; nothing of the killed run is left.
        QCOMPARE(fileBytes(textFile), std::string("line one\n"));
        QCOMPARE(fileBytes(folder), folderBefore);
        // (This run may have made a directory of its own under the freed name.)
        const std::string ownMark = "program " + std::to_string(::getpid()) + "\n";
        QVERIFY(!exists(left) || fileBytes(left + "/OWNER") == ownMark);
        QVERIFY(findRecoveryOffers().empty());
    }

    // A killed program whose folder was saved after its last edit leaves nothing behind
    // and the start asks nothing (the strict dialog service fails on any dialog).
    void aFolderSavedAfterItsLastEditAsksNothing() {
        const std::string folder = test::writeFolderWithTexts(work, "saved.trn", {{"A", "a\r\n"}});
        const std::string left = test::killedWhileEditing(folder, [&](TFolderDocument& document) {
            return test::editAsAnEditorSaves(document, "A", "a, edited\r\n") &&
                   document.addTopicWithText("B", "b\r\n") && document.saveFolder(folder, false);
        });
        QVERIFY(exists(left + "/RECOVERY"));
        started();
        QCOMPARE(frame->folderWindowCount(), 0);
        QVERIFY(!exists(left));
    }
};

// A process started by killedProgram plays the program that is killed; every other run
// is the test itself.
int main(int argc, char** argv) {
    if (const char* folder = std::getenv(editingRole))
        return runChildProgram(argc, argv, folder, editAndSaveSome);
    if (const char* folder = std::getenv(typingRole)) {
        const std::string text = std::getenv(typedTextFile);
        return runChildProgram(argc, argv, folder,
                               [&text](TOrganizerFrame& frame, TFolderWindow& window,
                                       ScriptedDialogService& dialogs) {
                                   return typeWithoutSaving(frame, window, dialogs, text);
                               });
    }
    tarn::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    RecoveryWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "recovery_window_test.moc"
