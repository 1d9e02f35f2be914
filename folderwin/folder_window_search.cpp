// The folder window's search across topics: Find, Replace, Find Next and Select Topics
// Containing Text run the folder's TTopicSearch, and the window gives the walk its list,
// its editors and the cancel dialog. An editor that holds the search gives it back with
// WM_USER+55 at the end of its text.
#include "folderwin/folder_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "editors/editor_control.h"
#include "editors/logic/edit_commands.h"
#include "folderwin/logic/topic_search_walk.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "mdi/frame_services.h"
#include "qtservices/private_message.h"
#include "qtservices/search_cancel_dialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarn {

class TFolderWindow::SearchHost : public TTopicSearchHost {
public:
    explicit SearchHost(TFolderWindow& window) : window_(window), walk(window.document(), *this) {}

    int firstSelectedTopic() override { return window_.list_->firstSelected(); }
    void selectOnlyTopic(int index) override {
        window_.selectOnly(window_.document().topics().keyAt(index));
        flushPaintMessages();
    }
    void deselectAllTopics() override { window_.list_->deselectAll(); }
    void selectTopic(int index) override { window_.list_->setItemSelected(index, true); }
    void updateMenus() override { window_.updateMoveButtons(); }

    bool openEditorText(int index, std::string* text) override {
        TTopicEditWindow* editor = editorAt(index);
        if (editor && text)
            *text = editor->editor()->ansiText();
        return editor != nullptr;
    }
    bool openTopicEditor(int index) override { return window_.openTopicEditor(index) != nullptr; }
    void handSearchToEditor(int index, const TSearchSettings& settings) override {
        TTopicEditWindow* editor = editorAt(index);
        if (!editor)
            return;
        editor->takeSearchSettings(settings);
        editor->editor()->setSelection(0, 0);
        if (frameServices().activateChild)
            frameServices().activateChild(editor);
        editor->setFocus();
        editor->runCommand(editcmd::findNext);
    }

    void topicRenamed(int index, const std::string&) override {
        window_.list_->RefreshItem(index);
        window_.list_->RecheckHScroll();
        VTopic* key = window_.document().topics().keyAt(index);
        if (TTopicEditWindow* editor = key ? window_.editorOf(*key) : nullptr)
            editor->renamed(key, QString::fromStdString(ansiToUtf8(key->name())));
    }
    void newSearchStarted() override { announceNewSearch(window_); }
    bool openCancelDialog() override { return openSearchCancelDialog(&window_) != nullptr; }

private:
    TTopicEditWindow* editorAt(int index) const {
        const VTopic* key = window_.document().topics().keyAt(index);
        return key ? window_.editorOf(*key) : nullptr;
    }

    TFolderWindow& window_;

public:
    // Runs one of the walk's commands, marked as running meanwhile.
    template <typename Command> void run(Command command) {
        running = true;
        command(walk);
        running = false;
    }

    TTopicSearch walk;
    // A command of the search runs (the window may not close under it).
    bool running = false;
};

void TFolderWindow::SearchHostDeleter::operator()(SearchHost* host) const {
    delete host;
}

TFolderWindow::SearchHost& TFolderWindow::search() {
    if (!search_)
        search_.reset(new SearchHost(*this));
    return *search_;
}

void TFolderWindow::searchCommand(int command) {
    // Grayed on an empty list; and no search starts inside another long operation (a
    // Find Next typed while the walk lets messages through).
    if (programBusy() || !commandState(command).enabled)
        return;
    search().run([command](TTopicSearch& walk) {
        switch (command) {
        case foldercmd::find:
            walk.find();
            break;
        case foldercmd::replace:
            walk.replace();
            break;
        case foldercmd::findNext:
            walk.findNext();
            break;
        default:
            walk.selectTopicsContaining();
            break;
        }
    });
    // The first topic selected by Select Topics Containing Text comes into view.
    if (command == foldercmd::selectContaining && list_->firstSelected() >= 0)
        list_->scrollTo(list_->model()->index(list_->firstSelected(), 0));
}

void TFolderWindow::continueSearch() {
    if (!programBusy() && loaded_)
        search().run([](TTopicSearch& walk) { walk.continueAfterEditor(); });
}

bool TFolderWindow::searchRunning() const {
    return search_ && search_->running;
}

void TFolderWindow::clearSearchHandedOver() {
    if (search_)
        search_->walk.clearHandedOver();
}

bool TFolderWindow::searchHandedOver() const {
    return search_ && search_->walk.searchHandedOver();
}

void announceNewSearch(TMdiChild& child) {
    QMdiSubWindow* own = child.subWindow();
    QMdiArea* area = own ? own->mdiArea() : nullptr;
    if (!area) {
        child.sendMessage(clearSearchHandedOverMessage, 0, 0);
        return;
    }
    for (QMdiSubWindow* window : area->subWindowList())
        if (TMdiChild* other = mdiChildOf(window))
            other->sendMessage(clearSearchHandedOverMessage, 0, 0);
}

} // namespace tarn
