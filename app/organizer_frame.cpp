#include "app/organizer_frame.h"
#include "mdi/window_placement.h"

#include "app/frame_bars.h"
#include "app/frame_desktop.h"
#include "app/help_viewer.h"
#include "app/logic/startup_names.h"
#include "app/qt_services.h"
#include "app/shell_association.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "print/qt/print_dialogs.h"
#include "core/paths.h"
#include "core/settings.h"
#include "editors/file_edit_window.h"
#include "editors/text_view_window.h"
#include "folder/working_directory.h"
#include "mdi/frame_services.h"
#include "platform/directories.h"
#include "platform/registration_store.h"
#include "platform/temp_root.h"
#include "qtservices/private_message.h"
#include "qtservices/qt_dialog_service.h"
#include "qtservices/qt_ui_hooks.h"
#include "tarnmenu/tarn_menu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <filesystem>

namespace tarn {
namespace {

constexpr int frameWindowPopupPosition = 2;
constexpr const char* tryFix2Notice = "Now will try the alternate fix for MS Intellipoint problem.";

std::string currentDirectory() {
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    return error ? std::string() : path;
}

// Message when the text file editors' font of the options cannot be made.
constexpr int textFileFontFailed = 133;

} // namespace

TOrganizerFrame::TOrganizerFrame(QWidget* parent, const QString& title)
    : TOrganizerFrameBase(parent, title, "FrameMenu", frameWindowPopupPosition),
      startDirectory_(currentDirectory()) {
    setObjectName(QStringLiteral("TarnFrame"));
    bars = new TFrameBars(*this);
    mdiClient()->viewport()->installEventFilter(this);
    // The frame's accelerator tables carry the editors' keys.
    fileEditHooks().ownAccelerators = false;
    // Keys of the system menu and the MDI client, in force whatever menu is shown.
    const std::pair<QKeyCombination, int> systemKeys[] = {
        {Qt::ALT | Qt::Key_F4, framecmd::exit},
        {Qt::CTRL | Qt::Key_Tab, framecmd::nextWindow},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, framecmd::previousWindow},
        {Qt::CTRL | Qt::Key_Backtab, framecmd::previousWindow},
    };
    for (const auto& [key, id] : systemKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { handleCommand(id); });
    }
    // Ctrl+F4 closes the active child, as its system menu's Close does (with its questions).
    auto* closeChild = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    connect(closeChild, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* active = mdiClient()->activeSubWindow(); active && !programBusy())
            active->close();
    });
    installFrameServices();
    installPrinting();
    desktop_ = std::make_unique<TFrameDesktop>(*this);
    installTarnMenu();
    setExtensionClassQuery(extensionHasClass);

    installQtDialogService();
    QPointer<TOrganizerFrame> self(this);
    QtDialogService::setOwnerLookup([self]() -> QWidget* {
        if (!self)
            return nullptr;
        if (QMdiSubWindow* active = self->mdiClient()->activeSubWindow())
            return active;
        return self;
    });
    installQtUiHooks(this, [this] { return startupComplete_; });
    installMenuForCurrentChild();
    // After the menu switch of the activation (connected first, in the base).
    connect(mdiClient(), &QMdiArea::subWindowActivated, this, [this] { RefreshButtons(); });
    RefreshButtons();
}

TOrganizerFrame::~TOrganizerFrame() {
    mdiClient()->disconnect(this);
    if (instanceServer)
        instanceServer->setCommandHandler({});
    QtDialogService::setOwnerLookup({});
    desktop_.reset();
    frameServices() = TFrameServices{};
    fileEditHooks().addRecentFile = nullptr;
    fileEditHooks().removeRecentFile = nullptr;
    fileEditHooks().searchHelp = nullptr;
    fileEditHooks().printText = nullptr;
    forgetPrinterSetup();
    fileEditHooks().tarnMenuCommand = nullptr;
    fileEditHooks().openTarnMenuPopup = nullptr;
    fileEditHooks().ownAccelerators = true;
    delete helpWindow;
    delete demoWindow;
}

