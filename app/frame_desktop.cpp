/*
 * Carries the program's settings and open windows from one run to the next. At start
 * readProgramState fills the live options and restoredList_, and restoreDesktop then reopens those
 * windows. At close beginDesktopList has to run before the windows go, each window's report is
 * added through the hooks set in the constructor, and writeProgramState saves what was collected.
 * The window to activate is held in QPointers, so one destroyed in the meantime counts as none.
 */
#include "app/frame_desktop.h"

#include "app/logic/program_state_file.h"
#include "app/logic/startup_names.h"
#include "app/organizer_frame.h"
#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/ui_hooks.h"
#include "editors/file_edit_window.h"
#include "editors/logic/search_settings.h"
#include "folder/folder_header.h"
#include "folder/folder_registries.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "mdi/frame_services.h"
#include "mdi/window_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarn {
namespace {

constexpr std::uint16_t textRestoringDesktop = 241;

} // namespace

TFrameDesktop::TFrameDesktop(TOrganizerFrame& frame) : frame_(frame) {
    TFrameServices& services = frameServices();
    services.desktopListExists = [this] { return desktopListExists(); };
    services.recordDesktopState = [this](TMdiChild* child) { recordDesktopState(child); };
    fileEditHooks().recordDesktopState = [this](TFileEditWindow* window) {
        // A window that is not a TMdiChild gives null here, which recordDesktopState ignores.
        recordDesktopState(dynamic_cast<TMdiChild*>(window));
    };
}

TFrameDesktop::~TFrameDesktop() {
    // The hooks hold this object's address and would call into a destroyed object if they stayed
    // set.
    frameServices().desktopListExists = nullptr;
    frameServices().recordDesktopState = nullptr;
    fileEditHooks().recordDesktopState = nullptr;
}

bool TFrameDesktop::readProgramState(SavedFrameState& saved, TRecentFiles& recent) {
    const StateFileReading reading = readProgramStateFile(stateFilePath());
    const TProgramState& state = reading.state;
    const TProgramStateBlock& block = state.block;
    generalOptions() = block.options;
    newFolderDefaults() = block.newFolderDefaults;
    programSearchSettings() = readSearchSettings(block.searchSettings.data());
    saved.notMaximized = block.notMaximized;
    saved.x = block.frameX;
    saved.y = block.frameY;
    saved.width = block.frameWidth;
    saved.height = block.frameHeight;
    // Titles are ANSI in the file and UTF-8 in the program; writeProgramState converts them back.
    for (const TRecentFileEntry& entry : state.recent)
        recent.append(entry.path, ansiToUtf8(entry.title));
    restoredList_ = state.windows;
    return true;
}

bool TFrameDesktop::writeProgramState(const SavedFrameState& saved, const TRecentFiles& recent) {
    TProgramState state;
    TProgramStateBlock& block = state.block;
    block.options = generalOptions();
    block.newFolderDefaults = newFolderDefaults();
    writeSearchSettings(programSearchSettings(), block.searchSettings.data());
    block.notMaximized = saved.notMaximized;
    block.frameX = saved.x;
    block.frameY = saved.y;
    block.frameWidth = saved.width;
    block.frameHeight = saved.height;
    // Without beginDesktopList, or after dropDesktopList, there is no list and no window records
    // are added to the state.
    if (desktopList_)
        state.windows = *desktopList_;
    for (const TMemoFile& entry : recent.entries())
        state.recent.push_back({entry.path, utf8ToAnsi(entry.label), entry.longPath});
    return writeProgramStateFile(stateFilePath(), state);
}

int TFrameDesktop::restoredEntryCount() const {
    return int(restoredList_.size());
}

bool TFrameDesktop::onlyEntryIsOpen() const {
    if (restoredList_.size() != 1)
        return false;
    const std::string& path = restoredList_.front().path;
    // A folder is looked up by its path, a text window by its title, which is the path in its
    // display form.
    if (openFolders().find(path))
        return true;
    return frame_.findChildByTitle(QString::fromStdString(displayPath(path)), textWindowKind) !=
           nullptr;
}

