// The folder window's topic commands: adding, opening, deleting, renaming and moving
// topics, and switching the list's order.
#include "folderwin/folder_window.h"

#include "mdi/window_placement.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "editors/input_dialog.h"
#include "folder/folder_registries.h"
#include "folderwin/link_topics.h"
#include "folderwin/logic/topic_name_proposal.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "jumps/jump_target.h"
#include "mdi/frame_services.h"
#include "qtservices/private_message.h"

#include <QGuiApplication>
#include <cerrno>
#include <unistd.h>

namespace tarn {
namespace {

constexpr int textMemoryShortage = 5;
constexpr int textCannotCreateTemporary = 3;
constexpr int textCannotDelete = 30;
constexpr int textAddCaption = 50;
constexpr int textAddPrompt = 51;
constexpr int textTopicExists = 52;
constexpr int textDeleteOne = 53;
constexpr int textDeleteSeveral = 54;
constexpr int textSelectOnlyOne = 58;
constexpr int textRenameCaption = 62;
constexpr int textRenamePrompt = 63;
constexpr int textTemporary = 81;
constexpr int textOpeningSeveral = 240;
constexpr int textNoSuchTopic = 90;
constexpr std::size_t nameFieldSize = maxTopicNameLength + 1;

// Asks for a topic name in the input dialog; the checked name (Windows-1252), or nothing
// when the command ends (cancelled, empty or refused).
std::optional<std::string> askTopicName(int caption, int prompt, const std::string& proposal) {
    // The dialog works in UTF-8 and the folder in Windows-1252, so the proposal is converted on
    // the way in and the typed text on the way out.
    std::string text = ansiToUtf8(proposal);
    if (!runInputDialog(loadText(std::uint16_t(caption)), loadText(std::uint16_t(prompt)), text,
                        nameFieldSize))
        return std::nullopt;
    std::string name;
    if (checkTopicName(utf8ToAnsi(text), name) != TopicNameCheck::accepted)
        return std::nullopt;
    return name;
}

} // namespace

// ---- Add Topic ----

void TFolderWindow::addTopicCommand(bool pasteIntoEditor) {
    if (!allowsChanges())
        return;
    const TFolderHeader& header = document_->header();
    const QString proposal = proposedTopicName(header, QDateTime::currentDateTime());
    const std::optional<std::string> name =
        askTopicName(textAddCaption, textAddPrompt, utf8ToAnsi(proposal.toStdString()));
    if (!name)
        return;
    TTopicDictionary& topics = document_->topics();
    // Duplicates are looked for before the working file is made, so this return has no file to
    // clean up.
    if (topics.findKey(*name)) {
        infoBox(applicationName, loadText(textTopicExists), topicNameForMessage(*name).c_str());
        return;
    }
    // The new topic's text lives in a working file from the start (message 3 or 28 when
    // it cannot be made).
    const std::string store = writeNewWorkingFile(*document_, {});
    if (store.empty())
        return;
    PvAssociation* entry = topics.addTopicEntry(*name, store);
    // No entry refers to the file yet, so it has to be deleted here or it would be left behind.
    // The message about an existing topic is kept for the case where the dictionary reports no
    // failure of its own.
    if (!entry) {
        ::unlink(store.c_str());
        if (!topics.failed())
            infoBox(applicationName, loadText(textTopicExists), topicNameForMessage(*name).c_str());
        return;
    }
    // These must be set before the editor opens, because openTopicEditor takes word wrap and auto
    // indent from the record.
    entry->value.record.wordWrap = header.newTopicWordWrap;
    entry->value.record.autoIndent = header.newTopicAutoIndent;
    document_->setModified();
    const int index = list_->AddTopic(*name, true);
    if (index < 0) {
        // A topic without a row could not be reached from the list, so the entry and its file go
        // again.
        topics.removeTopic(*name);
        ::unlink(store.c_str());
        errorBox("%s", loadText(textMemoryShortage));
        return;
    }
    document_->updateRecoveryRecord();
    list_->selectOnlyAndShow(index);
    refreshCountLabel();
    updateMoveButtons();
    // The test is for a prefix: "~~Draft" is added without opening an editor, while "Draft~~"
    // opens as usual. On this path a requested paste does not take place either.
    if (name->rfind("~~", 0) == 0 || header.noOpenOnAdd != 0) {
        list_->setFocus();
        return;
    }
    TTopicEditWindow* editor = openTopicEditor(index, true);
    if (!editor)
        return;
    editor->setFocus();
    if (pasteIntoEditor)
        editor->runCommand(foldercmd::pasteNewTopic);
}

// ---- Open Selected Topics ----

void TFolderWindow::openSelectedTopics(bool fromList) {
    if (!loaded_ && !desktopRestoring_ && !document_->opened())
        return;
    const std::vector<int> selected = list_->selectedItems();
    if (selected.empty())
        return;
    // Six or more topics start a long operation that the user can stop; five do not. While the
    // desktop is restored none is started here.
    const bool ownOperation = selected.size() > 5 && !desktopRestoring_;
    if (ownOperation)
        beginLongOperation(loadText(textOpeningSeveral));
    // Read once before the loop, so pressing or releasing Shift while topics open does not change
    // how the rest are treated.
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    TTopicEditWindow* last = nullptr;
    for (int index : selected) {
        // The flag is also set when another long operation is already under way, so this loop can
        // be stopped through that one too.
        if (longOperationRunning && pollLongOperation())
            break;
        // Link topics are followed only for a call from the list without Shift; holding Shift
        // opens the topic's own text in an editor instead.
        if (fromList && !shift) {
            const LinkFollowed link = followLinkTopicAt(index);
            if (link == LinkFollowed::unreadable)
                break;
            // A followed link opens no editor here and leaves last alone, so it is not among the
            // windows activated below.
            if (link == LinkFollowed::yes)
                continue;
        }
        // A refusal (the window limit, an editor that could not be made) has told the
        // user once; the rest of the selection would only repeat it.
        TTopicEditWindow* editor = openTopicEditor(index);
        if (!editor)
            break;
        last = editor;
    }
    // Ends only an operation begun by this call; one that was already running belongs to whoever
    // started it.
    if (ownOperation)
        endLongOperation();
    if (last && !desktopRestoring_) {
        if (frameServices().activateChild)
            frameServices().activateChild(last);
        last->setFocus();
    }
}

// Tells three outcomes apart because the caller acts differently on each: no opens an editor, yes
// goes on to the next topic, unreadable ends the loop. The name is tested first, so ordinary
// topics are not read from disk just to find out.
TFolderWindow::LinkFollowed TFolderWindow::followLinkTopicAt(int index) {
    const VTopic* key = document_->topics().keyAt(index);
    if (!key || !key->info || linkTopicKind(key->name()) == LinkTopicKind::none)
        return LinkFollowed::no;
    std::string text;
    if (!readTopicText(*key->info, document_->folderFile(), document_->fileName(), text))
        return LinkFollowed::unreadable;
    return followLinkTopic(document_->fileName(), ansiToUtf8(key->name()), text) ? LinkFollowed::yes
                                                                                 : LinkFollowed::no;
}

// Finds a topic's editor by the name of its text store, which is the key of the register of open
// editors. A topic without a store name has no editor.
TTopicEditWindow* TFolderWindow::editorOf(const VTopic& topic) const {
    if (!topic.info || topic.info->textStoreName().empty())
        return nullptr;
    auto* editor =
        static_cast<TTopicEditWindow*>(openTopicEditors().find(topic.info->textStoreName()));
    // The register is not tied to one folder, so an editor found there counts only when it belongs
    // to this window.
    return editor && &editor->folder() == this ? editor : nullptr;
}

// Returns the editor already open on the topic, or makes one. Null means that there is no such
// topic, the window limit refused, or the editor could not be set up.
TTopicEditWindow* TFolderWindow::openTopicEditor(int index, bool ignoreCaret) {
    VTopic* key = document_->topics().keyAt(index);
    if (!key || !key->info)
        return nullptr;
    // Looked up before the window limit is asked, so a topic that is open already can still be
    // brought forward when no further window is allowed. It also keeps a topic from getting a
    // second editor.
    if (TTopicEditWindow* open = editorOf(*key)) {
        if (frameServices().activateChild)
            frameServices().activateChild(open);
        return open;
    }
    // The frame's services are optional; without this one there is no limit.
    if (frameServices().windowLimitAllows && !frameServices().windowLimitAllows())
        return nullptr;
    const TTopicRecord& record = key->info->record;
    const std::string store = key->info->textStoreName();
    auto* editor = new TTopicEditWindow(
        *this, *key, QString::fromStdString(ansiToUtf8(key->name())), store, record.wordWrap != 0,
        record.autoIndent != 0, editorFont_, tabSize(), ignoreCaret);
    if (!editor->created()) {
        // The editor has not been given to the frame yet, so it can be deleted directly. Once it
        // is hosted, a failed setup goes through shutDown instead.
        delete editor;
        errorBox("%s", loadText(17));
        return nullptr;
    }
    if (frameServices().hostChild)
        frameServices().hostChild(editor, editor->initialRect());
    else
        editor->show();
    if (!editor->setupWindow()) {
        editor->shutDown();
        return nullptr;
    }
    // The desktop brings an editor that was minimized back as it was, at its icon place.
    if (desktopRestoring_ && (record.stateFlags & TTopicRecord::editorMinimized))
        minimizeWindowAt(editor->subWindow(), QPoint(record.desktopValue1, record.desktopValue2));
    return editor;
}

// Opens a topic by its UTF-8 name, or only selects it when value is selectTopicOnly. The pending
// caret position serves for one call: each way out sets it back to -1, so it cannot carry over to
// a later topic.
bool TFolderWindow::openTopic(const std::string& topic, int value) {
    const int index = document_->topics().listIndexOf(utf8ToAnsi(topic));
    if (index < 0) {
        caretPositionToApply = -1;
        infoBox(applicationName, loadText(textNoSuchTopic), topic.c_str());
        return false;
    }
    list_->selectOnlyAndShow(index);
    if (value == selectTopicOnly) {
        caretPositionToApply = -1;
        activateSelf();
        return true;
    }
    // Taken over and cleared before the editor opens. Position 0 is a valid caret; only a negative
    // value means that none was asked for.
    const int caret = caretPositionToApply;
    caretPositionToApply = -1;
    TTopicEditWindow* editor = openTopicEditor(index, caret >= 0);
    if (!editor)
        return false;
    // The message carries the caret and also activates the window, so the plain activation is
    // needed only without a caret.
    if (caret >= 0)
        editor->sendMessage(caretAndActivateMessage, quintptr(caret), 0);
    else if (frameServices().activateChild)
        frameServices().activateChild(editor);
    return true;
}

// ---- Delete Selected Topics ----

void TFolderWindow::deleteSelectedTopics(bool ask) {
    if (!allowsChanges())
        return;
    const std::vector<int> selected = list_->selectedItems();
    if (selected.empty())
        return;
    TTopicDictionary& topics = document_->topics();
    if (ask) {
        int answer;
        if (selected.size() == 1) {
            const std::string name = topicNameForMessage(topics.keyAt(selected.front())->name());
            answer = askYesNo(applicationName, loadText(textDeleteOne), name.c_str());
        } else {
            answer = askYesNo(applicationName, loadText(textDeleteSeveral), int(selected.size()));
        }
        if (answer != answerYes)
            return;
    }
    const bool several = selected.size() > 1;
    if (several)
        list_->setUpdatesEnabled(false);
    int done = 0;
    // Goes from the last row to the first because each deletion moves the rows below it up. With
    // rows 2, 5 and 7 selected, deleting 7 and then 5 leaves index 2 valid; the other way round, 5
    // and 7 would point at the wrong topics.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int index = *it;
        VTopic* key = topics.keyAt(index);
        if (!key)
            continue;
        // A copy, because removeTopic needs the name while it removes the key that holds it.
        const std::string name(key->name());
        if (TTopicEditWindow* editor = editorOf(*key))
            editor->discard();
        const std::string store = key->info->textStoreName();
        // A text inside the folder file has no file of its own to delete, and a working file that
        // is already gone counts as deleted. Any other failure ends the loop: this topic and the
        // selected ones above it in the list stay.
        if (!key->info->textInFolderFile() && ::unlink(store.c_str()) != 0 && errno != ENOENT) {
            errorBox(loadText(textCannotDelete), loadText(textTemporary), store.c_str());
            break;
        }
        list_->DeleteItem(index);
        topics.removeTopic(name);
        document_->setModified();
        if (++done % 5 == 0)
            refreshCountLabel();
        // Painting is off during a deletion of several topics, so every hundredth one switches it
        // on briefly to show the list's progress.
        if (several && done % 100 == 0) {
            list_->setUpdatesEnabled(true);
            list_->viewport()->repaint();
            list_->setUpdatesEnabled(false);
        }
    }
    if (several)
        list_->setUpdatesEnabled(true);
    if (done > 0)
        document_->updateRecoveryRecord();
    list_->RecheckHScroll();
    const int count = list_->itemCount();
    if (count > 0) {
        // The first selected index now belongs to the topic that followed, unless the end of the
        // list was deleted. Of ten topics, deleting rows 7 to 9 leaves seven, and min(7, 6)
        // selects row 6.
        const int reselect = std::min(selected.front(), count - 1);
        list_->selectOnlyAndShow(reselect);
    }
    refreshCountLabel();
    updateMoveButtons();
}

