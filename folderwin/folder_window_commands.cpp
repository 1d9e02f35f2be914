// The folder window's command table: which ids it carries out, their menu states, and
// the list commands its topic editors ask for.
#include "folderwin/folder_window.h"

#include "core/busy_state.h"
#include "core/general_options.h"
#include "folderwin/logic/folder_menu_state.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "mdi/frame_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMimeData>
#include <algorithm>
#include <array>

namespace tarn {
namespace {

// Every command the folder window answers for. Those whose work comes with the folder
// options and the desktop reach the window and do nothing yet.
constexpr std::array folderCommands = {
    foldercmd::save,
    foldercmd::saveAs,
    foldercmd::addTopic,
    foldercmd::openSelected,
    foldercmd::deleteSelected,
    foldercmd::renameTopic,
    foldercmd::printSelected,
    foldercmd::printAll,
    foldercmd::close,
    foldercmd::printList,
    foldercmd::saveSelectedToText,
    foldercmd::goBackOnJumpChain,
    foldercmd::showInViewer,
    foldercmd::forceWordWrap,
    foldercmd::selectAll,
    foldercmd::copyNames,
    foldercmd::sortedList,
    foldercmd::moveUp,
    foldercmd::moveDown,
    foldercmd::moveToTop,
    foldercmd::moveToBottom,
    foldercmd::wordCount,
    foldercmd::enlargeFont,
    foldercmd::reduceFont,
    foldercmd::horizontalScrolling,
    foldercmd::copyJump,
    foldercmd::copyReference,
    foldercmd::listStatus,
    foldercmd::selectBeginningWith,
    foldercmd::selectContaining,
    foldercmd::exportSelected,
    foldercmd::importTopics,
    foldercmd::importWholeFiles,
    foldercmd::folderOptions,
    foldercmd::resetSizes,
    foldercmd::distributable,
    foldercmd::topicPopup,
    foldercmd::jumpsToTopic,
    foldercmd::copyContents,
    foldercmd::pasteNewTopic,
    foldercmd::find,
    foldercmd::replace,
    foldercmd::findNext,
};

} // namespace

// Tells whether the id belongs to this window, not whether it can run now; that is for
// commandState() and the checks in runCommand().
bool TFolderWindow::handlesCommand(int id) const {
    return std::find(folderCommands.begin(), folderCommands.end(), id) != folderCommands.end();
}

// Collects the window's present state into plain facts and leaves the decision to
// folderMenuState(). An id without a rule there gets a default CommandState.
CommandState TFolderWindow::commandState(int id) const {
    FolderMenuFacts facts;
    facts.count = list_->itemCount();
    facts.selected = list_->selectedCount();
    facts.firstSelected = facts.count > 0 && list_->isItemSelected(0);
    // The count test comes first because an empty list would otherwise ask for item -1. With one
    // topic, first and last are the same item, so both facts agree.
    facts.lastSelected = facts.count > 0 && list_->isItemSelected(facts.count - 1);
    facts.userOrder = document_->topics().userOrder();
    facts.hasFile = !document_->untitled();
    facts.openAtLastPosition = document_->header().openAtLastPosition != 0;
    facts.listFontSize = document_->header().listFontSize;
    facts.hScroll = list_->hScrollEnabled();
    facts.keepOnTop = generalOptions().hasFlag(flagAlwaysOnTop);
    // Asking the clipboard is a round trip to the display server: only for the item that
    // depends on it, not for every selection change.
    if (id == foldercmd::pasteNewTopic) {
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        // Null clipboard data and an empty text both count as no text. For other ids the fact
        // keeps its initial value, so a rule for another command can't rely on it.
        facts.clipboardHasText = clip && clip->hasText() && !clip->text().isEmpty();
    }
    // Without the frame's hook the chain counts as empty.
    facts.jumpChainEmpty = !frameServices().jumpChainEmpty || frameServices().jumpChainEmpty();
    if (const std::optional<FolderItemState> state = folderMenuState(id, facts))
        return {state->enabled, state->checked};
    return {};
}

// Central entry for the window's commands: popup actions end here. Find Next alone gets through
// while the program is busy, and nothing runs before the folder is loaded. Cases that end in break
// go on to updateMoveButtons(); those that end in return skip it.
void TFolderWindow::runCommand(int id) {
    // Save and Close wait for nothing but the folder; everything else needs the folder
    // loaded and the program idle.
    if (!loaded_ || (programBusy() && id != foldercmd::findNext))
        return;
    switch (id) {
    case foldercmd::save:
        saveCommand();
        break;
    case foldercmd::saveAs:
        saveAsCommand();
        break;
    case foldercmd::close:
        // canClose() can refuse, and then the window stays as it was. The return keeps
        // updateMoveButtons() from running on a window that has just been shut down.
        if (canClose())
            shutDown();
        return;
    case foldercmd::addTopic:
        addTopicCommand();
        break;
    case foldercmd::moveUp:
        moveSelectedTopics(MoveKind::up);
        break;
    case foldercmd::moveDown:
        moveSelectedTopics(MoveKind::down);
        break;
    case foldercmd::moveToTop:
        moveSelectedTopics(MoveKind::toTop);
        break;
    case foldercmd::moveToBottom:
        moveSelectedTopics(MoveKind::toBottom);
        break;
    case foldercmd::sortedList:
        toggleSortedList();
        break;
    case foldercmd::wordCount:
        wordCountCommand();
        break;
    case foldercmd::listStatus:
        showListStatus();
        break;
    case foldercmd::forceWordWrap:
        forceWordWrapCommand();
        break;
    case foldercmd::resetSizes:
        resetToDefaultSizes();
        break;
    case foldercmd::distributable:
        prepareDistributable();
        break;
    case foldercmd::enlargeFont:
        changeListFontSize(1);
        break;
    case foldercmd::reduceFont:
        changeListFontSize(-1);
        break;
    case foldercmd::horizontalScrolling:
        toggleHorizontalScrolling();
        break;
    case foldercmd::topicPopup:
        showTopicPopup();
        break;
    case foldercmd::folderOptions:
        folderOptionsCommand();
        break;
    case foldercmd::showInViewer:
        this->showInViewer();
        return;
    case foldercmd::importTopics:
        importTopicsCommand();
        break;
    case foldercmd::importWholeFiles:
        importWholeFilesCommand();
        break;
    case foldercmd::exportSelected:
        // The same routine serves Export and Save Selected to Text; the flag tells them apart,
        // true for export here and false below.
        exportCommand(true);
        break;
    case foldercmd::saveSelectedToText:
        exportCommand(false);
        break;
    case foldercmd::copyContents:
        copyContentsCommand();
        break;
    case foldercmd::pasteNewTopic:
        addTopicCommand(true);
        break;
    case foldercmd::goBackOnJumpChain:
        // The frame's Go Back, offered only where this folder's menu rule allows it.
        if (commandState(id).enabled && frameServices().goBack)
            frameServices().goBack();
        return;
    case foldercmd::selectAll:
        for (int i = 0; i < list_->itemCount(); ++i)
            list_->setItemSelected(i, true);
        break;
    case foldercmd::selectBeginningWith:
        list_->SelectTopicBeginningWith();
        break;
    case foldercmd::find:
    case foldercmd::replace:
    case foldercmd::findNext:
    case foldercmd::selectContaining:
        // The four searches share one routine, which gets the id to tell them apart.
        searchCommand(id);
        break;
    case foldercmd::printAll:
    case foldercmd::printSelected:
    case foldercmd::printList:
        printCommand(id);
        break;
    default:
        // The rest of the commands on the selected topics; printing, the folder options and
        // the desktop are not part of the program yet.
        selectedTopicsCommand(id);
        break;
    }
    // The command may have changed the selection, the order or the number of topics, on which the
    // move buttons depend.
    updateMoveButtons();
}

// Shared by runCommand(), which names no topic, and topicCommand(), which passes the editor's
// topic. The topic is handed on to copyTopicTexts() alone; the other commands work on the list's
// selection, so a caller with one topic in mind must select it first.
void TFolderWindow::selectedTopicsCommand(int id, const VTopic* only) {
    switch (id) {
    case foldercmd::openSelected:
        openSelectedTopics();
        break;
    case foldercmd::deleteSelected:
        deleteSelectedTopics();
        break;
    case foldercmd::renameTopic:
        renameTopicCommand();
        break;
    case foldercmd::jumpsToTopic:
        jumpsToTopicCommand();
        break;
    case foldercmd::copyNames:
    case foldercmd::copyJump:
    case foldercmd::copyReference:
        copyTopicTexts(id, only);
        break;
    default:
        break;
    }
}

// Returns the topic's index, or -1 for a null key or one not in the list; in that case the
// selection is left alone.
int TFolderWindow::selectOnly(const VTopic* key) {
    const int index = key ? list_->FindEntry(key) : -1;
    if (index >= 0)
        list_->selectOnlyAndShow(index);
    return index;
}

// Carries out a command for one topic. The topic is made the sole selection first, because the
// list commands called from here act on whatever is selected. A topic that isn't in the list ends
// the call with nothing changed.
void TFolderWindow::topicCommand(const VTopic* key, int command) {
    const int index = selectOnly(key);
    if (index < 0)
        return;
    switch (command) {
    case foldercmd::nextTopic:
    case foldercmd::previousTopic: {
        // From index 3, next gives 4 and previous gives 2. From index 0, previous gives -1, and in
        // a list of 5, next from 4 gives 5; both fall outside the range, so there is no wrapping
        // round and no editor is opened.
        const int other = index + (command == foldercmd::nextTopic ? 1 : -1);
        if (other < 0 || other >= list_->itemCount())
            return;
        list_->selectOnlyAndShow(other);
        openSelectedTopics();
        break;
    }
    case foldercmd::exportSelected:
        exportCommand(true);
        break;
    default:
        selectedTopicsCommand(command, key);
        break;
    }
    updateMoveButtons();
}

// Repaints the topic's row and leaves the rest of the list alone. A missing list, a null key or a
// topic not in the list is quietly ignored.
void TFolderWindow::redrawTopic(const VTopic* key) {
    if (!list_ || !key)
        return;
    const int index = list_->FindEntry(key);
    if (index >= 0)
        list_->viewport()->update(list_->visualRect(list_->model()->index(index, 0)));
}

// Puts the rectangle into the folder header as four 16-bit numbers, so each value has to lie
// between -32768 and 32767 to be kept exactly. The document isn't marked as modified here.
void TFolderWindow::setLatestTopicRect(const QRect& rect) {
    document_->header().lastTopicRect = {std::int16_t(rect.x()), std::int16_t(rect.y()),
                                         std::int16_t(rect.width()), std::int16_t(rect.height())};
}

} // namespace tarn
