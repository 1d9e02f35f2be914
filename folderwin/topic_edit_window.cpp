/*
 * Runs the editor window of one folder topic, from its placement and loading to saving and
 * closing. Until its first write the topic is edited under a counter name starting with "~"; then
 * it gets a working file. The current name is the key in the registry of open editors and is
 * copied into the topic's info. Commands are carried out here or handed to the folder window,
 * which is held by reference and has to outlive the editor. Place and selection flow back into the
 * topic's record on moves and on closing. Discarding clears the topic pointer, which cuts the
 * window off from the folder.
 */
#include "folderwin/topic_edit_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/paths.h"
#include "editors/editor_control.h"
#include "editors/logic/edit_commands.h"
#include "editors/logic/text_file.h"
#include "editors/logic/text_positions.h"
#include "folder/folder_registries.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_list_box.h"
#include "jumps/jump_chain.h"
#include "jumps/statement_parser.h"
#include "jumps/statement_texts.h"
#include "mdi/frame_services.h"
#include "mdi/mdi_child.h"
#include "mdi/window_placement.h"
#include "qtservices/private_message.h"

#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cstdio>

namespace tarn {
namespace {

constexpr int textMemoryShortage = 5;
constexpr int textTopicChangedTitle = 15;
constexpr int textTopicChanged = 16;
constexpr int textUnableToWrite = 10;
constexpr int textInsertJumpTitle = 245;
constexpr int textDroppingLinks = 396;
constexpr int menuWindowPopupPosition = 5;
constexpr const char* insertJumpTitle = "Insert Jump";
// writeText fills the placeholders with the caption and then the number of lost characters, so
// their order and types have to match that call.
constexpr const char* lostCharactersQuestion =
    "Topic \"%s\" holds %d characters that a TarnFolder cannot store (it keeps "
    "Windows-1252 text); they would be saved as '?'.\n\nSave the topic anyway?";

constexpr const char* tooLongForEditing =
    "Topic \"%s\" holds %d characters, more than the %d this editor can hold. It is open "
    "read-only, so that its text is kept whole: it cannot be changed in this editor.";

// The counter of "~" names, shared by all topic editors: 1 to 2,147,483,647, then 1 again.
std::string nextCounterName() {
    static std::int32_t counter = 0;
    // The limit is tested before adding, because adding 1 to the largest 32-bit value would
    // overflow a signed integer. The first name handed out is "~1".
    counter = counter == 0x7FFFFFFF ? 1 : counter + 1;
    return "~" + std::to_string(counter);
}

// True while the text has no working file of its own: the name is empty or a counter name such as
// "~7". The name of a working file must therefore not begin with a tilde.
bool inFolderFileName(const std::string& name) {
    return name.empty() || name[0] == '~';
}

// The commands the topic editor carries out itself or through its folder window.
constexpr std::array topicCommands = {
    foldercmd::save,          foldercmd::saveAs,
    foldercmd::addTopic,      foldercmd::deleteSelected,
    foldercmd::renameTopic,   foldercmd::close,
    foldercmd::nextTopic,     foldercmd::previousTopic,
    foldercmd::showInViewer,  topiccmd::wordWrap,
    topiccmd::autoIndent,     foldercmd::copyNames,
    foldercmd::copyJump,      foldercmd::copyReference,
    topiccmd::locateInFolder, topiccmd::goToFolder,
    topiccmd::discardChanges, foldercmd::exportSelected,
    foldercmd::folderOptions, foldercmd::distributable,
    foldercmd::jumpsToTopic,  foldercmd::goBackOnJumpChain,
};

} // namespace

TTopicEditWindow::TTopicEditWindow(TFolderWindow& folder, VTopic& topic, const QString& caption,
                                   const std::string& textStoreName, bool wordWrap, bool autoIndent,
                                   const QFont& font, int tabSize, bool ignoreCaret)
    : PVMDIEditChild(nullptr, QString(), maxTopicTextSize), folder_(folder), topic_(&topic),
      caption_(caption), font_(font), tabSize_(tabSize), wordWrap_(wordWrap),
      autoIndent_(autoIndent),
      noConfirmSave_(generalOptions().hasFlag(flagNoSaveTopicConfirmation)) {
    setChildKind(topicWindowKind);
    loadKindMenu("OrgeditMenu", menuWindowPopupPosition);
    setObjectName(windowClassName());
    const std::string name = inFolderFileName(textStoreName) ? nextCounterName() : textStoreName;
    // A refused name leaves created_ false and the rest of the setup undone. The destructor goes
    // by that flag and then removes nothing from the registry.
    if (!setTextStoreName(name))
        return;
    created_ = true;
    folder_.redrawTopic(topic_);
    editor()->setAutoIndent(autoIndent_);
    applyWrapMode();
    editor()->setAccessibleName(caption_);
    if (!folder_.remembersTopicWindows())
        return;
    const TFolderHeader& header = folder_.document().header();
    const TTopicRecord& record = topic.info->record;
    // The topic's own stored place counts when the folder reopens topics where they last were, or
    // while the desktop is restored. Without such a place, the folder's last topic rectangle is
    // taken if the open-on-top option is set and both its width and height are above zero.
    // Otherwise initialRect_ is left alone.
    const bool ownPlace = header.openAtLastPosition != 0 || folder_.desktopRestoring();
    if (ownPlace && record.windowPositionSet())
        initialRect_ =
            QRect(record.windowX, record.windowY, record.windowWidth, record.windowHeight);
    else if (header.openOnTop != 0 && !header.lastTopicRect.isNotSet() &&
             header.lastTopicRect.width > 0 && header.lastTopicRect.height > 0)
        initialRect_ = QRect(header.lastTopicRect.x, header.lastTopicRect.y,
                             header.lastTopicRect.width, header.lastTopicRect.height);
    // The selection is only remembered at this point; setupWindow passes it to the editor.
    if (!ignoreCaret && ownPlace)
        setCaret(record.selectionStart, record.selectionEnd);
    if (ownPlace)
        iconPos_ = QPoint(record.desktopValue1, record.desktopValue2);
}

// A counter name ends with its window, so it is cleared from the topic's info; the name of a
// working file stays, because the topic's text is read from there. The comparison leaves alone a
// name that no longer belongs to this editor. After discard both the topic pointer and created_
// are unset, so neither the topic nor the registry is touched.
TTopicEditWindow::~TTopicEditWindow() {
    if (topic_ && topic_->info && inFolderFileName(textStoreName_) &&
        topic_->info->textStoreName() == textStoreName_)
        topic_->info->setTextStoreName({});
    if (created_)
        openTopicEditors().remove(textStoreName_);
    if (topic_)
        folder_.redrawTopic(topic_);
    folder_.updateCaption();
}

std::vector<TTopicEditWindow*> TTopicEditWindow::EditorsOfFolder(const TFolderWindow* folder) {
    std::vector<TTopicEditWindow*> editors;
    // The folder's topics in list order give the editors in a stable order.
    auto& window = const_cast<TFolderWindow&>(*folder);
    for (const VTopic* key : window.document().topics().list())
        if (TTopicEditWindow* editor = window.editorOf(*key))
            editors.push_back(editor);
    return editors;
}

bool TTopicEditWindow::setTextStoreName(const std::string& name) {
    // The new name is taken before the old one is given up, so a refusal leaves the
    // editor registered as it was.
    if (!openTopicEditors().add(name, this))
        return false;
    // During construction the old name is empty and nothing is removed. On a first save, "~3"
    // leaves the registry once the working file's name is in it.
    if (!textStoreName_.empty() && created_)
        openTopicEditors().remove(textStoreName_);
    textStoreName_ = name;
    setFileName(QString::fromStdString(name));
    if (topic_ && topic_->info)
        topic_->info->setTextStoreName(name);
    return true;
}

QSize TTopicEditWindow::sizeHint() const {
    const QFontMetrics metrics(font_);
    return {metrics.averageCharWidth() * 64, metrics.height() * 16};
}

void TTopicEditWindow::updateCaption() {
    setTitleWithMarker(this, caption_, editor()->isModified());
    folder_.updateCaption();
}

// The subject is the topic's name within this folder's journal keeper. A discarded editor has no
// topic and returns the empty target.
TFileEditWindow::JournalTarget TTopicEditWindow::journalTarget() {
    JournalTarget target;
    if (!topic_)
        return target;
    target.keeper = folder_.document().journalKeeper();
    target.subject = {JournalSubject::Kind::topic, std::string(topic_->name())};
    return target;
}

bool TTopicEditWindow::setupWindow() {
    if (!PVMDIEditChild::setupWindow())
        return false;
    updateCaption();
    setEditorFont(font_);
    setTabSize(tabSize_);
    // Applied after the base class has set the window up. Two zeros ask for no selection of their
    // own, so the editor is left as it is.
    if (caretStart_ != 0 || caretEnd_ != 0)
        editor()->setSelection(caretStart_, caretEnd_);
    if (pasteOnSetup_) {
        // Cleared before pasting, so that the paste happens once. Moving the caret to the end
        // first makes it add to the text instead of replacing a restored selection.
        pasteOnSetup_ = false;
        const int end = editor()->textLength();
        editor()->setSelection(end, end);
        editor()->pasteCommand();
    }
    editor()->setAcceptDrops(true);
    // The filters go in once, and only when there is a subwindow to watch; without one the flag
    // stays false and a later call can still install them. A window that is already minimized gets
    // its icon placed directly, since that change of state came before the filter was there.
    if (QMdiSubWindow* window = subWindow(); window && !watchingSubWindow_) {
        window->installEventFilter(this);
        editor()->viewport()->installEventFilter(this);
        watchingSubWindow_ = true;
        if (window->isMinimized())
            placeIcon();
    }
    return true;
}

void TTopicEditWindow::setCaret(int start, int end) {
    caretStart_ = start;
    caretEnd_ = end;
}

// A null topic means that only the caption changes, and the editor keeps the topic it has.
void TTopicEditWindow::renamed(VTopic* topic, const QString& caption) {
    if (topic)
        topic_ = topic;
    caption_ = caption;
    editor()->setAccessibleName(caption_);
    updateCaption();
}

// ---- Reading and writing ----

bool TTopicEditWindow::readText() {
    if (!topic_ || !topic_->info)
        return false;
    TFolderDocument& document = folder_.document();
    std::string text;
    if (!readTopicText(*topic_->info, document.folderFile(), document.fileName(), text))
        return false; // the store has shown its message
    // One trailing carriage return is dropped, not all of them: "a\r\r" becomes "a\r".
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    // A text longer than the editor holds is shown whole and read-only: cut to the
    // limit, the next save would store the cut text.
    const QString whole = QString::fromStdString(ansiToUtf8(text));
    const int length = crLfLength(toWidgetText(whole));
    const int limit = editor()->textLimit();
    if (length > limit) {
        const QByteArray shown = caption_.toUtf8();
        char reason[600];
        // snprintf stops at 599 bytes and the terminator, so a very long caption shortens the
        // message instead of running past the buffer.
        std::snprintf(reason, sizeof reason, tooLongForEditing, shown.constData(), length, limit);
        editor()->setWholeTextReadOnly(whole, QString::fromUtf8(reason));
        // Passed through "%s" because the caption inside the message may itself contain percent
        // signs.
        warningBox("%s", reason);
    } else {
        editor()->setText(whole);
    }
    // saveTopic and saveChangesQuery go by this flag. Left set after loading, it would make
    // closing ask about a topic nobody has changed.
    editor()->setModified(false);
    editor()->setSelection(0, 0);
    return true;
}

// Every return of false comes before the modified flag is cleared, so after a refusal or a failed
// write the text still counts as unsaved and can be saved again.
bool TTopicEditWindow::writeText() {
    int lost = 0;
    const std::string bytes = editor()->ansiText(&lost);
    if (lost > 0) {
        activateInFrame();
        const QByteArray shown = caption_.toUtf8();
        // No and Cancel both stop the save; only Yes accepts the question marks.
        if (askYesNoCancel(loadText(textTopicChangedTitle), lostCharactersQuestion,
                           shown.constData(), lost) != answerYes)
            return false;
    }
    // A text still in the folder file gets a working file of its own; the topic is
    // switched to it only once the text is in it, so a refused or failed write leaves
    // the topic reading its old text.
    TFolderDocument& document = folder_.document();
    const bool firstWrite = inFolderFileName(textStoreName_);
    std::string target = textStoreName_;
    if (firstWrite) {
        LockedFile file;
        target = document.workingDirectory().createWorkingFile(file);
        // Only the name is needed from here on, so the file is closed before writeTextFileBytes
        // writes to it by that name.
        file.close();
        if (target.empty())
            return false;
    } else {
        // Made again when something outside the program removed it.
        document.workingDirectory().ensureExists();
    }
    const QString targetName = QString::fromStdString(target);
    if (!writeTextFileBytes(targetName, bytes)) {
        // Only a file made by this call is removed. On later saves the target is the topic's
        // existing working file, which has to stay.
        if (firstWrite)
            QFile::remove(targetName);
        errorBox(loadText(textUnableToWrite), displayPath(target).c_str());
        return false;
    }
    if (firstWrite && !setTextStoreName(target)) {
        QFile::remove(targetName);
        return false;
    }
    editor()->setModified(false);
    // Every kept text is named by the record, also after an earlier write failed.
    document.updateRecoveryRecord();
    return true;
}

// Text without changes counts as saved. The folder is marked as changed before the write, so it
// keeps that mark even when writeText fails.
bool TTopicEditWindow::saveTopic() {
    if (!editor()->isModified())
        return true;
    folder_.document().setModified();
    return writeText();
}

// Makes sure the text is in a working file, whether or not the user has edited it. The folder is
// marked as changed for a real edit only, which is why that test comes before the modified flag is
// forced on to make writeText run.
bool TTopicEditWindow::writeForStore(bool close) {
    if (editor()->isModified())
        folder_.document().setModified();
    // A text still in the folder file, or whose working file was deleted, is written.
    if (inFolderFileName(textStoreName_) || !QFile::exists(fileName()))
        editor()->setModified(true);
    // After a successful write the modified flag is off, so canClose asks nothing and goes
    // straight to recording the window's state.
    bool written = !editor()->isModified() || writeText();
    if (close && written && canClose())
        shutDown();
    return written;
}

// Closes the window without saving or asking. Clearing the topic makes canClose agree at once and
// keeps the destructor away from a topic that may be gone. Clearing created_ stops the destructor
// from removing the name a second time, when another editor might already be registered under it.
void TTopicEditWindow::discard() {
    editor()->setModified(false);
    if (created_)
        openTopicEditors().remove(textStoreName_);
    created_ = false;
    topic_ = nullptr;
    shutDown();
}

// ---- Closing ----

bool TTopicEditWindow::saveChangesQuery() {
    if (!editor()->isModified())
        return true;
    activateInFrame();
    int answer = answerYes;
    // With confirmation switched off the answer stays Yes and the text is saved without a
    // question. The option was read when the window was made.
    if (!noConfirmSave_) {
        const QByteArray shown = caption_.toUtf8();
        answer = askYesNoCancel(loadText(textTopicChangedTitle), loadText(textTopicChanged),
                                shown.constData());
    }
    // A save that fails or is refused stops the closing too, so the text is not lost with the
    // window.
    if (answer == answerYes)
        return saveTopic();
    // No lets the window close with its changes unsaved; Cancel keeps it open.
    return answer == answerNo;
}

// The state is recorded only after the closing has been agreed, so a cancelled closing leaves the
// record as it was.
bool TTopicEditWindow::canClose() {
    if (!topic_)
        return true;
    if (!saveChangesQuery())
        return false;
    reportClosingState();
    return true;
}

QRect TTopicEditWindow::currentRect() const {
    QMdiSubWindow* window = const_cast<TTopicEditWindow*>(this)->subWindow();
    return window ? normalWindowRect(window) : geometry();
}

// Needs a topic, which canClose has checked. While the desktop is being saved, the whole state
// goes into the record: place, selection, icon and flags. Otherwise only the selection is stored,
// and only if it has changed and the folder opens topics at their last position.
void TTopicEditWindow::reportClosingState() {
    TTopicRecord& record = topic_->info->record;
    TFolderDocument& document = folder_.document();
    const int start = editor()->selectionStart();
    const int end = editor()->selectionEnd();
    if (document.desktopSavingMode()) {
        // A place the user gave the window with the folder's "open at last position"
        // survives the desktop; otherwise the place is the desktop's only.
        if (document.header().openAtLastPosition != 0 && record.windowPositionSet())
            record.stateFlags |= TTopicRecord::customPosition;
        const QRect rect = currentRect();
        record.windowX = std::int16_t(rect.x());
        record.windowY = std::int16_t(rect.y());
        record.windowWidth = std::int16_t(rect.width());
        record.windowHeight = std::int16_t(rect.height());
        record.selectionStart = std::int16_t(start);
        record.selectionEnd = std::int16_t(end);
        record.stateFlags |= TTopicRecord::editorWasOpen;
        QMdiSubWindow* window = subWindow();
        if (window && window->isMinimized())
            record.stateFlags |= TTopicRecord::editorMinimized;
        // A minimized window's place as it was when the closing began (closing other
        // windows lines the icons up anew); otherwise the last place it had minimized.
        const QPoint icon = window && window->isMinimized() ? tarn::iconPosition(window) : iconPos_;
        record.desktopValue1 = std::int16_t(icon.x());
        record.desktopValue2 = std::int16_t(icon.y());
        QMdiArea* area = window ? window->mdiArea() : nullptr;
        TFolderHeader& header = document.header();
        // Closing the current window makes another one current, and that one would pass this test
        // in its turn. Requiring an empty name keeps the first topic found, the one that was
        // active when the closing began.
        if (area && area->currentSubWindow() == window && header.activeTopic.empty())
            header.activeTopic.assign(topic_->name());
    }
    // Compared with the last selection noted, so that opening and closing a topic without moving
    // the caret does not mark the folder as changed.
    if ((start != caretStart_ || end != caretEnd_) && document.header().openAtLastPosition != 0) {
        record.selectionStart = std::int16_t(start);
        record.selectionEnd = std::int16_t(end);
        document.setModified();
    }
}

// ---- Place and size ----

namespace {

// What a topic editor refuses while a long operation runs (a folder search walks through
// its text, topics are being opened): mouse presses on the window and its text, its
// close button and its system menu, so that the window cannot go away under the walk.
bool refusedWhileLongOperation(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

// Sees the events of the subwindow and of the editor's viewport before they do. Returning true
// ends an event here; the others are passed to the base class after the place has been noted.
bool TTopicEditWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool ownWindow = watched == subWindow() || watched == editor()->viewport();
    if (ownWindow && longOperationRunning && refusedWhileLongOperation(event->type())) {
        // The frame's own closing of the window (shutDown) still goes through.
        if (event->type() != QEvent::Close || !closeAgreed()) {
            event->ignore();
            return true;
        }
    }
    if (watched == subWindow()) {
        auto* window = subWindow();
        switch (event->type()) {
        case QEvent::Move:
            // The frame lays minimized windows out first; the icon's own place follows.
            if (window->isMinimized() && !placingIcon_)
                iconPos_ = window->pos();
            // Also reached for icons and maximized windows, for which reportRectangle returns
            // without storing anything.
            reportRectangle();
            break;
        case QEvent::Resize:
            reportRectangle();
            break;
        case QEvent::WindowStateChange:
            if (window->isMinimized()) {
                placeIcon();
            } else if (!window->isMaximized() && pendingRect_.isValid()) {
                // Once the frame has put the window back at its normal place.
                QTimer::singleShot(0, this, [this] {
                    // Everything is looked up again, because the window may have been minimized or
                    // maximized once more before this call runs. Having the editor as its context
                    // drops the call if the editor is destroyed first.
                    QMdiSubWindow* restored = subWindow();
                    if (!restored || restored->isMinimized() || restored->isMaximized() ||
                        !pendingRect_.isValid())
                        return;
                    const QRect rect = pendingRect_;
                    // Cleared before the window is placed, so that events caused by the placing do
                    // not find the rectangle still waiting.
                    pendingRect_ = QRect();
                    placeStoredRect(restored, rect);
                });
            }
            break;
        default:
            break;
        }
    }
    return PVMDIEditChild::eventFilter(watched, event);
}

// Puts the icon back at its remembered place on the next turn of the event loop. Until then
// placingIcon_ stops a second call from being queued and keeps the frame's own layout moves from
// overwriting iconPos_.
void TTopicEditWindow::placeIcon() {
    if (placingIcon_ || iconPos_ == noIconPosition)
        return;
    // After the frame has laid the minimized windows out.
    placingIcon_ = true;
    QTimer::singleShot(0, this, [this] {
        placingIcon_ = false;
        if (QMdiSubWindow* window = subWindow(); window && window->isMinimized())
            window->move(iconPos_);
    });
}

std::string TTopicEditWindow::documentPath() const {
    return folder_.documentPath();
}

void TTopicEditWindow::applyRect(const QRect& rect) {
    QMdiSubWindow* window = subWindow();
    if (!window || !rect.isValid())
        return;
    // A minimized or maximized window has no normal place to change now. The rectangle waits in
    // pendingRect_ until eventFilter sees the window return to its normal state.
    if (window->isMinimized() || window->isMaximized())
        pendingRect_ = rect;
    else
        placeStoredRect(window, rect);
}

// The folder learns each new normal rectangle at once. The topic's record follows only when
// lastRect_ has been set by the first activation, so the moves made while opening do not count as
// the user's. With the last-position option on, a window dragged from x 10 to x 30 gets 30 stored
// and the folder marked as changed.
void TTopicEditWindow::reportRectangle() {
    QMdiSubWindow* window = subWindow();
    if (!window || window->isMinimized() || window->isMaximized() || !topic_)
        return;
    const QRect rect = window->geometry();
    folder_.setLatestTopicRect(rect);
    if (lastRect_.isNull() || rect == lastRect_)
        return;
    TFolderDocument& document = folder_.document();
    if (document.header().openAtLastPosition != 0) {
        TTopicRecord& record = topic_->info->record;
        record.windowX = std::int16_t(rect.x());
        record.windowY = std::int16_t(rect.y());
        record.windowWidth = std::int16_t(rect.width());
        record.windowHeight = std::int16_t(rect.height());
        record.selectionStart = std::int16_t(editor()->selectionStart());
        record.selectionEnd = std::int16_t(editor()->selectionEnd());
        document.setModified();
        folder_.redrawTopic(topic_);
    }
    lastRect_ = rect;
    // reportClosingState compares against these values, so a selection stored with the rectangle
    // is not reported again on closing.
    caretStart_ = editor()->selectionStart();
    caretEnd_ = editor()->selectionEnd();
}

void TTopicEditWindow::activated() {
    PVMDIEditChild::activated();
    // Only the first activation sets the starting rectangle; after that reportRectangle keeps it
    // up to date.
    if (lastRect_.isNull())
        if (QMdiSubWindow* window = subWindow())
            lastRect_ = window->geometry();
}

// ---- Commands ----

bool TTopicEditWindow::handlesCommand(int id) const {
    return std::find(topicCommands.begin(), topicCommands.end(), id) != topicCommands.end() ||
           PVMDIEditChild::handlesCommand(id);
}

CommandState TTopicEditWindow::commandState(int id) const {
    switch (id) {
    case topiccmd::wordWrap:
        return {true, wordWrap_};
    case topiccmd::autoIndent:
        return {true, autoIndent_};
    case foldercmd::nextTopic:
    case foldercmd::previousTopic: {
        TTopicListBox& list = folder_.topicList();
        // Of three topics, the first (index 0) allows only next and the last (index 2) only
        // previous. A topic that is not in the list gives -1 and allows neither.
        const int index = topic_ ? list.FindEntry(topic_) : -1;
        const bool enabled =
            index >= 0 && (id == foldercmd::nextTopic ? index < list.itemCount() - 1 : index > 0);
        return {enabled, false};
    }
    case foldercmd::goBackOnJumpChain:
        // Grayed, as in the folder's menu, while the folder has no file.
        return folder_.commandState(id);
    default:
        break;
    }
    if (std::find(topicCommands.begin(), topicCommands.end(), id) != topicCommands.end())
        return {};
    return PVMDIEditChild::commandState(id);
}

// Returns false when there is no topic or no statement at the caret, which tells the caller that
// no jump was made.
bool TTopicEditWindow::followJumpAtCaret(int caret, Qt::KeyboardModifiers) {
    if (!topic_)
        return false;
    const std::optional<JumpStatement> statement =
        FindStatementAtCaret(editor()->ansiText(), caret);
    if (!statement)
        return false;
    // The callback holds the folder and not this editor, so opening the target topic does not
    // depend on the editor still being there.
    TFolderWindow& folder = folder_;
    followStatement(*statement, folder.document().fileName(), ansiToUtf8(topic_->name()),
                    [&folder](const std::string& topic) { folder.openTopic(topic, 0); });
    return true;
}

// Has to run before another window takes over, because it notes where this editor's caret stands.
// A selection is represented by its end.
void TTopicEditWindow::pushJumpPlace() {
    if (frameServices().pushJump && topic_)
        frameServices().pushJump(folder_.document().fileName(), ansiToUtf8(topic_->name()),
                                 TJumpInfo::caretPlace, std::int16_t(editor()->selectionEnd()));
}

bool TTopicEditWindow::handleCommand(int id) {
    // A discarded editor reports the command as handled and does nothing, since the branches below
    // use the topic without checking it.
    if (!topic_)
        return true;
    switch (id) {
    case topiccmd::saveTopic:
        if (!programBusy())
            saveTopic();
        return true;
    case foldercmd::addTopic:
        folder_.addTopicCommand();
        return true;
    case foldercmd::deleteSelected:
    case foldercmd::renameTopic:
    case foldercmd::jumpsToTopic:
    case foldercmd::copyNames:
    case foldercmd::copyJump:
    case foldercmd::copyReference:
    case foldercmd::exportSelected:
        if (!programBusy())
            folder_.topicCommand(topic_, id);
        return true;
    case foldercmd::nextTopic:
    case foldercmd::previousTopic:
        // The state is tested here as well, so that at either end of the list no jump place is
        // pushed for a move that cannot happen.
        if (!programBusy() && commandState(id).enabled) {
            pushJumpPlace();
            folder_.topicCommand(topic_, id);
        }
        return true;
    case foldercmd::showInViewer:
        folder_.showInViewer(topic_);
        return true;
    case topiccmd::wordWrap:
        if (!programBusy())
            toggleWordWrap();
        return true;
    case topiccmd::autoIndent:
        if (!programBusy())
            toggleAutoIndent();
        return true;
    case topiccmd::locateInFolder:
    case topiccmd::goToFolder:
        pushJumpPlace();
        // Both commands bring the folder window forward; only this one first passes the topic to
        // the folder.
        if (id == topiccmd::locateInFolder)
            folder_.topicCommand(topic_, id);
        if (frameServices().activateChild)
            frameServices().activateChild(&folder_);
        return true;
    case topiccmd::discardChanges:
        // Reads the last stored text again without asking. The edits since then are gone, and the
        // caret goes to the start.
        if (!programBusy())
            readText();
        return true;
    // These act on the whole folder and not on this topic, so the folder window carries them out.
    case foldercmd::save:
    case foldercmd::saveAs:
    case foldercmd::close:
    case foldercmd::folderOptions:
    case foldercmd::distributable:
    case foldercmd::goBackOnJumpChain:
        folder_.runCommand(id);
        return true;
    default:
        return PVMDIEditChild::handleCommand(id);
    }
}

void TTopicEditWindow::applyWrapMode() {
    // Wrapped lines end at the window's edge, so the horizontal scroll bar is needed only without
    // wrapping.
    editor()->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor()->setHorizontalScrollBarPolicy(wordWrap_ ? Qt::ScrollBarAlwaysOff
                                                     : Qt::ScrollBarAsNeeded);
}

void TTopicEditWindow::setWordWrap(bool on) {
    if (on == wordWrap_)
        return;
    // The control keeps its text, selection and modified flag; only the wrapping and the
    // horizontal scroll bar change.
    const int start = editor()->selectionStart();
    const int end = editor()->selectionEnd();
    wordWrap_ = on;
    applyWrapMode();
    editor()->setSelection(start, end);
    // The record changes without the folder being marked as changed; toggleWordWrap does that for
    // a user's choice.
    if (topic_)
        topic_->info->record.wordWrap = on ? 1 : 0;
}

// The user's choice reaches further than this topic: it also becomes the default for new topics in
// this folder and for folders made later.
void TTopicEditWindow::toggleWordWrap() {
    setWordWrap(!wordWrap_);
    TFolderDocument& document = folder_.document();
    document.header().newTopicWordWrap = wordWrap_ ? 1 : 0;
    changeNewFolderDefaults([on = wordWrap_](TFolderHeader& h) { h.newTopicWordWrap = on; });
    document.setModified();
    editor()->setFocus();
}

// Spreads the choice in the same three steps as word wrap. It needs a topic, which handleCommand
// has checked.
void TTopicEditWindow::toggleAutoIndent() {
    autoIndent_ = !autoIndent_;
    editor()->setAutoIndent(autoIndent_);
    topic_->info->record.autoIndent = autoIndent_ ? 1 : 0;
    TFolderDocument& document = folder_.document();
    document.header().newTopicAutoIndent = autoIndent_ ? 1 : 0;
    changeNewFolderDefaults([on = autoIndent_](TFolderHeader& h) { h.newTopicAutoIndent = on; });
    document.setModified();
}

// ---- The folder-wide search ----

void TTopicEditWindow::searchStarted() {
    announceNewSearch(*this);
}

bool TTopicEditWindow::folderSearchRunning() const {
    return folder_.searchHandedOver();
}

void TTopicEditWindow::noFurtherMatch() {
    // Outside a folder-wide search, reaching the end of the text is a matter for the base class
    // alone.
    if (!folderSearchRunning()) {
        PVMDIEditChild::noFurtherMatch();
        return;
    }
    // Posted: the folder goes on with the next topic once this search has returned.
    if (frameServices().activateChild)
        frameServices().activateChild(&folder_);
    postPrivateMessage(&folder_, continueSearchMessage);
}

// ---- Messages and drops ----

bool TTopicEditWindow::event(QEvent* event) {
    if (event->type() == PrivateMessageEvent::eventType()) {
        auto* message = static_cast<PrivateMessageEvent*>(event);
        // A posted message takes the same path as one sent directly, but its result is dropped
        // because nobody is waiting for it.
        sendMessage(message->message(), message->wParam(), message->lParam());
        return true;
    }
    return PVMDIEditChild::event(event);
}

qintptr TTopicEditWindow::sendMessage(int message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case saveMessage:
        // 0 means that the text is stored or had no changes, 1 that it is still unsaved.
        return saveTopic() ? 0 : 1;
    case caretAndActivateMessage:
        // The same position for start and end gives a bare caret without a selection.
        editor()->setSelection(int(wParam), int(wParam));
        if (frameServices().activateChild)
            frameServices().activateChild(this);
        else
            activateInFrame();
        return 0;
    case topicsDroppedMessage:
        insertDroppedTopics(wParam, lParam);
        return 0;
    default:
        return PVMDIEditChild::sendMessage(message, wParam, lParam);
    }
}

// Turns topics dragged from a folder's list into jump statements at the drop. The address in
// lParam serves only to find the folder window that owns the list; with no owner the drop is
// ignored.
void TTopicEditWindow::insertDroppedTopics(quintptr, qintptr lParam) {
    if (programBusy() || !topic_)
        return;
    TFolderWindow* source = TFolderWindow::ownerOfList(reinterpret_cast<const void*>(lParam));
    if (!source)
        return;
    const bool otherFolder = source != &folder_;
    // A jump into another folder names that folder's file, which an untitled folder does not have
    // yet. Within the same folder the topic's name is enough, so the test is skipped.
    if (otherFolder && source->document().untitled()) {
        infoBox(insertJumpTitle, "%s", loadText(textInsertJumpTitle));
        return;
    }
    TTopicListBox& list = source->topicList();
    std::vector<int> selected;
    try {
        selected = list.selectedItems();
    } catch (const std::bad_alloc&) {
        errorBox("%s", loadText(textMemoryShortage));
        return;
    }
    if (selected.empty())
        return;
    beginWaitCursor();
    const std::string folderFile = utf8ToAnsi(displayPath(source->document().fileName()));
    std::vector<std::string> statements;
    std::string refused;
    for (int index : selected) {
        std::string name;
        list.GetItemText(index, name);
        if (!statementCanHold(name)) {
            // Only the first refused name is kept, and the rest of the loop goes on. If B of A, B
            // and C cannot be held, the statements for A and C are inserted and B is reported once
            // after the loop.
            refused = refused.empty() ? name : refused;
            continue;
        }
        statements.push_back(otherFolder ? MakeFolderJumpStatement(folderFile, name)
                                         : MakeJumpStatement(name));
    }
    endWaitCursor();
    if (!refused.empty())
        refuseStatementFor(refused);
    if (statements.empty())
        return;
    editor()->InsertText(QString::fromStdString(ansiToUtf8(joinDroppedStatements(statements))),
                         true);
    activateInFrame();
}

// Returns true on every path, including a refused drop, so the caller is told that the files have
// been dealt with.
bool TTopicEditWindow::filesDropped(const QList<QUrl>& files) {
    if (programBusy() || !folder_.allowsChanges() || !topic_)
        return true;
    // Switched off until the end, so that a second drop cannot start while this one is being
    // worked through.
    editor()->setAcceptDrops(false);
    // Six files or more run as a long operation that can be stopped; five or fewer run without
    // one.
    const bool ownOperation = files.size() > 5;
    if (ownOperation)
        beginLongOperation(loadText(textDroppingLinks));
    std::vector<std::string> statements;
    for (const QUrl& url : files) {
        // Stopping ends only the collecting. The statements made so far are still inserted below.
        if (ownOperation && pollLongOperation())
            break;
        // Links that are not local files are passed over without a message.
        if (!url.isLocalFile())
            continue;
        const std::string path = utf8ToAnsi(displayPath(url.toLocalFile().toStdString()));
        // Unlike dropped topics, each path that cannot be held is reported by itself as it comes
        // up.
        if (statementCanHold(path))
            statements.push_back(MakeFileJumpStatement(path));
        else
            refuseStatementFor(path);
    }
    if (!statements.empty())
        editor()->InsertText(QString::fromStdString(ansiToUtf8(joinDroppedStatements(statements))),
                             true);
    if (ownOperation)
        endLongOperation();
    editor()->setAcceptDrops(true);
    return true;
}

} // namespace tarn