// ---- Rename Topic ----

void TFolderWindow::renameTopicCommand() {
    if (!allowsChanges())
        return;
    if (list_->selectedCount() != 1) {
        errorBox("%s", loadText(textSelectOnlyOne));
        return;
    }
    const int index = list_->firstSelected();
    VTopic* key = document_->topics().keyAt(index);
    if (!key)
        return;
    // Copied because the old name is still needed for the jumps and for the rename itself, after
    // the dialog has returned.
    const std::string oldName(key->name());
    const std::optional<std::string> newName =
        askTopicName(textRenameCaption, textRenamePrompt, oldName);
    // The comparison is exact, so a name that differs only in case still counts as a change.
    if (!newName || *newName == oldName)
        return;
    TTopicDictionary& topics = document_->topics();
    const VTopic* other = topics.findKey(*newName);
    // The new name may find the topic itself, which is no clash. The jumps come before the rename,
    // so that a cancel there leaves the topic its old name; for a name taken by another topic they
    // are not touched at all.
    if (!other || other == key) {
        if (!carryRenameToJumps(oldName, *newName))
            return;
    }
    if ((other && other != key) || !document_->renameTopic(oldName, *newName)) {
        if (!topics.failed())
            infoBox(applicationName, loadText(textTopicExists),
                    topicNameForMessage(*newName).c_str());
        return;
    }
    // In user order the topic keeps its row and redrawing that is enough. In a sorted list the new
    // name can belong elsewhere, so the rows are loaded again and the index is looked up afresh
    // below.
    if (topics.userOrder()) {
        list_->RefreshItem(index);
    } else {
        list_->reloadItems();
    }
    const int now = topics.listIndexOf(*newName);
    list_->selectOnlyAndShow(now);
    list_->RecheckHScroll();
    if (TTopicEditWindow* editor = editorOf(*key))
        editor->renamed(key, QString::fromStdString(ansiToUtf8(*newName)));
}

// ---- Moving and ordering ----

void TFolderWindow::moveSelectedTopics(MoveKind kind) {
    if (!allowsChanges())
        return;
    list_->setFocus();
    // A move that moves nothing (at the end already, a sorted list) changes nothing.
    if (list_->MoveSelection(kind))
        document_->setModified();
    updateMoveButtons();
}

void TFolderWindow::toggleSortedList() {
    if (!allowsChanges())
        return;
    // ToggleOrder returns the order now in force. That one value goes into this folder's header
    // and into the defaults for new folders, so the two agree with the list.
    const bool userOrder = list_->ToggleOrder();
    document_->header().userOrder = userOrder ? 1 : 0;
    changeNewFolderDefaults([userOrder](TFolderHeader& h) { h.userOrder = userOrder ? 1 : 0; });
    document_->setModified();
    document_->setDesktopChanged();
    updateMoveButtons();
}

} // namespace tarn
