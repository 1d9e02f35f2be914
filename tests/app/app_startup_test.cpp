// Start-up rules, the instance socket and the plain frame, in one process.
#include "app/frame_placement.h"
#include "app/instance_client.h"
#include "app/instance_server.h"
#include "app/internal_error.h"
#include "app/logic/startup_names.h"
#include "app/orderly_quit.h"
#include "app/organizer_frame.h"
#include "app/start_geometry.h"
#include "app/termination_signals.h"
#include "core/busy_state.h"
#include "core/paths.h"
#include "core/settings.h"
#include "mdi/pvmdi_child.h"
#include "platform/directories.h"
#include "platform/scripted_dialog_service.h"
#include "platform/temp_root.h"
#include "qt_test_main.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tarn;

// Both macros must stand at global scope with qualified names, because they specialise a Qt
// template. They let QVariant hold the two structs, which addColumn and QFETCH need to carry them
// through the startingRectangle rows.
Q_DECLARE_METATYPE(tarn::SavedFrameState)
Q_DECLARE_METATYPE(tarn::FrameRectangle)

namespace {

// Takes plain ints so that the table rows need no casts, and narrows each one to the state's
// 16-bit fields. Values must therefore stay within -32768 to 32767, as the largest used here, 900,
// does.
SavedFrameState saved(int x, int y, int width, int height, int notMaximized = 1) {
    SavedFrameState state;
    state.x = std::int16_t(x);
    state.y = std::int16_t(y);
    state.width = std::int16_t(width);
    state.height = std::int16_t(height);
    state.notMaximized = std::uint16_t(notMaximized);
    return state;
}

// A child window that refuses to close, as one with unsaved work whose question was
// answered Cancel.
class StubbornChild : public PVMDIChild {
public:
    // Starts out refusing, and a test clears it to let the same child close at the next request.
    bool refuse = true;
    bool canClose() override { return !refuse; }
};

// A test client of the instance socket that waits through the event loop, since the
// server answers in this same process.
class SocketClient {
public:
    // Only starts the connection and checks nothing. A test that depends on being connected asks
    // connected() afterwards.
    explicit SocketClient(const std::string& path) {
        socket.connectToServer(QString::fromStdString(path));
    }
    // Blocking is all right here although the server lives on the same thread: the system
    // completes a local connection from the listening queue, before the server has accepted it.
    bool connected() { return socket.waitForConnected(1000); }
    // The flush hands the text to the system at once instead of leaving it in Qt's buffer until
    // the event loop runs next.
    void send(const QByteArray& text) {
        socket.write(text);
        socket.flush();
    }
    // Takes one line per call, so two answers that arrive together are read by two calls in their
    // order. An empty result means that no whole line came before the time ran out or the
    // connection ended; trimming removes the line ending, so "ACK\r\n" and "ACK\n" both give
    // "ACK".
    QByteArray reply(int timeoutMs = 3000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!socket.canReadLine() && !deadline.hasExpired() &&
               socket.state() == QLocalSocket::ConnectedState)
            QTest::qWait(10);
        // Asked again after the loop, since a line that came just before the server hung up can
        // still be read.
        return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
    }
    QLocalSocket socket;
};

