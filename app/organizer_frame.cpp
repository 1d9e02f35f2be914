#include "app/organizer_frame.h"

#include "qtservices/private_message.h"
#include "app/qt_services.h"
#include "core/busy_state.h"
#include "core/settings.h"
#include "platform/directories.h"
#include "qtservices/qt_dialog_service.h"
#include "qtservices/qt_ui_hooks.h"
#include "platform/temp_root.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace tarn {
namespace {

bool busy() {
    return waitCursorShown || longOperationRunning;
}

bool beginsWith(const std::string& text, const char* prefix) {
    return ::strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

std::string currentDirectory() {
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    return error ? std::string() : path;
}

} // namespace

TOrganizerFrame::TOrganizerFrame(QWidget* parent, const QString& title)
    : QMainWindow(parent), client(new QMdiArea(this)) {
    setObjectName(QStringLiteral("TarnFrame"));
    setWindowTitle(title);
    setCentralWidget(client);
    client->viewport()->installEventFilter(this);
    buildMenu();

    installQtDialogService();
    QPointer<TOrganizerFrame> self(this);
    QtDialogService::setOwnerLookup([self]() -> QWidget* {
        if (!self)
            return nullptr;
        if (QMdiSubWindow* active = self->client->activeSubWindow())
            return active;
        return self;
    });
    installQtUiHooks(this, [this] { return startupComplete_; });
}

TOrganizerFrame::~TOrganizerFrame() {
    // The client still reports activations while it is destroyed.
    client->disconnect(this);
    if (instanceServer)
        instanceServer->setCommandHandler({});
    QtDialogService::setOwnerLookup({});
}

void TOrganizerFrame::buildMenu() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* exit = file->addAction(tr("E&xit TarnFolders"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(exit, &QAction::triggered, this, [this] { handleCommand(exitCommand); });
}

bool TOrganizerFrame::loadProgramState() {
    return true;
}

void TOrganizerFrame::attachInstanceServer(InstanceServer* server) {
    instanceServer = server;
    ddeActive = server && server->isListening();
    if (server)
        server->setCommandHandler(
            [this](const std::string& command) { return executeDdeCommand(command); });
}

CommandReply TOrganizerFrame::executeDdeCommand(const std::string& text) {
    if (beginsWith(text, "NoDdeAction"))
        return CommandReply::acknowledged;
    if (busy())
        return CommandReply::busy;
    if (beginsWith(text, "RestoreMin")) {
        bringForward();
        return CommandReply::acknowledged;
    }
    return CommandReply::notProcessed;
}

void TOrganizerFrame::bringForward() {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool TOrganizerFrame::handleCommand(int id) {
    if (busy())
        return true;
    switch (id) {
    case exitCommand:
        close();
        return true;
    default:
        return false;
    }
}

bool TOrganizerFrame::canClose() {
    if (busy())
        return false;
    client->closeAllSubWindows();
    const auto children = client->subWindowList();
    for (QMdiSubWindow* child : children)
        if (child->isVisible())
            return false;
    removeTempRoot(tempRoot_);
    tempRoot_.clear();
    return true;
}

bool TOrganizerFrame::event(QEvent* event) {
    if (event->type() == PrivateMessageEvent::eventType()) {
        auto* message = static_cast<PrivateMessageEvent*>(event);
        privateMessage(message->message(), message->wParam(), message->lParam());
        return true;
    }
    return QMainWindow::event(event);
}

bool TOrganizerFrame::privateMessage(int message, quintptr, qintptr) {
    if (message != deferredStartupMessage)
        return false;
    continueStartup();
    return true;
}

bool TOrganizerFrame::eventFilter(QObject* watched, QEvent* event) {
    // The client's first paint: the frame is on the screen, so start-up continues.
    if (watched == client->viewport() && event->type() == QEvent::Paint && !firstPaint)
        startDeferredStartup();
    return QMainWindow::eventFilter(watched, event);
}

void TOrganizerFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A frame shown minimized is not painted until restored; its start-up goes on anyway.
    if (isMinimized() && !firstPaint)
        startDeferredStartup();
}

void TOrganizerFrame::startDeferredStartup() {
    firstPaint = true;
    tempRoot_.clear();
    postPrivateMessage(this, deferredStartupMessage);
}

void TOrganizerFrame::continueStartup() {
    waitCursorShown = true;
    flushPaintMessages();
    if (!setUpPartOne()) {
        waitCursorShown = false;
        longOperationRunning = false;
        status = 1;
        close();
        return;
    }
    waitCursorShown = false;
    startupComplete_ = true;
}

bool TOrganizerFrame::setUpPartOne() {
    if (!runStartupSettingsBookkeeping(firstRunOfVersion_))
        return false;
    chooseTempRoot();
    return true;
}

void TOrganizerFrame::chooseTempRoot() {
    // The system's temporary directory, unless useWorkTempDir asks for the working
    // directory of a start without a command line. The settings directory stands in for
    // the program's own directory, which is not writable here.
    std::optional<std::string> root;
    if (!readFlag(keyUseWorkTempDir) || !commandLine_.empty()) {
        const std::string base = temporaryBase();
        std::error_code error;
        if (base.size() > 1 && std::filesystem::is_directory(base, error))
            root = ensureTempRootIn(base);
    }
    if (!root) {
        const std::string base = commandLine_.empty() ? currentDirectory() : settingsDirectory();
        if (!base.empty())
            root = ensureTempRootIn(base);
    }
    tempRoot_ = root.value_or(std::string());
}

void TOrganizerFrame::closeEvent(QCloseEvent* event) {
    if (!closeCompleted) {
        if (!canClose()) {
            event->ignore();
            return;
        }
        closeCompleted = true;
        event->accept();
        emit closed(status);
        return;
    }
    event->accept();
}

void TOrganizerFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancelRequested = true;
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace tarn