void TOrganizerFrame::installFrameServices() {
    TFrameServices& services = frameServices();
    services.addRecentFile = [this](const std::string& path, const std::string& label) {
        addRecentFile(path, label);
    };
    services.removeRecentFile = [this](const std::string& path) { removeRecentFile(path); };
    services.windowLimitAllows = [this] { return windowLimitAllows(); };
    services.hostChild = [this](TMdiChild* child, const QRect& rect) {
        prepareChild(child);
        createChild();
        if (QMdiSubWindow* window = child->subWindow();
            window && rect.isValid() && !window->isMaximized())
            placeStoredRect(window, rect);
    };
    services.activateChild = [this](TMdiChild* child) { activateChild(child); };
    services.pushJump = [this](const std::string& file, const std::string& target,
                               std::int16_t kind, std::int16_t caret) {
        jumps.PushJump(file, target, kind, caret);
        RefreshButtons();
    };
    services.jumpChainEmpty = [this] { return jumps.IsChainEmpty(); };
    services.goBack = [this] { goBack(); };
    services.followJumpTarget = [this](const std::string& target, const std::string& base) {
        return followJumpTarget(target, base);
    };
    services.showHelp = [this](int context) { showHelpContext(context); };
    FileEditHooks& editors = fileEditHooks();
    editors.addRecentFile = [this](const QString& path) { addRecentFile(path.toStdString(), {}); };
    editors.removeRecentFile = [this](const QString& path) {
        removeRecentFile(path.toStdString());
    };
    editors.searchHelp = [this] {
        handleCommand(framecmd::searchHelp);
        return true;
    };
}

bool TOrganizerFrame::loadProgramState() {
    return desktop_->readProgramState(savedFrame, recent);
}

void TOrganizerFrame::startDdeServer(InstanceServer* server) {
    // Folder files are brought to this program, then its service answers.
    std::string programPath = executablePath();
    TRegistrationStore store;
    updateRegistration(store, programPath);
    // Only an installed program goes into the desktop's menus and file associations: an
    // entry for a build tree would point nowhere once the tree is gone.
    if (runsInstalled())
        installDesktopEntry(programPath, programDirectory());
    attachInstanceServer(server);
}

void TOrganizerFrame::attachInstanceServer(InstanceServer* server) {
    instanceServer = server;
    ddeActive = server && server->isListening();
    if (server)
        server->setCommandHandler(
            [this](const std::string& command) { return executeDdeCommand(command); });
}

