// Drag and drop onto a folder window: topics dropped from another folder's topic list
// are copied, moved (Shift) or linked (Ctrl); files dropped from a file manager are
// imported as topics or become link topics.
#include "folderwin/folder_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "folderwin/transfer_dialogs.h"
#include "mdi/frame_services.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <cstdio>
#include <unistd.h>

namespace tarn {
namespace {

constexpr int textMemoryShortage = 5;
constexpr int textReplaceQuestion = 78;
constexpr int textInsertJumpUntitled = 245;
constexpr int textMoveQuestion = 250;
constexpr int textImporting = 242;
constexpr int textCopying = 278;
constexpr int textSkippingReplace = 380;
constexpr int textFileLinkName = 408;
constexpr int textFileLinkText = 409;
constexpr int textFullNameExists = 410;
constexpr int textDroppingLinks = 411;
constexpr int textTryFullName = 412;
constexpr int textFolderLinkName = 413;
constexpr int textFolderLinkText = 414;
constexpr std::size_t droppedNameLimit = 259;

// A format of the string table filled with Windows-1252 texts, without the ring's cut to
// 255 characters (a name is cut as a topic name, a text not at all).
std::string ansiFormat(int number, const char* first, const char* second = "") {
    const char* format = loadText(std::uint16_t(number));
    const int length = std::snprintf(nullptr, 0, format, first, second);
    std::string text(std::size_t(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, first, second);
    return text;
}

// Each "\n" of a link topic's text is stored as CR LF.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The MDI child that is active now, to be activated again after a drop.
QPointer<QWidget> activeChildWidget(TMdiChild& child) {
    QMdiSubWindow* window = child.subWindow();
    QMdiArea* area = window ? window->mdiArea() : nullptr;
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    return active ? active->widget() : nullptr;
}

void activateAgain(const QPointer<QWidget>& widget) {
    if (auto* child = dynamic_cast<TMdiChild*>(widget.data());
        child && frameServices().activateChild)
        frameServices().activateChild(child);
}

} // namespace

// ---- Topics dropped from another folder's list ----

void TFolderWindow::dropTopics(bool shift, bool ctrl, const void* sourceList) {
    if (!allowsChanges())
        return;
    TFolderWindow* source = ownerOfList(sourceList);
    if (!source || source == this || !source->loaded())
        return;
    std::vector<int> selected = source->list_->selectedItems();
    if (selected.empty())
        return;
    const QPointer<QWidget> wasActive = activeChildWidget(*this);
    // Texts open in the source's editors go to its store first, so that the copies get
    // what the user sees.
    if (!source->handInEditorTexts())
        return;
    TFolderDocument::RecordBatch batch(*document_);
    if (ctrl) {
        if (source->document().untitled()) {
            infoBox(applicationName, "%s", loadText(textInsertJumpUntitled));
            return;
        }
        beginLongOperation(loadText(textDroppingLinks));
        for (int index : selected) {
            if (!longOperationRunning || pollLongOperation())
                break;
            const VTopic* topic = source->list_->topicAt(index);
            if (!topic)
                continue;
            const LinkOutcome made = makeLinkTopic(source->document().fileName(), std::string(topic->name()));
            if (made == LinkOutcome::failed || made == LinkOutcome::cancelled)
                break;
        }
        if (longOperationRunning)
            endLongOperation();
        refreshCountLabel();
        activateAgain(wasActive);
        return;
    }
    list_->setUpdatesEnabled(false);
    beginWaitCursor();
    beginLongOperation(loadText(textCopying));
    activateSelf();
    int copied = 0;
    bool stopped = false;
    for (int index : selected) {
        if (!longOperationRunning || pollLongOperation())
            break;
        const VTopic* topic = source->list_->topicAt(index);
        if (!topic)
            continue;
        const CopyOutcome outcome = copyDroppedTopic(*source, *topic, shift, selected.size() == 1);
        if (outcome == CopyOutcome::copied)
            showAddProgress(++copied);
        if (outcome == CopyOutcome::cancelled || outcome == CopyOutcome::failed) {
            stopped = outcome == CopyOutcome::cancelled;
            break;
        }
        flushAllMessages();
    }
    if (longOperationRunning)
        endLongOperation();
    if (waitCursorShown)
        endWaitCursor();
    list_->RecheckHScroll();
    list_->setUpdatesEnabled(true);
    list_->viewport()->update();
    refreshCountLabel();
    updateMoveButtons();
    activateAgain(wasActive);
    if (stopped || copied == 0 || !shift)
        return;
    // The second half of a move: the source deletes what is still selected there.
    if (!generalOptions().noMoveConfirmation) {
        const std::string title = source->windowTitle().toStdString();
        if (askYesNoCancel(applicationName, loadText(textMoveQuestion), title.c_str()) != answerYes)
            return;
    }
    source->deleteSelectedTopics(false);
}

TFolderWindow::CopyOutcome TFolderWindow::copyDroppedTopic(TFolderWindow& source,
                                                           const VTopic& topic, bool move,
                                                           bool onlyOne) {
    const std::string name(topic.name());
    std::string text;
    if (!readTopicText(*topic.info, source.document().folderFile(), source.document().fileName(),
                       text))
        return CopyOutcome::failed;
    TTopicDictionary& topics = document_->topics();
    // The record comes along, but the order words stay the target topic's own.
    auto carryRecord = [&topic](TTopicRecord& record) {
        const auto order = record.order;
        record = topic.info->record;
        record.order = order;
    };
    if (!topics.findKey(name)) {
        const std::string store = writeNewWorkingFile(*document_, text);
        if (store.empty())
            return CopyOutcome::failed;
        const int index = addStoredTopic(name, store, carryRecord);
        if (index < 0)
            return CopyOutcome::failed;
        list_->selectOnlyItem(index);
        return CopyOutcome::copied;
    }
    // The name exists here: the user decides, without the busy cursor.
    endWaitCursor();
    list_->setUpdatesEnabled(true);
    activateSelf();
    const std::string folderName = displayPath(document_->fileName());
    const int answer = askYesNoCancel(applicationName, loadText(textReplaceQuestion),
                                      folderName.c_str(), topicNameForMessage(name).c_str());
    CopyOutcome outcome = CopyOutcome::skipped;
    const int sourceIndex = source.list_->FindEntry(&topic);
    if (answer == answerYes) {
        // The new text goes to a working file of its own first; the topic switches to it
        // only once it is written. An open editor of the topic closes after keeping its
        // text, as it would no longer show the topic's text.
        const std::string store = makeWorkingFile(*document_, name, true)
                                      ? writeNewWorkingFile(*document_, text)
                                      : std::string();
        VTopic* existing = topics.findKey(name);
        if (store.empty() || !existing) {
            warningBox(loadText(textSkippingReplace), topicNameForMessage(name).c_str());
            if (move && sourceIndex >= 0)
                source.list_->setItemSelected(sourceIndex, false);
        } else {
            const std::string old = existing->info->textStoreName();
            existing->info->setTextStoreName(store);
            if (!old.empty() && old[0] != '~')
                ::unlink(old.c_str());
            carryRecord(existing->info->record);
            document_->setModified();
            document_->updateRecoveryRecord();
            if (onlyOne)
                selectOnly(existing);
            outcome = CopyOutcome::copied;
        }
    } else if (answer == answerNo) {
        if (move && sourceIndex >= 0)
            source.list_->setItemSelected(sourceIndex, false);
    } else {
        outcome = CopyOutcome::cancelled;
    }
    if (outcome != CopyOutcome::cancelled) {
        beginWaitCursor();
        list_->setUpdatesEnabled(false);
    }
    return outcome;
}

// ---- Link topics ----

TFolderWindow::LinkOutcome TFolderWindow::makeLinkTopic(const std::string& file,
                                                        const std::string& topic) {
    // The file's name and path as the folder stores texts (Windows-1252).
    const std::string fullPath = utf8ToAnsi(displayPath(file));
    const std::string fileName = utf8ToAnsi(displayPath(file, true));
    const bool folderLink = !topic.empty();
    auto nameFor = [&](const std::string& shownFile) {
        return normalizeTopicName(
            folderLink ? ansiFormat(textFolderLinkName, shownFile.c_str(), topic.c_str())
                       : ansiFormat(textFileLinkName, shownFile.c_str()));
    };
    std::string name = nameFor(fileName);
    TTopicDictionary& topics = document_->topics();
    if (topics.findKey(name)) {
        // Taken by the file's name alone: the full path is offered instead.
        const int answer = askYesNoCancel(loadText(textDroppingLinks), loadText(textTryFullName),
                                          topicNameForMessage(name).c_str());
        if (answer == answerNo)
            return LinkOutcome::skipped;
        if (answer != answerYes)
            return LinkOutcome::cancelled;
        name = nameFor(fullPath);
        if (topics.findKey(name)) {
            infoBox(loadText(textDroppingLinks), loadText(textFullNameExists),
                    topicNameForMessage(name).c_str());
            return LinkOutcome::skipped;
        }
    }
    const std::string text =
        withCrLf(folderLink ? ansiFormat(textFolderLinkText, fullPath.c_str(), topic.c_str())
                            : ansiFormat(textFileLinkText, fullPath.c_str()));
    const std::string store = writeNewWorkingFile(*document_, text);
    if (store.empty())
        return LinkOutcome::failed;
    const TFolderHeader& header = document_->header();
    const int index = addStoredTopic(name, store, [&header](TTopicRecord& record) {
        record.wordWrap = header.newTopicWordWrap;
        record.autoIndent = header.newTopicAutoIndent;
    });
    if (index < 0)
        return LinkOutcome::failed;
    list_->selectOnlyAndShow(index);
    return LinkOutcome::made;
}

int TFolderWindow::addStoredTopic(const std::string& name, const std::string& store,
                                  const std::function<void(TTopicRecord&)>& setUpRecord) {
    TTopicDictionary& topics = document_->topics();
    PvAssociation* entry = topics.addTopicEntry(name, store);
    if (!entry) {
        ::unlink(store.c_str());
        return -1;
    }
    setUpRecord(entry->value.record);
    document_->setModified();
    const int index = list_->AddTopic(name, true);
    if (index < 0) {
        topics.removeTopic(name);
        ::unlink(store.c_str());
        errorBox("%s", loadText(textMemoryShortage));
        return -1;
    }
    document_->updateRecoveryRecord();
    return index;
}

// ---- Files dropped from a file manager ----

void TFolderWindow::filesDropped(const QStringList& paths) {
    // The questions wait until the drop itself has ended.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    QMetaObject::invokeMethod(
        this, [this, paths, ctrl] { dropFiles(paths, ctrl); }, Qt::QueuedConnection);
}

void TFolderWindow::dropFiles(const QStringList& paths, bool ctrl) {
    if (paths.isEmpty() || !acceptingFiles_ || !allowsChanges())
        return;
    bool links = ctrl;
    if (!links) {
        const DropChoice choice = runDropAskDialog();
        if (choice == DropChoice::cancel)
            return;
        links = choice == DropChoice::insertLinks;
    }
    if (!links && !handInEditorTexts())
        return;
    // No further drops until this one is done.
    acceptingFiles_ = false;
    setAcceptDrops(false);
    if (!links && !askJoinLines(applicationName)) {
        acceptingFiles_ = true;
        setAcceptDrops(true);
        return;
    }
    std::vector<std::string> files;
    for (const QString& path : paths) {
        std::string name = path.toStdString();
        if (name.size() > droppedNameLimit || !toShortPath(name))
            continue;
        files.push_back(name);
    }
    if (links) {
        TFolderDocument::RecordBatch batch(*document_);
        const bool ownOperation = files.size() > 5;
        if (ownOperation)
            beginLongOperation(loadText(textImporting));
        for (const std::string& file : files) {
            if (ownOperation && (!longOperationRunning || pollLongOperation()))
                break;
            const LinkOutcome made = makeLinkTopic(file, {});
            if (made == LinkOutcome::failed || made == LinkOutcome::cancelled)
                break;
        }
        if (ownOperation && longOperationRunning)
            endLongOperation();
        refreshCountLabel();
        updateMoveButtons();
    } else {
        importWholeFilesFrom(files);
    }
    acceptingFiles_ = true;
    setAcceptDrops(true);
}

void TFolderWindow::dragEnterEvent(QDragEnterEvent* event) {
    acceptFileDrag(event, acceptingFiles_);
}

void TFolderWindow::dragMoveEvent(QDragMoveEvent* event) {
    acceptFileDrag(event, acceptingFiles_);
}

void TFolderWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop's own modifiers: the key state may have changed since the mouse went up.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    QMetaObject::invokeMethod(
        this, [this, paths, ctrl] { dropFiles(paths, ctrl); }, Qt::QueuedConnection);
}

} // namespace tarn
