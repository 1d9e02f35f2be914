// The frame's part in recovering unsaved topic texts at start: the folder windows that
// take them.

#include "app/organizer_frame.h"
#include "app/recovery_dialog.h"
#include "core/busy_state.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_list_box.h"

#include <QPointer>

namespace tarn {

void TOrganizerFrame::offerRecovery() {
    RecoveryCallbacks callbacks;
    callbacks.openFolder = [this](const std::string& path) -> TFolderDocument* {
        QPointer<TFolderWindow> window = path.empty() ? nullptr : folderWindowFor(path);
        if (!window) {
            if (!windowLimitAllows())
                return nullptr;
            window = createFolderWindow(path, {}, 0);
            // The window opens its document in its deferred start-up.
            flushAllMessages();
        }
        if (!window || !window->loaded())
            return nullptr;
        activateChild(window);
        return &window->document();
    };
    callbacks.recovered = [this](TFolderDocument& document) {
        for (TMdiChild* child : childrenOfKind(folderWindowKind)) {
            auto* window = static_cast<TFolderWindow*>(child);
            if (&window->document() == &document) {
                window->topicList().reloadItems();
                window->refreshTopicCount();
            }
        }
    };
    offerRecoveryAtStart(callbacks, tempRoot_);
}

} // namespace tarn
