/*
 * Takes the program from its arguments to its exit status. The constructor gathers the command
 * line and services, InitMainWindow either builds the frame or passes the command line to a copy
 * that is already running, and MessageLoop runs until the frame reports that it has closed.
 * status_ links these steps: a failure in one is stored there and run returns it, so the event
 * loop starts only after a complete set-up.
 */
#include "app/organizer_app.h"

#include "app/frame_placement.h"
#include "app/instance_client.h"
#include "app/instance_server.h"
#include "app/internal_error.h"
#include "app/logic/startup_names.h"
#include "app/orderly_quit.h"
#include "app/organizer_frame.h"
#include "app/qt_services.h"
#include "app/termination_signals.h"
#include "core/messages.h"
#include "core/scratch_buffers.h"
#include "core/settings.h"
#include "platform/directories.h"

#include <QLocalSocket>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <new>

namespace tarn {
namespace {

// How long the second start waits for each answer of the running instance.
constexpr int forwardTimeoutMs = 5000;
constexpr std::uint16_t memoryShortageText = 5;

std::string currentDirectory() {
    // The error_code form does not throw when the directory cannot be read, for example because it
    // was removed; the result is empty then.
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    return error ? std::string() : path;
}

// Hide leaves the window as it is, not yet shown, and a value that is not listed gets a plain
// show().
void applyShowCommand(QWidget* window, int showCommand) {
    switch (showCommand) {
    case showCommandHide:
        break;
    case showCommandMinimized:
    case showCommandMinimize:
    case showCommandMinNoActivate:
        window->showMinimized();
        break;
    case showCommandMaximized:
        window->showMaximized();
        break;
    case showCommandNormal:
    case showCommandRestore:
        window->showNormal();
        break;
    default:
        window->show();
        break;
    }
}

} // namespace

// argc is a reference because QApplication keeps referring to it, so the caller's variable must
// outlive this object. The arguments are joined with single spaces, and the bounds between them
// are lost: a name with a space reads the same quoted or not.
TOrganizerApp::TOrganizerApp(int& argc, char** argv, int showCommand)
    : QApplication(argc, argv), showCommand(showCommand), instanceServer(new InstanceServer(this)),
      terminationSignals(new TerminationSignals(this)) {
    // Qt has taken its own options out of argv; the rest is the command line.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine_ += ' ';
        commandLine_ += argv[i];
    }
    // The loop ends when the frame's orderly close has completed, not on the last window.
    setQuitOnLastWindowClosed(false);
    // Installed before the allocation, whose failure is reported in an error box.
    installQtDialogService();
    buffersAllocated = allocateScratchBuffers();
    if (!buffersAllocated) {
        errorBox("Can not obtain required memory, exiting !");
        // A constructor has no result, so the failure waits in status_ until run returns it.
        status_ = 1;
    }
}

TOrganizerApp::~TOrganizerApp() {
    // Everything that talks to the event loop goes before the application base does.
    delete mainFrame;
    mainFrame = nullptr;
    // These objects are children of the application as well. Deleting them here takes them out of
    // its child list, so the base does not delete them again, and the server goes only after the
    // frame that was given it.
    delete orderlyQuit;
    delete terminationSignals;
    delete instanceServer;
    if (buffersAllocated)
        freeScratchBuffers();
}

int TOrganizerApp::run() {
    if (status_ != 0)
        return status_;
    if (!InitMainWindow())
        return status_;
    // showCommand has been adjusted to the saved state by InitMainWindow, so it must not be
    // applied earlier.
    applyShowCommand(mainFrame, showCommand);
    return MessageLoop();
}

bool TOrganizerApp::InitMainWindow() {
    std::string programPath = executablePath();
    if (programPath.empty())
        programPath = applicationFilePath().toStdString();
    setStartupNames(deriveStartupNames(programPath, programDirectory()));

    const std::string socketPath = instanceSocketPath();
    switch (instanceServer->claim(socketPath)) {
    case InstanceServer::ClaimResult::otherInstanceRunning:
        // The hand-over is this start's whole work: it succeeded when the running copy
        // took every command.
        status_ = forwardToRunningInstance() ? 0 : 1;
        return false;
    // Not fatal: the program runs on without a socket that later starts could reach.
    case InstanceServer::ClaimResult::unavailable:
        std::fprintf(stderr,
                     "tarnfolders: cannot listen at '%s'; a second start will not find this "
                     "one\n",
                     socketPath.c_str());
        break;
    case InstanceServer::ClaimResult::claimed:
        break;
    }

    try {
        mainFrame = new TOrganizerFrame(nullptr, QString::fromLatin1(applicationTitle));
    } catch (const std::bad_alloc&) {
        errorBox("%s", loadText(memoryShortageText));
        status_ = 1;
        return false;
    }
    mainFrame->setCommandLine(commandLine_);
    mainFrame->startDdeServer(instanceServer);
    orderlyQuit = new OrderlyQuit(mainFrame, this);
    installEventFilter(orderlyQuit);
    connect(terminationSignals, &TerminationSignals::terminationRequested, orderlyQuit,
            &OrderlyQuit::requestQuit);
    // exit ends the loop directly, without the quit event that OrderlyQuit holds back, and hands
    // the frame's status to exec.
    connect(mainFrame, &TOrganizerFrame::closed, this,
            [](int frameStatus) { QCoreApplication::exit(frameStatus); });

    // The saved state has to be loaded first, as both the rectangle and the show command are
    // worked out from it.
    mainFrame->loadProgramState();
    const SavedFrameState& saved = mainFrame->savedFrameState();
    const QScreen* screen = primaryScreen();
    // Without a screen, 640 by 480 stands in so that a rectangle can still be worked out.
    const QSize screenSize = screen ? screen->size() : QSize(640, 480);
    const FrameRectangle place = startingRectangle(saved, screenSize.width(), screenSize.height());
    placeWindowRectangle(mainFrame, place);
    showCommand = adjustShowCommand(showCommand, saved.notMaximized != 0);
    return true;
}

int TOrganizerApp::MessageLoop() {
    status_ = exec();
    return status_;
}

void TOrganizerApp::Error(int code) {
    reportInternalError(code, applicationModuleName);
}

bool TOrganizerApp::forwardToRunningInstance() {
    std::unique_ptr<QLocalSocket> socket = instanceServer->takeRunningInstanceConnection();
    if (!socket) {
        std::fprintf(stderr, "tarnfolders: the running instance could not be reached\n");
        return false;
    }
    const std::vector<std::string> commands = forwardingCommands(commandLine_, currentDirectory());
    const std::vector<std::string> replies = forwardCommands(*socket, commands, forwardTimeoutMs);
    bool taken = true;
    // Replies are matched to commands by position. A refusal is reported and the check goes on,
    // while a missing reply ends it, since the later ones are missing too. With three commands and
    // the replies acknowledged and busy, the second is reported as busy, the third as unanswered,
    // and the exit status becomes 1.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (i >= replies.size()) {
            std::fprintf(stderr, "tarnfolders: the running instance did not answer '%s'\n",
                         commands[i].c_str());
            taken = false;
            break;
        }
        if (replies[i] != replyWord(CommandReply::acknowledged)) {
            std::fprintf(stderr, "tarnfolders: the running instance %s '%s' (%s)\n",
                         replies[i] == replyWord(CommandReply::busy) ? "is busy and did not take"
                                                                     : "did not take",
                         commands[i].c_str(), replies[i].c_str());
            taken = false;
        }
    }
    socket->disconnectFromServer();
    return taken;
}

} // namespace tarn
