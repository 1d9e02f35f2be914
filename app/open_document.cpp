// Opening documents for every purpose (menus, recent files, jumps, the command line and
// DDE), the window limit and the recently used files' menu items.
#include "app/organizer_frame.h"

#include "app/dde_command.h"
#include "app/frame_desktop.h"
#include "app/logic/dsk_file.h"
#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/desktop_url.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui_hooks.h"
#include "core/url.h"
#include "editors/editor_control.h"
#include "editors/text_view_window.h"
#include "folder/folder_registries.h"
#include "folderwin/folder_window.h"
#include "jumps/jump_target.h"
#include "mdi/frame_services.h"
#include "mdi/window_placement.h"
#include "qtservices/desktop_opener.h"
#include "qtservices/private_message.h"
#include "resources/command_table.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUrl>
#include <filesystem>

namespace tarn {
namespace {

constexpr std::uint16_t textCannotCreateTemporary = 3;
constexpr std::uint16_t textCannotOpen = 26;
constexpr std::uint16_t textTooManyWindows = 91;
constexpr std::uint16_t textCannotAccessPath = 122;
constexpr std::uint16_t textInvalidJump = 246;
constexpr std::uint16_t textTryingShell = 379;
constexpr std::uint16_t textJumpFileMissing = 397;
constexpr std::uint16_t textNoApplication = 398;
// Compared with <= before the new window is counted: with 49 windows open one more is allowed,
// with 50 it is refused.
constexpr int maxOpenWindows = 49;
constexpr std::size_t maxPathLength = 259;

// OPENTXTWIN"text": the text between the quotes (the closing quote is optional).
std::string openTextSearch(const std::string& topic) {
    std::string_view text = textWindowSearchText(topic);
    if (text.empty())
        return {};
    // The opening quote is dropped first, so "abc" in quotes gives abc. A lone quote leaves
    // nothing, which is why emptiness is tested again before back(), undefined on an empty view.
    // Callers take an empty result as no search.
    text.remove_prefix(1);
    if (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return std::string(text);
}

// A jump's file part that does not resolve as written, in its form with "/" for "\".
bool resolveWithSlashes(std::string& file) {
    std::string slashed = slashedJumpFile(file);
    // The trial runs on a copy, so the caller's name stays as written unless the slashed form
    // resolves.
    if (slashed.empty() || !resolvePath(slashed))
        return false;
    file = slashed;
    return true;
}

// The caret a command line or an OpnTopic request sets holds for that request only.
struct CaretForOneRequest {
    // A caret of -1 sets nothing, but the destructor clears the global all the same, so a position
    // that no window took cannot reach a later document. Copying is deleted because the end of a
    // copy would clear it too early.
    explicit CaretForOneRequest(int caret) {
        if (caret != -1)
            caretPositionToApply = std::int16_t(caret);
    }
    ~CaretForOneRequest() { caretPositionToApply = -1; }
    CaretForOneRequest(const CaretForOneRequest&) = delete;
    CaretForOneRequest& operator=(const CaretForOneRequest&) = delete;
};

} // namespace

// The setting lifts the limit before anything is counted; otherwise folder, text and topic windows
// count together. A refusal shows its own message, so a caller need not add one.
bool TOrganizerFrame::windowLimitAllows() {
    if (readFlag(keyNoLimitOpenWins))
        return true;
    if (folderWindowCount() + textWindowCount() + topicWindowCount() <= maxOpenWindows)
        return true;
    errorBox("%s", loadText(textTooManyWindows));
    return false;
}

// The order of the tests decides where a document goes: an address to the desktop, a folder file
// to a folder window, another file to the desktop when shellOpenOthers is set, and what is left to
// a text window. A document that is already open is activated instead of opened twice. True means
// that a window of this program holds the document.
bool TOrganizerFrame::openDocument(const std::string& requested, const std::string& topic,
                                   int value, bool shellOpenOthers) {
    const std::string searchText = openTextSearch(topic);
    bringForward();
    std::string path(characterPrefix(requested, maxPathLength));
    // An address always goes to the desktop's opener, never into a window of its own.
    if (isUrl(path))
        return openShellDocument(path);
    if (!toShortPath(path)) {
        errorBox(loadText(textCannotOpen), "", path.c_str());
        return false;
    }
    // Every document enters in one form, so that one file has one window.
    path = normalisedPath(qualifyPath(path));
    if (path.empty())
        return false;
    // This moves the current directory, so relative names looked up later start from this
    // document's directory. processCommandLine keeps to startDirectory_ for that reason.
    if (!enterDirectoryOf(path)) {
        errorBox(loadText(textCannotAccessPath), path.c_str());
        return false;
    }
    // The window's saved state while the desktop is being restored.
    const TDskFile* record = desktop_->restoringRecord();
    if (isFolderFileName(path)) {
        // For a folder the topic is left with the window as pending, whether it was open already
        // or is made now. The pending caret is not read or reset in this branch.
        if (TFolderWindow* open = folderWindowFor(path)) {
            activateChild(open);
            if (!topic.empty())
                open->setPendingTopic(topic, value);
            return true;
        }
        TFolderWindow* window = createFolderWindow(path, topic, value, record);
        // The desktop is told only while it is being restored, when there is a record, and only of
        // a window that was really made.
        if (window && record)
            desktop_->windowOpened(window);
        return window != nullptr;
    }
    // A topic that asks for a text window overrides shellOpenOthers and keeps the file in this
    // program.
    if (shellOpenOthers && !asksForTextWindow(topic))
        return openShellDocument(path);
    if (TTextViewWindow* window = textWindowFor(path)) {
        activateChild(window);
        // Start and end are the same, so a caret of 120 becomes an empty selection at 120. It is
        // reset here because this window has taken it.
        if (caretPositionToApply != -1) {
            window->editor()->setSelection(caretPositionToApply, caretPositionToApply);
            caretPositionToApply = -1;
        }
        if (!searchText.empty()) {
            // The posted message carries no text of its own, so the text has to be stored in the
            // window before the message is posted.
            window->setPendingFindText(QString::fromStdString(searchText));
            postPrivateMessage(window, pendingSearchMessage);
        }
        return true;
    }
    // The caret is taken and cleared before the window is made; a failed open would otherwise
    // leave it for the next document.
    const int selection = caretPositionToApply;
    caretPositionToApply = -1;
    TTextViewWindow* window = openTextWindow(path, selection, searchText, record);
    if (window && record)
        desktop_->windowOpened(window);
    return window != nullptr;
}

// The result is false in every case, even when the opener took the file, because no window of this
// program holds the document then.
bool TOrganizerFrame::openShellDocument(const std::string& path) {
    // Only an address of a known scheme or an existing file goes to the desktop's opener.
    const std::optional<QUrl> target = desktopUrlFor(path);
    if (!target) {
        errorBox("%s", loadText(textJumpFileMissing));
        return false;
    }
    beginWaitCursor();
    // The hook may be unset, so it is tested before each call.
    if (uiHooks().showStatusText)
        uiHooks().showStatusText(loadText(textTryingShell));
    // The opener reports only whether it could hand the file on; a refusal is the "no
    // application" case.
    const bool opened = openOnDesktop(*target);
    if (uiHooks().showStatusText)
        uiHooks().showStatusText({});
    // The wait cursor and the status text are taken back before the error box, which would
    // otherwise wait for its answer under them.
    endWaitCursor();
    if (!opened)
        errorBox("%s", loadText(textNoApplication));
    return false;
}

bool TOrganizerFrame::openJumpTarget(const std::string& target, const std::string& base) {
    if (target.empty() || characterCount(target) >= jumpTargetLimit) {
        errorBox("%s", loadText(textInvalidJump));
        return false;
    }
    // The first "::" divides the target: "notes.txt::Intro" gives the file notes.txt and the topic
    // Intro. Without one, substr takes the whole target as the file and the topic stays empty.
    const std::size_t colons = target.find("::");
    std::string file = target.substr(0, colons);
    const std::string topic =
        colons == std::string::npos ? std::string() : target.substr(colons + 2);
    // A relative name is looked up in the base file's directory; without a base, in the
    // current one.
    if (!file.empty() && file[0] != '/' && !isUrl(file) && !base.empty() && !enterDirectoryOf(base))
        return false;
    // An address is not looked up on disk, and the slashed form is tried only after the name as
    // written has failed. The last argument sends files other than folders to the desktop unless
    // the topic asks for a text window.
    if (isUrl(file) || resolvePath(file) || resolveWithSlashes(file))
        return openDocument(file, topic, 0, true);
    errorBox("%s", loadText(textJumpFileMissing));
    return false;
}

// A command without action is acknowledged even while the program is busy; the others are turned
// away with a busy reply before anything is touched. For the two open commands, acknowledged means
// that the command was taken, not that the document opened.
CommandReply TOrganizerFrame::executeDdeCommand(const std::string& text) {
    const DdeCommand command = parseDdeCommand(text);
    if (command.kind == DdeCommand::Kind::noAction)
        return CommandReply::acknowledged;
    if (programBusy())
        return CommandReply::busy;
    switch (command.kind) {
    case DdeCommand::Kind::restoreMin:
        bringForward();
        return CommandReply::acknowledged;
    case DdeCommand::Kind::openFile:
        // With shellOpenOthers false, a file that is not a folder opens in a text window, whereas
        // openTopic may pass it to the desktop.
        openDocument(command.argument, {}, 0, false);
        return CommandReply::acknowledged;
    // The braces are required: without them the jump to default would cross the initialisation of
    // caret, which does not compile.
    case DdeCommand::Kind::openTopic: {
        const CaretForOneRequest caret(command.caret);
        openJumpTarget(command.argument, {});
        return CommandReply::acknowledged;
    }
    default:
        return CommandReply::notProcessed;
    }
}

void TOrganizerFrame::processCommandLine() {
    int caret = -1;
    std::string target(characterPrefix(takeCaretPrefix(commandLine_, &caret), maxPathLength));
    std::string file = target.substr(0, target.find("::"));
    // A relative name is the start directory's, wherever opening a document (the
    // introduction) has moved the current one since. An address goes to the desktop.
    const bool url = isUrl(file);
    if (!url && !file.empty() && !beginsWithDrive(file) && !startDirectory_.empty())
        file = startDirectory_ + "/" + file;
    if (!url && !resolvePath(file)) {
        errorBox(loadText(textCannotOpen), "", target.c_str());
        return;
    }
    // Only the file part was completed above, so the topic is put back behind it: started in
    // /data, "a.txt::Intro" goes on as "/data/a.txt::Intro" when resolvePath leaves the name
    // alone.
    const std::size_t colons = target.find("::");
    target = commandLineTarget(file + (colons == std::string::npos ? "" : target.substr(colons)));
    {
        // The block ends the caret's life before flushAllMessages, so a document opened by a
        // waiting message cannot take it.
        const CaretForOneRequest request(caret);
        openJumpTarget(target, {});
    }
    flushAllMessages();
    const int entries = desktop_->restoredEntryCount();
    const bool onlyOpenFile = entries == 1 && desktop_->onlyEntryIsOpen();
    // Two or more restored entries always bring the question, a single one only when it is not
    // open yet. Cancel counts as no: either answer drops the list.
    if (entries > 1 || (entries == 1 && !onlyOpenFile)) {
        if (askYesNoCancel(applicationName, "%s", loadText(243)) != answerYes)
            desktop_->dropDesktopList();
    }
}

TFolderWindow* TOrganizerFrame::folderWindowFor(const std::string& path) const {
    // The registry returns an untyped pointer, which is compared with the frame's own folder
    // windows before it is used; one that is not among them gives null. It goes back to
    // TFolderWindow before TMdiChild because a direct cast to the base would skip any address
    // adjustment.
    void* window = openFolders().findFile(path);
    for (TMdiChild* child : childrenOfKind(folderWindowKind))
        if (child == static_cast<TMdiChild*>(static_cast<TFolderWindow*>(window)))
            return static_cast<TFolderWindow*>(child);
    return nullptr;
}

TTextViewWindow* TOrganizerFrame::textWindowFor(const std::string& path) const {
    for (TMdiChild* child : childrenOfKind(textWindowKind)) {
        auto* window = static_cast<TTextViewWindow*>(child);
        // A text window without a file name is passed over, so it cannot match a path.
        if (!window->fileName().isEmpty() && sameFile(window->fileName().toStdString(), path))
            return window;
    }
    return nullptr;
}

std::string TOrganizerFrame::makeWorkingDirectory() {
    const bool rootMade = ensureTempRoot();
    std::string name = (rootMade ? tempRoot_ : failedTempRoot_) + "/NTWORKXXXXXX";
    if (rootMade && makeUniqueName(name, UniqueNameKind::directory))
        return name;
    // Without a working directory the frame itself is asked to close. The empty result makes
    // createFolderWindow give up without a second message.
    errorBox(loadText(textCannotCreateTemporary), name.c_str());
    close();
    return {};
}

namespace {

// A restored window's place and size from its desktop record.
void placeRestoredWindow(TMdiChild* child, const TDskFile& record) {
    QMdiSubWindow* window = child->subWindow();
    // A maximized window keeps its state, and a record without a positive width and height leaves
    // the window where it was put.
    if (window && !window->isMaximized() && record.width > 0 && record.height > 0)
        placeStoredRect(window, QRect(record.x, record.y, record.width, record.height));
}

QPoint recordedIconPosition(const TDskFile& record) {
    return QPoint(record.iconX, record.iconY);
}

} // namespace

TFolderWindow* TOrganizerFrame::createFolderWindow(const std::string& path,
                                                   const std::string& topic, int value,
                                                   const TDskFile* record) {
    const std::string directory = makeWorkingDirectory();
    if (directory.empty())
        return nullptr;
    auto* window = new TFolderWindow(nullptr, path, directory);
    // The topic and the minimized state are handed over before createChild, so that the window has
    // them when it opens. Placement comes afterwards because it needs the sub-window and does
    // nothing without one.
    if (!topic.empty())
        window->setPendingTopic(topic, value);
    if (record && record->minimized != 0)
        window->setMinimizeWhenOpened(recordedIconPosition(*record));
    prepareChild(window);
    createChild();
    if (record)
        placeRestoredWindow(window, *record);
    return window;
}

TTextViewWindow* TOrganizerFrame::openTextWindow(const std::string& path, int selection,
                                                 const std::string& searchText,
                                                 const TDskFile* record) {
    const GeneralOptions& options = generalOptions();
    // The flags saved with a restored window win over the general options, which serve only
    // windows without a record.
    const bool wordWrap = record ? record->wordWrap != 0 : options.wordWrap != 0;
    const bool autoIndent = record ? record->autoIndent != 0 : options.autoIndent != 0;
    auto* window = new TTextViewWindow(nullptr, QString::fromStdString(path), wordWrap, autoIndent);
    if (record)
        window->setInitialSelection(record->selectionStart, record->selectionEnd);
    // Set after the record's selection, so that a requested caret replaces the saved one.
    if (selection != -1)
        window->setInitialSelection(selection, selection);
    if (!searchText.empty())
        window->setPendingFindText(QString::fromStdString(searchText));
    prepareChild(window);
    createChild();
    if (record)
        placeRestoredWindow(window, *record);
    // Minimizing waits until the file has loaded; a window that fails here is removed instead.
    if (window->setupWindow()) {
        if (record && record->minimized != 0)
            minimizeWindowAt(window->subWindow(), recordedIconPosition(*record));
        return window;
    }
    // A window whose file could not be loaded goes without a word (its message is shown).
    if (QMdiSubWindow* sub = window->subWindow()) {
        window->shutDown();
        // Deletion is left to the event loop, so calls still running for this window can return
        // first.
        sub->deleteLater();
    }
    return nullptr;
}

void TOrganizerFrame::addRecentFile(const std::string& path, const std::string& label) {
    recent.add(path, label);
    // The recent files belong in the first popup. With no menu installed, only the list changes.
    if (!installedMenu().isEmpty())
        rebuildRecentFilesMenu(installedMenu().front());
}

void TOrganizerFrame::removeRecentFile(const std::string& path) {
    recent.remove(path);
    if (!installedMenu().isEmpty())
        rebuildRecentFilesMenu(installedMenu().front());
}

void TOrganizerFrame::rebuildRecentFilesMenu(QMenu* filePopup) {
    // actions() returns a copy of the list, so items can be removed during the loop. The separator
    // is made anew each time and must be deleted; the file items are shared command actions that
    // are used again and are only taken out.
    for (QAction* item : filePopup->actions()) {
        const int id = item->data().toInt();
        if (id >= recentFilesSeparatorId && id <= lastRecentFileId) {
            filePopup->removeAction(item);
            if (id == recentFilesSeparatorId)
                delete item;
        }
    }
    if (recent.entries().empty())
        return;
    filePopup->addSeparator()->setData(recentFilesSeparatorId);
    for (std::size_t i = 0; i < recent.entries().size() && i < TRecentFiles::menuEntries; ++i) {
        QAction* item = commandAction(firstRecentFileId + int(i));
        item->setText(QString::fromStdString(recent.menuText(i)));
        filePopup->addAction(item);
    }
}

void TOrganizerFrame::openRecentFile(int id, const QString& itemText) {
    // Entries count from 1 after the separator's id, so n = 1 means entries()[0]. An id below the
    // separator wraps to a huge number and fails the range test, which leaves the path read from
    // the item's text.
    const std::size_t n = std::size_t(id - recentFilesSeparatorId);
    std::string path = TRecentFiles::pathFromMenuText(itemText.toStdString());
    if (n >= 1 && n <= recent.entries().size())
        path = recent.entries()[n - 1].path;
    // path is a copy, so it still names the file if opening it changes the list. A file that did
    // not open is dropped from the menu.
    if (!openDocument(path, {}, 0, false))
        removeRecentFile(path);
}

} // namespace tarn
