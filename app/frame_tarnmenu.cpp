// The frame's TarnMenu: one for the whole program, shown by the editors.
#include "app/organizer_frame.h"

#include "editors/file_edit_window.h"
#include "folderwin/folder_window.h"
#include "tarnmenu/tarn_menu.h"

namespace tarn {

void TOrganizerFrame::installTarnMenu() {
    TTarnMenuHost host;
    host.openFolder = [this](const std::string& path, const std::string& topic) {
        // With a topic the folder is opened with selectTopicOnly; an empty topic passes no flags.
        return openDocument(path, topic, topic.empty() ? 0 : TFolderWindow::selectTopicOnly, false);
    };
    host.showHelp = [this](int context) { showHelpContext(context); };
    host.dispatchCommand = [this](int command) { dispatchCommand(command); };
    host.commandEnabled = [this](int command) { return commandState(command).enabled; };
    // The host is moved into the menu, so all its callbacks must be set before this line.
    tarnMenu_ = std::make_unique<TTarnMenu>(std::move(host));
    FileEditHooks& editors = fileEditHooks();
    // The editor hooks use tarnMenu_ without a check, which is why they are installed only after
    // it exists. They also capture this, so they must not be called after the frame is destroyed.
    editors.tarnMenuCommand = [this](TFileEditWindow* window, int command) {
        return tarnMenu_->HandleCommand(command, window);
    };
    editors.openTarnMenuPopup = [this](TFileEditWindow* window, QPoint at) {
        tarnMenu_->ShowPopup(window, at);
    };
}

} // namespace tarn
