// The frame's part in recovering unsaved topic texts at start: the folder windows that
// take them.

#include "app/organizer_frame.h"
#include "app/recovery_dialog.h"
#include "core/busy_state.h"
#include "editors/text_view_window.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"

#include <QPointer>

namespace tarn {

// Fills in the callbacks through which recovery reaches the frame's windows, then starts it. They
// capture this, so the frame must outlive their use.
void TOrganizerFrame::offerRecovery() {
    RecoveryCallbacks callbacks;
    callbacks.openFolder = [this](const std::string& path) -> TFolderDocument* {
        // An empty path skips the search for an open window and gets a new one. The pointer is
        // guarded because the window may be gone after the messages are flushed.
        QPointer<TFolderWindow> window = path.empty() ? nullptr : folderWindowFor(path);
        if (!window) {
            // The window limit matters only for a new window; a folder that is already open is
            // reused even at the limit.
            if (!windowLimitAllows())
                return nullptr;
            window = createFolderWindow(path, {}, 0);
            // The window opens its document in its deferred start-up.
            flushAllMessages();
        }
        // Checked after the flush, because only then is it known whether the document was loaded.
        // A null result reports the failure.
        if (!window || !window->loaded())
            return nullptr;
        activateChild(window);
        return &window->document();
    };
    // Finds the way back from a document to its window by comparing addresses. The result is null
    // when no open folder window holds that document, and the callbacks below check for it.
    auto windowOf = [this](TFolderDocument& document) -> TFolderWindow* {
        for (TMdiChild* child : childrenOfKind(folderWindowKind)) {
            auto* window = static_cast<TFolderWindow*>(child);
            if (&window->document() == &document)
                return window;
        }
        return nullptr;
    };
    callbacks.recovered = [windowOf](TFolderDocument& document) {
        if (TFolderWindow* window = windowOf(document)) {
            window->topicList().reloadItems();
            window->refreshTopicCount();
        }
    };
    callbacks.restoreTopicEditor = [windowOf](TFolderDocument& document, const SurvivingText& text,
                                              const std::string& name,
                                              const std::string& utf8Text) {
        TFolderWindow* window = windowOf(document);
        // The topic is looked up by name at the time of the call. A negative index means that it
        // is not in the list, and then no editor is opened.
        const int index = document.topics().listIndexOf(name);
        TTopicEditWindow* editor =
            window && index >= 0 ? window->openTopicEditor(index, true) : nullptr;
        if (!editor)
            return false;
        editor->restoreUnsavedText(QString::fromStdString(utf8Text), text.selectionStart,
                                   text.selectionEnd);
        return true;
    };
    callbacks.restoreTextFile = [this](const SurvivingText& text, const std::string& path,
                                       const std::string& utf8Text) {
        // The limit is checked before either case, a file reopened or a new text.
        if (!windowLimitAllows())
            return false;
        // A file that is gone comes back as a new text under its name.
        TTextViewWindow* window = openTextWindow(text.fileGone ? std::string() : path);
        if (!window)
            return false;
        // The window was opened with an empty path, so the old name is set afterwards, before the
        // text is put in.
        if (text.fileGone)
            window->setFileName(QString::fromStdString(path));
        window->restoreUnsavedText(QString::fromStdString(utf8Text), text.selectionStart,
                                   text.selectionEnd);
        return true;
    };
    offerRecoveryAtStart(callbacks, tempRoot_);
}

} // namespace tarn