void TOrganizerFrame::bringForward() {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

int TOrganizerFrame::folderWindowCount() const {
    return int(childrenOfKind(folderWindowKind).size());
}

int TOrganizerFrame::textWindowCount() const {
    return int(childrenOfKind(textWindowKind).size());
}

int TOrganizerFrame::topicWindowCount() const {
    return int(childrenOfKind(topicWindowKind).size());
}

bool TOrganizerFrame::event(QEvent* event) {
    if (event->type() == PrivateMessageEvent::eventType()) {
        auto* message = static_cast<PrivateMessageEvent*>(event);
        privateMessage(message->message(), message->wParam(), message->lParam());
        return true;
    }
    return TOrganizerFrameBase::event(event);
}

bool TOrganizerFrame::privateMessage(int message, quintptr, qintptr) {
    if (message != deferredStartupMessage)
        return false;
    continueStartup();
    return true;
}

bool TOrganizerFrame::eventFilter(QObject* watched, QEvent* event) {
    // The client's first paint: the frame is on the screen, so start-up continues.
    if (watched == mdiClient()->viewport() && event->type() == QEvent::Paint && !firstPaint)
        startDeferredStartup();
    return TOrganizerFrameBase::eventFilter(watched, event);
}

void TOrganizerFrame::showEvent(QShowEvent* event) {
    TOrganizerFrameBase::showEvent(event);
    // A frame shown minimized is not painted until restored; its start-up goes on anyway.
    if (isMinimized() && !firstPaint)
        startDeferredStartup();
}

void TOrganizerFrame::resizeEvent(QResizeEvent* event) {
    TOrganizerFrameBase::resizeEvent(event);
    if (generalOptions().hasFlag(flagAlwaysOnTop) &&
        !windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        applyKeepOnTop();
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
    offerRecovery();
    setUpPartTwo();
    waitCursorShown = false;
    startupComplete_ = true;
}

bool TOrganizerFrame::setUpPartOne() {
    if (!runStartupSettingsBookkeeping(firstRunOfVersion_))
        return false;
    createEditorFonts();
    // The bars take their places for the options read from the program state file.
    bars->layOut();
    RefreshButtons();
    chooseTempRoot();
    installMenuForCurrentChild();
    return true;
}

void TOrganizerFrame::createEditorFonts() {
    // The options' font; the same face at the default size; the default font.
    textFont = makeTextFileFont(generalOptions(), textFileFontFailed, true);
    topicFont = createPointFont(this, QStringLiteral("Times New Roman"), 12, 400);
    TTextViewWindow::setSharedFont(textFont);
    TTextViewWindow::setSharedTabSize(generalOptions().tabSize);
}

void TOrganizerFrame::chooseTempRoot() {
    // The system's temporary directory, unless useWorkTempDir asks for the directory a
    // start without a command line began in. When the system's directory cannot be used,
    // the settings directory stands in (for the program's own directory, which is not
    // writable here). Both are fixed places: never the current directory, which opening
    // a document moves to the document's directory.
    const bool startDirectoryWanted = readFlag(keyUseWorkTempDir) && commandLine_.empty();
    const std::string base = startDirectoryWanted ? startDirectory_ : temporaryBase();
    std::optional<std::string> root;
    std::error_code error;
    if (base.size() > 1 && std::filesystem::is_directory(base, error))
        root = ensureTempRootIn(base);
    if (!root && !startDirectoryWanted)
        root = ensureTempRootIn(settingsDirectory());
    tempRoot_ = root.value_or(std::string());
    if (tempRoot_.empty())
        failedTempRoot_ = tempRootPathIn(base);
    else
        prepareFolderStorage(WorkingDirectoryMaker::program, tempRoot_);
}

bool TOrganizerFrame::ensureTempRoot() {
    if (!tempRoot_.empty() && isPrivateDirectory(tempRoot_))
        return true;
    chooseTempRoot();
    return !tempRoot_.empty();
}

void TOrganizerFrame::setUpPartTwo() {
    if (readFlag(keyTryFix2))
        infoBox(applicationName, "%s", tryFix2Notice);
    TFileEditWindow::setRightClickShowsTarnMenu(!readFlag(keyNoSwitchEditRightClick));
    // CheckBWCC has nothing to check here; NoRestoreFolder is read by each folder window.
    // The first start of a version shows the introduction, and then what the user asked
    // for: a folder double-clicked after an update still opens.
    if (firstRunOfVersion_)
        openIntroduction();
    if (!commandLine_.empty())
        processCommandLine();
    desktop_->restoreDesktop();
    desktop_->dropDesktopList();
}

void TOrganizerFrame::openIntroduction() {
    // The shipped folder is read-only when installed and shared by every user: each user
    // gets a fresh copy of it in the settings directory, which is the one opened.
    const std::string shipped = programDirectory() + "TARNINTR.trn";
    if (!fileExists(shipped))
        return;
    const std::string folder = settingsDirectory() + "/TARNINTR.trn";
    std::error_code error;
    std::filesystem::remove(withExtension(folder, "tdk"), error);
    if (copyShippedFile(shipped, folder, std::filesystem::perms::owner_write) ==
            ShippedFileCopy::notCopied ||
        !fileExists(folder))
        return;
    openDocument(folder, {}, 0, false);
    showHelpContext(helpcontext::quickStart, true);
}

bool TOrganizerFrame::closeChildren() {
    // Folders one by one, in the order they were opened; each asks its own questions.
    for (TMdiChild* folder : childrenOfKind(folderWindowKind)) {
        if (!folder->canClose())
            return false;
        folder->shutDown();
    }
    if (folderWindowCount() > 0 &&
        (!closeAllOfKind(topicWindowKind) || !closeAllOfKind(folderWindowKind)))
        return false;
    return closeAllOfKind(textWindowKind);
}

bool TOrganizerFrame::canClose() {
    if (programBusy())
        return false;
    const bool keepDesktop = generalOptions().restoreDesktop != 0;
    if (keepDesktop)
        desktop_->beginDesktopList();
    if (!closeChildren()) {
        if (keepDesktop)
            desktop_->dropDesktopList();
        return false;
    }
    // Closed children are deleted later; delete them now, so that their folders' working
    // directories are gone before the temporary root is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    removeTempRoot(tempRoot_);
    tempRoot_.clear();
    if (helpWindow)
        helpWindow->close();
    if (demoWindow)
        demoWindow->close();
    savedFrame.notMaximized = isMaximized() ? 0 : 1;
    // The window rectangle, border and title included (as the start places it), of the
    // frame's normal state.
    const QRect frameRect = frameGeometry();
    const QRect normal = isMaximized() || isMinimized()
                             ? normalGeometry().adjusted(geometry().left() - frameRect.left(),
                                                         geometry().top() - frameRect.top(),
                                                         frameRect.right() - geometry().right(),
                                                         frameRect.bottom() - geometry().bottom())
                             : frameRect;
    savedFrame.x = std::int16_t(normal.x());
    savedFrame.y = std::int16_t(normal.y());
    savedFrame.width = std::int16_t(normal.width());
    savedFrame.height = std::int16_t(normal.height());
    if (startupComplete_ && !desktop_->writeProgramState(savedFrame, recent))
        errorBox(loadText(10), stateFilePath().c_str());
    desktop_->dropDesktopList();
    recent.clear();
    jumps.clear();
    return true;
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
    TOrganizerFrameBase::keyPressEvent(event);
}

} // namespace tarn