// Leaves a socket file that nobody listens at, as an instance killed outright does.
void makeStaleSocket(const std::string& path) {
    // Binding creates the file and closing the descriptor does not remove it. As listen() is not
    // called, a later connection attempt is refused, which is how a dead instance's socket looks
    // from outside.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds. The structure was zeroed above, so the
    // name stays terminated even when the path fills it.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // On failure QVERIFY returns from this helper alone and the calling test runs on, so the
    // caller checks for itself that the file exists.
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    ::close(fd);
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. The tests share one process, and with it the busy flags, the settings on disk, the
// working directory and the installed start-up names. A test that changes one of these puts it
// back, or sets what it needs before it starts.
class AppStartupTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The busy flags are global and a failed check leaves
    // its test at once, so they are cleared here rather than trusted to the test before.
    void init() {
        waitCursorShown = longOperationRunning = cancelRequested = false;
        dialogs.reset();
        // Set again after reset(), so that each test has it. QFAIL marks the test as failed but
        // returns only from the lambda; the code that raised the dialog carries on.
        dialogs.setFailureHandler(
            [](const std::string& failure) { QFAIL(("unexpected dialog: " + failure).c_str()); });
    }
    // Checks the dialog script for every test, so a test only has to state its dialogs with
    // expect(). The report becomes the failure message.
    void cleanup() { QVERIFY2(dialogs.satisfied(), dialogs.report().c_str()); }

    // A state of four zeros counts as nothing saved, and the size then follows the screen: 800x600
    // if the screen is larger than that both ways, else 640x480, else the whole screen. Any other
    // state is passed on as it is.
    void startingRectangle_data() {
        QTest::addColumn<SavedFrameState>("state");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<FrameRectangle>("expected");
        QTest::newRow("first run, 1024x768: 800x600")
            << saved(0, 0, 0, 0) << 1024 << 768 << FrameRectangle{0, 0, 800, 600};
        QTest::newRow("800x600 screen: 640x480")
            << saved(0, 0, 0, 0) << 800 << 600 << FrameRectangle{0, 0, 640, 480};
        // The width of 1024 exceeds 800 but the height of 600 does not exceed 600, so the larger
        // size is not chosen. Both directions have to be larger.
        QTest::newRow("wider only, not taller: 640x480")
            << saved(0, 0, 0, 0) << 1024 << 600 << FrameRectangle{0, 0, 640, 480};
        QTest::newRow("640x480 screen: full screen")
            << saved(0, 0, 0, 0) << 640 << 480 << FrameRectangle{0, 0, 640, 480};
        QTest::newRow("small screen: full screen")
            << saved(0, 0, 0, 0) << 600 << 400 << FrameRectangle{0, 0, 600, 400};
        // One field other than zero is enough to count as saved, so even the size of 0x0 comes
        // through unchanged.
        QTest::newRow("only X saved: used unchanged")
            << saved(17, 0, 0, 0) << 1024 << 768 << FrameRectangle{17, 0, 0, 0};
        // No clamping takes place: the top edge at 900 stays below a screen that is 768 high.
        QTest::newRow("saved rectangle, even off screen")
            << saved(-20, 900, 500, 300) << 1024 << 768 << FrameRectangle{-20, 900, 500, 300};
    }
    void startingRectangle() {
        QFETCH(SavedFrameState, state);
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(FrameRectangle, expected);
        // The namespace is needed because this slot has the same name and would hide the function.
        // The four fields are compared one by one so that a failure names the one that differs.
        const FrameRectangle got = tarn::startingRectangle(state, screenWidth, screenHeight);
        QCOMPARE(got.x, expected.x);
        QCOMPARE(got.y, expected.y);
        QCOMPARE(got.width, expected.width);
        QCOMPARE(got.height, expected.height);
    }

    // A minimized start wins over everything. Otherwise a frame that was maximized last time is
    // maximized again, whatever the command asked for, and the remaining cases end as normal.
    void showCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("notMaximized");
        QTest::addColumn<int>("expected");
        QTest::newRow("first run: normal") << showCommandShow << true << showCommandNormal;
        QTest::newRow("maximized last time") << showCommandShow << false << showCommandMaximized;
        QTest::newRow("maximized last time, normal start")
            << showCommandNormal << false << showCommandMaximized;
        QTest::newRow("minimized start, maximized last time")
            << showCommandMinimized << false << showCommandMinimized;
        QTest::newRow("minimized start, normal last time")
            << showCommandMinimized << true << showCommandMinimized;
        QTest::newRow("normal start stays normal")
            << showCommandNormal << true << showCommandNormal;
    }
    void showCommand() {
        QFETCH(int, command);
        QFETCH(bool, notMaximized);
        QFETCH(int, expected);
        QCOMPARE(adjustShowCommand(command, notMaximized), expected);
    }

    // Placing means the outer rectangle, while a QWidget's size() leaves the border and title out.
    // The test therefore checks both frameGeometry() and size().
    void theStartRectangleIncludesBorderAndTitle() {
        const FrameRectangle rectangle{30, 40, 640, 480};
        QWidget frame;
        // Placed before show(), when the border widths are not known yet. They can be read only
        // once the window system has exposed the window.
        placeWindowRectangle(&frame, rectangle);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QMargins margins = frame.windowHandle()->frameMargins();
        // Without a border the outer and inner sizes are equal, and the test could not tell which
        // of them was placed.
        if (margins.isNull())
            QSKIP("this platform draws no border or title");
        QTRY_COMPARE(frame.frameGeometry(), QRect(30, 40, 640, 480));
        // With margins of 4 left, 4 right, 24 at the top and 4 below, for example, the inner size
        // would be 632x452.
        QCOMPARE(frame.size(), QSize(640 - margins.left() - margins.right(),
                                     480 - margins.top() - margins.bottom()));
        // Later sizes are the user's own.
        frame.resize(300, 200);
        // Gives a late correction of the size the chance to run. Without this turn of the event
        // loop the check would pass even if the placement were applied a second time.
        QTest::qWait(20);
        QCOMPARE(frame.size(), QSize(300, 200));
    }

    // Only a period inside the last path component starts an extension, and not when it is that
    // component's first character. The rest of the name keeps its case, as TRFOLDER does.
    void derivedNames_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension: appended") << "tarnfolders"
                                                << "tarnfolders.ini";
        QTest::newRow("extension replaced") << "TRFOLDER.EXE"
                                            << "TRFOLDER.ini";
        QTest::newRow("hidden file has no extension") << ".tarn"
                                                      << ".tarn.ini";
        QTest::newRow("period in a directory only") << "/opt/tarn.d/tarnfolders"
                                                    << "/opt/tarn.d/tarnfolders.ini";
    }
    void derivedNames() {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        // The extension is passed without its period, which the function adds.
        QCOMPARE(QString::fromStdString(withExtension(fileName.toStdString(), "ini")), expected);
    }

    void startupNamesMatchTheSettingsLibrary() {
        const StartupNames names = deriveStartupNames("/usr/bin/tarnfolders", "/usr/share/tf/");
        // Compared before setStartupNames() is called below, so the settings library's name is not
        // simply the one this test installed.
        QCOMPARE(names.iniFileName, iniFileName());
        QCOMPARE(names.stateFileName, std::string("tarnfolders.prf"));
        // The help file keeps the program's base name and lies in a help directory under the
        // second argument, which already ends in a slash.
        QCOMPARE(names.helpFilePath, std::string("/usr/share/tf/help/tarnfolders.hlp"));
        QCOMPARE(names.programPath, std::string("/usr/bin/tarnfolders"));
        // Installs the names for the whole process, so the tests that run later work with them
        // too.
        setStartupNames(names);
        QCOMPARE(stateFilePath(), settingsDirectory() + "/tarnfolders.prf");
    }

    void internalErrorBox_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("-1") << -1 << "Invalid child window";
        QTest::newRow("-2") << -2 << "Invalid client window";
        QTest::newRow("-3") << -3 << "Invalid main window";
        QTest::newRow("-4") << -4 << "Invalid module";
        QTest::newRow("-5") << -5 << "Invalid window";
        QTest::newRow("-6") << -6 << "Out of memory";
        // A code without a text of its own shows its number, so that a report still tells which
        // one it was.
        QTest::newRow("unknown code") << -7 << "Unknown error -7";
    }
    void internalErrorBox() {
        QFETCH(int, code);
        QFETCH(QString, text);
        // Sends the program's dialogs to the script for as long as this object lives.
        ScopedDialogService scope(&dialogs);
        ScriptedAnswer answer;
        answer.resource = "ERRORMSG";
        // For code -6 the body has to contain "TarnFolders Internal Error : Out of memory
        // (MDIApp)", then a CR LF pair and the advice to save.
        answer.bodyContains = "TarnFolders Internal Error : " + text.toStdString() +
                              " (MDIApp)\r\nPlease try to save your work and exit !";
        // The answer must be scripted before the error is reported, because the dialog is raised
        // and answered inside that call.
        dialogs.expect(answer);
        reportInternalError(code, "MDIApp");
        QCOMPARE(dialogs.requests().size(), std::size_t(1));
        QCOMPARE(dialogs.requests()[0].title, std::string("TarnFolders Error"));
    }
    void internalErrorCode9999IsIgnored() {
        ScopedDialogService scope(&dialogs);
        // No answer is scripted, so a box for this code would be caught by the failure handler as
        // well as by the empty list.
        reportInternalError(ignoredInternalErrorCode, "MDIApp");
        QVERIFY(dialogs.requests().empty());
    }

    // Each result begins with RestoreMin and holds at most one more command. A plain file gives
    // OpenFile; a caret position or a topic gives OpnTopic with the parts joined again around the
    // completed path. So "::00010 notes.trn::Plans", given in /home/me, becomes "::00010
    // /home/me/notes.trn::Plans".
    void forwardingCommands_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no command line") << "" << QStringList{"RestoreMin"};
        QTest::newRow("absolute file")
            << "/data/notes.trn" << QStringList{"RestoreMin", "OpenFile(\"/data/notes.trn\")"};
        QTest::newRow("relative file completed with this directory")
            << "sub/notes.trn" << QStringList{"RestoreMin", "OpenFile(\"/home/me/sub/notes.trn\")"};
        QTest::newRow("file and topic")
            << "notes.trn::Shopping list"
            << QStringList{"RestoreMin", "OpnTopic(\"/home/me/notes.trn::Shopping list\")"};
        QTest::newRow("caret position, file and topic")
            << "::00010 notes.trn::Plans"
            << QStringList{"RestoreMin", "OpnTopic(\"::00010 /home/me/notes.trn::Plans\")"};
        // The socket ends a command at a line break, so this name would arrive as two commands.
        // Nothing is sent for it, and the running instance is only brought to the front.
        QTest::newRow("line break cannot travel") << "bad\nname.trn" << QStringList{"RestoreMin"};
        // Text files open in the program's own editor, with a caret as without one.
        QTest::newRow("text file")
            << "notes.txt" << QStringList{"RestoreMin", "OpenFile(\"/home/me/notes.txt\")"};
        // A text file has no topic, so a fixed word takes the topic's place after the second pair
        // of colons.
        QTest::newRow("text file with a caret position")
            << "::00010 notes.txt"
            << QStringList{"RestoreMin", "OpnTopic(\"::00010 /home/me/notes.txt::OPENTXTWIN\")"};
        // An address has no leading slash but is not completed with the directory, and its single
        // colon does not start a topic.
        QTest::newRow("address") << "https://example.org/x"
                                 << QStringList{"RestoreMin",
                                                "OpenFile(\"https://example.org/x\")"};
        // Unlike a text file, a folder without a topic gets nothing after its path; the caret
        // position alone makes it an OpnTopic.
        QTest::newRow("folder with a caret position")
            << "::00010 notes.trn"
            << QStringList{"RestoreMin", "OpnTopic(\"::00010 /home/me/notes.trn\")"};
    }
    void forwardingCommands() {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, expected);
        QStringList got;
        // The directory is an argument, so the expected paths do not depend on where the test is
        // started.
        for (const std::string& command :
             tarn::forwardingCommands(commandLine.toStdString(), "/home/me"))
            got << QString::fromStdString(command);
        QCOMPARE(got, expected);
    }

    void socketPathIsInTheRuntimeDirectory() {
        // XDG_RUNTIME_DIR must be set in the environment, since a std::string cannot be built from
        // a null pointer.
        QCOMPARE(instanceSocketPath(),
                 std::string(std::getenv("XDG_RUNTIME_DIR")) + "/TarnFolders");
    }

    // Takes one server through its whole life, and the received list grows across all the stages:
    // 3 commands after the first client, 5 after the second and third, 6 after the last. A new
    // stage in the middle shifts the later counts.
    void serverAnswersCommands() {
        const std::string path = test::makeScratchDirectory("socket") + "/TarnFolders";
        InstanceServer server;
        QCOMPARE(server.claim(path), InstanceServer::ClaimResult::claimed);
        QFileInfo socketFile(QString::fromStdString(path));
        QVERIFY(socketFile.exists());
        // Only the bits for group and others are looked at, and none may be set. The owner's
        // rights are left out of the mask.
        QCOMPARE(socketFile.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QStringList received;
        // The two replies let the test tell the commands apart on the wire: acknowledged travels
        // as ACK, notProcessed as NACK.
        server.setCommandHandler([&](const std::string& command) {
            received << QString::fromStdString(command);
            return command == "RestoreMin" ? CommandReply::acknowledged
                                           : CommandReply::notProcessed;
        });

        SocketClient client(path);
        QVERIFY(client.connected());
        // Two commands in one write must be split and answered in order. The first ends in CR LF
        // and the second in LF alone, and the handler sees neither ending.
        client.send("RestoreMin\r\nOpenFile(\"/x.trn\")\n");
        QCOMPARE(client.reply(), QByteArray("ACK"));
        QCOMPARE(client.reply(), QByteArray("NACK"));
        // A line longer than a command may be is refused whole, never cut to a shorter one.
        client.send(QByteArray(maxCommandLength + 50, 'R') + "\nRestoreMin\n");
        QCOMPARE(client.reply(), QByteArray("NACK"));
        QCOMPARE(client.reply(), QByteArray("ACK"));
        // The overlong line is missing from this list: it got its NACK without reaching the
        // handler, and the command behind it was read as a fresh line.
        QCOMPARE(received, (QStringList{"RestoreMin", "OpenFile(\"/x.trn\")", "RestoreMin"}));

        // One conversation at a time: a second client waits, and is served in its turn.
        SocketClient second(path);
        // The system accepts this connection and its text while the first client is still being
        // served, so sending succeeds although no answer comes yet.
        second.send("RestoreMin\n");
        QCOMPARE(second.reply(500), QByteArray());
        // Still 3, so the command was not merely left unanswered: it has not been carried out.
        QCOMPARE(received.size(), 3);
        // Connects while the second is still waiting, which puts two clients in the queue and lets
        // the order of service be seen.
        SocketClient third(path);
        third.send("RestoreMin\n");
        // Ends the first conversation, and only that lets the server turn to the second client.
        client.socket.disconnectFromServer();
        QCOMPARE(second.reply(), QByteArray("ACK"));
        second.socket.disconnectFromServer();
        QCOMPARE(third.reply(), QByteArray("ACK"));
        third.socket.disconnectFromServer();
        QCOMPARE(received.size(), 5);

        // A client that never completes a line is closed after a while, and the one
        // waiting behind it gets its answer.
        SocketClient idle(path);
        QVERIFY(idle.connected());
        idle.send("Restore");
        // Lets the server take the idle client as its current conversation before the next one
        // connects.
        QTest::qWait(50);
        SocketClient behind(path);
        behind.send("RestoreMin\n");
        QElapsedTimer waited;
        waited.start();
        // Waits longer than the idle limit, as the answer can come only after the server has given
        // up the client in front.
        QCOMPARE(behind.reply(conversationIdleMs + 2000), QByteArray("ACK"));
        // The idle client's time began at least 50 ms before this clock was started, so the
        // measured wait may be somewhat shorter than the limit. The 200 ms allow for that.
        QVERIFY(waited.elapsed() >= conversationIdleMs - 200);
        // The client learns that it was closed through the event loop, hence the retry.
        QTRY_COMPARE(idle.socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.size(), 6);
        behind.socket.disconnectFromServer();

        server.stop();
        QVERIFY(!QFileInfo::exists(QString::fromStdString(path)));
    }

    // Goes through the outcomes of claim(): a free path, a path where an instance answers, a
    // socket file left without a listener, and a path that cannot be used at all.
    void claimFindsRunningInstanceOrStaleSocket() {
        const std::string path = test::makeScratchDirectory("socket") + "/TarnFolders";
        InstanceServer first;
        QCOMPARE(first.claim(path), InstanceServer::ClaimResult::claimed);
        InstanceServer second;
        QCOMPARE(second.claim(path), InstanceServer::ClaimResult::otherInstanceRunning);
        // Finding the other instance leaves a connection to it that can be taken over for sending
        // commands. This server itself does not listen.
        QVERIFY(second.takeRunningInstanceConnection() != nullptr);
        QVERIFY(!second.isListening());
        first.stop();

        const std::string stale = test::makeScratchDirectory("stale") + "/TarnFolders";
        makeStaleSocket(stale);
        // Makes sure that the file is really there; otherwise the next claim would only repeat the
        // case of a free path.
        QVERIFY(QFileInfo::exists(QString::fromStdString(stale)));
        InstanceServer fresh;
        QCOMPARE(fresh.claim(stale), InstanceServer::ClaimResult::claimed);
        // A client that gets an answer at the same path proves that the left-over file was
        // replaced by a live socket.
        SocketClient client(stale);
        client.send("RestoreMin\n");
        QCOMPARE(client.reply(), QByteArray("NACK")); // no handler: nothing processed

        // A local socket address holds about a hundred bytes, so 200 characters do not fit. The
        // claim fails instead of using a shortened path.
        QCOMPARE(InstanceServer().claim(std::string(200, 'x')),
                 InstanceServer::ClaimResult::unavailable);
    }

    // Calls the frame directly, without a socket, to check how command names are matched and which
    // reply each state gives.
    void frameAnswersDdeCommands() {
        ScopedDialogService scope(&dialogs);
        TOrganizerFrame frame;
        QCOMPARE(frame.windowTitle(), QString("TarnFolders"));
        frame.showMinimized();
        QVERIFY(frame.isMinimized());
        // The lower case shows that names are matched without regard to case.
        QCOMPARE(frame.executeDdeCommand("restoremin"), CommandReply::acknowledged);
        QVERIFY(!frame.isMinimized());
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.executeDdeCommand("NoDdeAction(2)"), CommandReply::acknowledged);
        // A missing file is reported; the command itself was carried out.
        dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, "Can not open  file: /x.trn", {}});
        QCOMPARE(frame.executeDdeCommand("OpenFile(\"/x.trn\")"), CommandReply::acknowledged);
        // The whole name has to match; a known name with more letters behind it is not accepted.
        QCOMPARE(frame.executeDdeCommand("RestoreMinXYZ"), CommandReply::notProcessed);
        // While the wait cursor shows, RestoreMin is put off with busy, but NoDdeAction is still
        // acknowledged.
        waitCursorShown = true;
        QCOMPARE(frame.executeDdeCommand("RestoreMin"), CommandReply::busy);
        QCOMPARE(frame.executeDdeCommand("NoDdeAction"), CommandReply::acknowledged);
        waitCursorShown = false;
        // Start-up goes on in the event loop, so it is allowed to finish while the frame and the
        // dialog scope still exist.
        QTRY_VERIFY(frame.startupComplete());
    }

    void frameStartupDoesSettingsAndTempRoot() {
        ScopedDialogService scope(&dialogs);
        // These two entries prepare the start: a version name that differs from the program's
        // makes this a first run, and the old Preferences entry must be gone afterwards.
        QVERIFY(settingsFile().write("Preferences", "Old", "1"));
        QVERIFY(settingsFile().write(sectionInit, keyVersionName, "an older version"));
        TOrganizerFrame frame;
        // Watches from before show(), so that a close during start-up would be counted too.
        QSignalSpy closed(&frame, &TOrganizerFrame::closed);
        frame.show();
        QTRY_VERIFY(frame.startupComplete());
        QVERIFY(frame.firstPaintDone());
        QVERIFY(frame.firstRunOfVersion());
        // The first run opens the user's own copy of the introduction folder.
        QVERIFY(frame.findChildren<QMdiSubWindow*>().size() == 1);
        QVERIFY(std::filesystem::exists(settingsDirectory() + "/TARNINTR.trn"));
        QVERIFY(!waitCursorShown);
        QCOMPARE(settingsFile().read(sectionInit, keyVersionName).value_or(""),
                 std::string(programVersionName));
        QVERIFY(!settingsFile().read("Preferences", "Old"));
        QCOMPARE(profileFile(sharedLocationsProfileName)
                     .read(sectionLocations, keyLastUsedProg)
                     .value_or(""),
                 executablePath());
        QCOMPARE(frame.tempRoot(), tempRootPath());
        QVERIFY(isPrivateDirectory(frame.tempRoot()));
        // Copied while the frame is still open, because the path is needed after closing to see
        // that the directory is gone.
        const std::string root = frame.tempRoot();

        QVERIFY(frame.handleCommand(exitCommand));
        // The exit command closes the frame before it returns, so the signal is already there and
        // no retry is needed. Its argument is the exit status.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed[0][0].toInt(), 0);
        QVERIFY(!frame.isVisible());
        QVERIFY(!std::filesystem::exists(root));

        // The next start of the same version is no first run.
        TOrganizerFrame again;
        again.show();
        QTRY_VERIFY(again.startupComplete());
        QVERIFY(!again.firstRunOfVersion());
    }

    void frameStartupFailsWhenSettingsCannotBeWritten() {
        ScopedDialogService scope(&dialogs);
        const std::string ini = iniFilePath();
        // An existing file has to go first, since a directory cannot be created over it. Removing
        // a file that does not exist is no error.
        std::filesystem::remove(ini);
        std::filesystem::create_directory(ini); // a directory cannot be written as a file
        ScriptedAnswer answer;
        answer.resource = "ERRORMSG";
        // Stops at the opening quote because the path that follows differs from run to run.
        answer.bodyContains = "Can not write to INI file '";
        dialogs.expect(answer);
        TOrganizerFrame frame;
        QSignalSpy closed(&frame, &TOrganizerFrame::closed);
        frame.show();
        QTRY_COMPARE(closed.size(), 1);
        // The failure reaches the outside twice, as the argument of the signal and through
        // exitStatus(), and both must be 1.
        QCOMPARE(closed[0][0].toInt(), 1);
        QCOMPARE(frame.exitStatus(), 1);
        QVERIFY(!frame.startupComplete());
        QVERIFY(!frame.isVisible());
        QVERIFY(!waitCursorShown);
        // Removes the empty directory again, so that later tests can write their settings.
        std::filesystem::remove(ini);
    }

    void useWorkTempDirTakesTheWorkingDirectory() {
        ScopedDialogService scope(&dialogs);
        const std::string work = test::makeScratchDirectory("work");
        // The working directory belongs to the whole process, so it is remembered here and put
        // back at the end.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(work);
        QVERIFY(writeFlag(sectionRareUsageFlags, keyUseWorkTempDir, true));
        {
            // The inner block destroys both frames before the flag is removed and the working
            // directory changes back.
            TOrganizerFrame frame;
            frame.show();
            QTRY_VERIFY(frame.startupComplete());
            QCOMPARE(frame.tempRoot(), *ensureTempRootIn(work));
            // With a command line the system's temporary directory is used all the same.
            TOrganizerFrame withTarget;
            // Must be set before show(), because start-up looks at the command line when it
            // chooses the temporary directory.
            withTarget.setCommandLine("/some/folder.trn");
            // The named folder does not exist, so start-up reports it in a box and still
            // completes.
            dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, "/some/folder.trn", {}});
            withTarget.show();
            QTRY_VERIFY(withTarget.startupComplete());
            QCOMPARE(withTarget.tempRoot(), tempRootPath());
        }
        removeSetting(sectionRareUsageFlags, keyUseWorkTempDir);
        std::filesystem::current_path(previous);
    }

    void escapeRequestsCancel() {
        ScopedDialogService scope(&dialogs);
        TOrganizerFrame frame;
        frame.show();
        // Sent straight after show(), before start-up has been waited for. The flag was cleared in
        // init(), so only this key can have set it.
        QTest::keyClick(&frame, Qt::Key_Escape);
        QVERIFY(cancelRequested);
        // The request to cancel does not keep start-up from completing.
        QTRY_VERIFY(frame.startupComplete());
    }

    void commandsAndCloseAreRefusedWhileBusy() {
        ScopedDialogService scope(&dialogs);
        TOrganizerFrame frame;
        frame.show();
        QTRY_VERIFY(frame.startupComplete());
        longOperationRunning = true;
        // The command counts as handled although it is not carried out; the frame is still visible
        // below.
        QVERIFY(frame.handleCommand(exitCommand));
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        longOperationRunning = false;
        // The same request succeeds once the flag is cleared, so the flag alone caused the
        // refusal.
        QVERIFY(frame.close());
        QVERIFY(frame.orderlyCloseCompleted());
    }

    void quitRequestBecomesOrderlyClose() {
        ScopedDialogService scope(&dialogs);
        TOrganizerFrame frame;
        frame.show();
        QTRY_VERIFY(frame.startupComplete());
        OrderlyQuit orderlyQuit(&frame);
        // A filter on the application object sees the quit event before the application does. It
        // is taken off at the end because orderlyQuit is a local object.
        qApp->installEventFilter(&orderlyQuit);

        // A child that refuses keeps the frame, and the quit request goes no further.
        auto* stubborn = new StubbornChild;
        // The MDI area wraps the child in a subwindow and takes ownership, so the test does not
        // delete it.
        frame.mdiClient()->addSubWindow(stubborn)->show();
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        // A QEvent starts out accepted, so this shows that the filter has ignored it.
        QVERIFY(!quit.isAccepted());
        // Lets a close that was put off to the event loop happen first; without the wait the frame
        // would be visible in any case.
        QTest::qWait(50);
        QVERIFY(frame.isVisible());
        QVERIFY(!frame.orderlyCloseCompleted());

        // Without it the same request closes the frame in order.
        stubborn->refuse = false;
        QSignalSpy closed(&frame, &TOrganizerFrame::closed);
        QEvent again(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &again);
        // The close comes later through the event loop, so the signal is waited for.
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(frame.orderlyCloseCompleted());
        qApp->removeEventFilter(&orderlyQuit);
    }

    void terminationSignalsArriveInTheEventLoop() {
        TerminationSignals termination;
        // Has to be checked before the signals are raised: without installed handlers the default
        // action of SIGTERM would end the test program.
        QVERIFY(termination.isActive());
        QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        // The handlers run inside raise(), but the Qt signals are emitted from the event loop.
        // Both must arrive, in the order in which they were raised.
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy[0][0].toInt(), SIGTERM);
        QCOMPARE(spy[1][0].toInt(), SIGHUP);
    }

private:
    // One script for all tests, emptied in init(). As a member it outlives the scopes and frames
    // that a test creates.
    ScriptedDialogService dialogs;
};

// The test class is declared in a .cpp, so its moc output has to be included below for the
// Q_OBJECT members to exist.
TARN_QTEST_MAIN(AppStartupTest)
#include "app_startup_test.moc"