const TDskFile* TFrameDesktop::restoringRecord() const {
    // The index is -1 except while restoreDesktop is inside openDocument, so windows opened at
    // other times get no record.
    if (restoringEntryIndex_ < 0 || restoringEntryIndex_ >= int(restoredList_.size()))
        return nullptr;
    return &restoredList_[std::size_t(restoringEntryIndex_)];
}

void TFrameDesktop::windowOpened(TMdiChild* child) {
    const TDskFile* record = restoringRecord();
    // The first window whose record is marked active is kept; later ones do not replace it.
    if (child && record && record->active != 0 && !windowToActivate_)
        windowToActivate_ = child->childWidget();
}

void TFrameDesktop::restoreDesktop() {
    if (restoredList_.empty())
        return;
    windowToActivate_.clear();
    beginLongOperation(loadText(textRestoringDesktop));
    for (std::size_t i = 0; i < restoredList_.size(); ++i) {
        if (pollLongOperation())
            break;
        restoringEntryIndex_ = int(i);
        // A copy, so the path stays good whatever happens to the list while the document opens.
        const std::string path = restoredList_[i].path;
        // A missing file counts as opened and is passed over, while a failed opening ends the
        // restore. With the second of three files gone, the first and third still open.
        const bool opened = !fileExists(path) || frame_.openDocument(path, {}, 0, false);
        restoringEntryIndex_ = -1;
        if (!opened)
            break;
        flushAllMessages();
        // A folder that restores its own topics ends its long operation; the program
        // stays busy until the last window is back.
        if (!longOperationRunning)
            beginLongOperation(loadText(textRestoringDesktop));
    }
    restoringEntryIndex_ = -1;
    endLongOperation();
    if (uiHooks().showStatusText)
        uiHooks().showStatusText({});
    restoredList_.clear();
    activateRestoredWindow();
    flushAllMessages();
    // Comes last, when the windows whose icons are to be placed exist again; beginDesktopList is
    // the step that remembers the positions.
    restoreIconPositions(frame_.mdiClient());
}

void TFrameDesktop::activateRestoredWindow() {
    QWidget* widget = windowToActivate_.data();
    windowToActivate_.clear();
    TMdiChild* child = widget ? dynamic_cast<TMdiChild*>(widget) : nullptr;
    if (!child)
        return;
    // A folder window chooses for itself what to activate.
    if (auto* folder = dynamic_cast<TFolderWindow*>(child)) {
        folder->activateDesktopWindow();
        return;
    }
    QMdiSubWindow* window = child->subWindow();
    // A minimized window is made active directly in the MDI area; only windows that are not
    // minimized go through activateChild.
    if (window && window->isMinimized())
        frame_.mdiClient()->setActiveSubWindow(window);
    else
        frame_.activateChild(child);
}

void TFrameDesktop::beginDesktopList() {
    desktopList_.emplace();
    rememberIconPositions(frame_.mdiClient());
    activeAtClose_.clear();
    TMdiChild* active = frame_.currentChild();
    // For a topic editor its folder is noted instead, so the folder's record is the one marked
    // active.
    if (auto* editor = dynamic_cast<TTopicEditWindow*>(active))
        activeAtClose_ = &editor->folder();
    else if (active)
        activeAtClose_ = active->childWidget();
}

void TFrameDesktop::dropDesktopList() {
    desktopList_.reset();
    restoredList_.clear();
    activeAtClose_.clear();
}

void TFrameDesktop::recordDesktopState(TMdiChild* child) {
    TDskFile record;
    // Outside an orderly close there is no list and the report is dropped. A child may also
    // decline by returning false, and then no record is added.
    if (!desktopList_ || !child || !child->reportDesktopState(record))
        return;
    record.active = activeAtClose_ && activeAtClose_.data() == child->childWidget() ? 1 : 0;
    addDesktopRecord(*desktopList_, record);
}

} // namespace tarn
