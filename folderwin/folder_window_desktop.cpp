// The folder window's part in the desktop: its record for the program-wide desktop, the
// folder's desktop file, and Prepare Distributable TRN.
#include "folderwin/folder_window.h"

#include "app/logic/dsk_file.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "folder/folder_desktop.h"
#include "folderwin/topic_edit_window.h"
#include "mdi/frame_services.h"
#include "mdi/window_placement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarn {
namespace {

constexpr std::uint16_t textDistributeDesktop = 220;

} // namespace

// Gives the document its way to the desktop code and the frame without knowing either. The last
// hook captures this window, so it must not be called once the window is gone.
void TFolderWindow::connectDesktopHooks() {
    TFolderDocumentHooks& hooks = document_->hooks();
    hooks.writeFolderDesktop = [](TFolderDocument& folder) { return writeFolderDesktop(folder); };
    hooks.deleteFolderDesktop = [](const std::string& name) { deleteFolderDesktop(name); };
    hooks.desktopListExists = [] {
        // A frame without this hook counts as having no desktop list.
        return frameServices().desktopListExists && frameServices().desktopListExists();
    };
    hooks.recordInDesktopList = [this](TFolderDocument&) {
        if (frameServices().recordDesktopState)
            frameServices().recordDesktopState(this);
    };
}

// Fills in this window's desktop record. An untitled folder has no file to name in it, so the
// result is false and the caller's record stays untouched.
bool TFolderWindow::reportDesktopState(TDskFile& record) {
    if (document_->untitled())
        return false;
    QMdiSubWindow* window = subWindow();
    const QRect rect = normalWindowRect(window);
    const QPoint icon = iconPosition(window);
    // Clears whatever the caller's record held, so that fields not set below start from their
    // defaults.
    record = TDskFile{};
    record.path = document_->fileName();
    record.x = std::int16_t(rect.x());
    record.y = std::int16_t(rect.y());
    record.width = std::int16_t(rect.width());
    record.height = std::int16_t(rect.height());
    record.isFolder = 1;
    record.minimized = window && window->isMinimized() ? 1 : 0;
    record.iconX = std::int16_t(icon.x());
    record.iconY = std::int16_t(icon.y());
    return true;
}

void TFolderWindow::setMinimizeWhenOpened(QPoint icon) {
    minimizeWhenOpened_ = true;
    minimizedIcon_ = icon;
}

void TFolderWindow::activateDesktopWindow() {
    TTopicDictionary& topics = document_->topics();
    const std::string active = document_->header().activeTopic.str();
    // An empty name isn't looked up. No recorded topic, a topic no longer in the folder and a
    // topic without an open editor all end the same way: the folder window itself is activated.
    const VTopic* key = active.empty() ? nullptr : topics.findKey(active);
    TTopicEditWindow* editor = key ? editorOf(*key) : nullptr;
    if (!editor) {
        activateSelf();
        return;
    }
    // A minimized editor becomes the active child as it is.
    QMdiSubWindow* window = editor->subWindow();
    if (window && window->isMinimized() && window->mdiArea())
        window->mdiArea()->setActiveSubWindow(window);
    else if (frameServices().activateChild)
        frameServices().activateChild(editor);
}

void TFolderWindow::prepareDistributable() {
    if (!loaded_ || programBusy() || document_->untitled())
        return;
    const bool editorsOpen = !TTopicEditWindow::EditorsOfFolder(this).empty();
    // No is the answer when there is nothing to ask, that is, when the folder doesn't restore its
    // desktop or has no editor open.
    int answer = answerNo;
    if (document_->header().restoreDesktop != 0 && editorsOpen)
        answer = askYesNoCancel(applicationName, "%s", loadText(textDistributeDesktop));
    if (answer == answerCancel)
        return;
    // Yes closes the editors along with recording the desktop; No leaves them open and just takes
    // over their texts. If either step fails, nothing is saved.
    if (answer == answerYes) {
        if (!document_->closeTopicEditorsWithDesktop())
            return;
    } else if (!handInEditorTexts()) {
        return;
    }
    // The file is written even without changes: it is to carry the desktop as it is now.
    document_->saveFolder(document_->fileName(), false);
    // Must follow the save: reset beforehand, the desktop state would be gone before the file is
    // written.
    document_->topics().resetDesktopState();
}

} // namespace tarn
