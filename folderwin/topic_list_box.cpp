/*
 * Turns keys, file drops, posted messages and the prefix dialog into calls on the list's owner,
 * and keeps the drag cursor in step with Shift and Ctrl. A key is first reduced to a ListKey;
 * listKeyAction then decides from a snapshot of the list's state whether it is dealt with here or
 * goes on to the base class. Opening topics is left to owner_.listDoubleClicked(), whichever route
 * led there. The key handlers test the same dragging_ member that the mouse handlers set, so both
 * act on one drag.
 */
#include "folderwin/topic_list_box.h"

#include "core/busy_state.h"
#include "folderwin/logic/topic_list_drawing.h"
#include "folderwin/logic/topic_list_keys.h"
#include "folderwin/select_topic_dialog.h"
#include "folderwin/topic_list_pictures.h"
#include "qtservices/private_message.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace tarn {
namespace {

// The timer moves the list one row per tick, so a drag scrolls by about 20 rows a second.
constexpr int autoScrollInterval = 50; // milliseconds between two scroll steps

// Return and keypad Enter count as one key, and so do Shift and Ctrl, so the rules in
// listKeyAction need not tell them apart.
ListKey listKeyOf(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ListKey::enter;
    case Qt::Key_Escape:
        return ListKey::escape;
    case Qt::Key_Space:
        return ListKey::space;
    case Qt::Key_Up:
        return ListKey::up;
    case Qt::Key_Down:
        return ListKey::down;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        return ListKey::shiftOrCtrl;
    default:
        return ListKey::other;
    }
}

// The modifiers after the key event: a press or release of Shift or Ctrl itself is
// not always in the event's own modifiers yet.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool pressed = event.type() == QEvent::KeyPress;
    const Qt::KeyboardModifier changed = event.key() == Qt::Key_Shift     ? Qt::ShiftModifier
                                         : event.key() == Qt::Key_Control ? Qt::ControlModifier
                                                                          : Qt::NoModifier;
    // Pressing Shift adds its flag even if the event does not carry it yet, and releasing it takes
    // the flag out. For other keys changed is NoModifier, which leaves the set as it was.
    modifiers.setFlag(changed, pressed);
    return modifiers;
}

} // namespace

// Null data and data without local files both give an empty list, which callers take as nothing to
// drop. In a mixed drop the remote URLs are left out and the local paths kept.
QStringList droppedLocalFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

// Applies the same test as dropEvent, so a drag shown as acceptable also yields at least one path
// when dropped.
void acceptFileDrag(QDragMoveEvent* event, bool accepting) {
    if (accepting && !droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

TTopicListBox::TTopicListBox(TTopicDictionary& topics, TTopicListOwner& owner, QWidget* parent)
    : TBitmapListBox(topics, parent), owner_(owner) {
    // Paired with release() in the destructor; the item pictures and drag cursors are taken from
    // TopicListPictures in between.
    TopicListPictures::acquire();
    setAcceptDrops(true);
    autoScrollTimer_.setInterval(autoScrollInterval);
    connect(&autoScrollTimer_, &QTimer::timeout, this, &TTopicListBox::autoScrollStep);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { owner_.selectionChanged(); });
}

TTopicListBox::~TTopicListBox() {
    // Override cursors belong to the whole application: a list destroyed in mid-drag would
    // otherwise leave its drag cursor showing everywhere.
    if (cursorOverridden_)
        QGuiApplication::restoreOverrideCursor();
    TopicListPictures::release();
}

QPixmap TTopicListBox::GetItemBitmap(int index) const {
    const VTopic* topic = topicAt(index);
    if (!topic)
        return QPixmap();
    // A link topic is shown as neither open nor sized, and the owner is not asked about it.
    const bool link = isLinkTopicName(topic->name());
    const NotePicture picture =
        notePictureFor(link, !link && owner_.topicOpen(*topic), !link && owner_.topicSized(*topic));
    return TopicListPictures::picture(notePictureName(picture));
}

void TTopicListBox::topicCountChanged() {
    owner_.refreshTopicCount();
}

bool TTopicListBox::event(QEvent* event) {
    if (event->type() == PrivateMessageEvent::eventType()) {
        // Topics dropped here from another list go on to the folder window unchanged.
        auto* message = static_cast<PrivateMessageEvent*>(event);
        if (message->message() == topicsDroppedMessage && owner_.folderWindow()) {
            // lParam is passed on as it came, so the folder window still learns which list the
            // topics come from. Without a folder window the message goes to the base class.
            postPrivateMessage(owner_.folderWindow(), message->message(), message->wParam(),
                               message->lParam());
            return true;
        }
    }
    return TBitmapListBox::event(event);
}

void TTopicListBox::keyPressEvent(QKeyEvent* event) {
    ListKeyState state;
    state.busy = programBusy();
    state.longOperation = longOperationRunning;
    state.dragging = dragging_;
    state.shift = event->modifiers() & Qt::ShiftModifier;
    state.selectedCount = selectedCount();
    state.firstSelected = firstSelected();
    state.count = itemCount();
    switch (listKeyAction(listKeyOf(event->key()), state)) {
    case ListKeyAction::openSelection:
        owner_.listDoubleClicked();
        event->accept();
        return;
    // The key is not used up here: the flag is set for whatever operation is running, and the base
    // class still gets the key.
    case ListKeyAction::cancelThenDefault:
        cancelRequested = true;
        break;
    case ListKeyAction::ignore:
        event->accept();
        return;
    // The pointer has not moved, but the modifier may change what a drop would do, so the feedback
    // is worked out again at the current pointer position.
    case ListKeyAction::updateDragCursor:
        updateDragFeedback(QCursor::pos(), modifiersAfter(*event));
        event->accept();
        return;
    case ListKeyAction::deselectAllThenDefault:
        deselectAll();
        break;
    case ListKeyAction::defaultProcessing:
        break;
    }
    // Kept for comparison, so that a key which leaves the current item alone does not scroll the
    // list.
    const QModelIndex before = currentIndex();
    TBitmapListBox::keyPressEvent(event);
    // The list does not scroll by itself (dragging scrolls it its own way), so the item
    // that a key made current is brought into view here.
    if (currentIndex() != before && currentIndex().isValid())
        scrollTo(currentIndex());
}

void TTopicListBox::keyReleaseEvent(QKeyEvent* event) {
    if (dragging_ && listKeyOf(event->key()) == ListKey::shiftOrCtrl) {
        updateDragFeedback(QCursor::pos(), modifiersAfter(*event));
        event->accept();
        return;
    }
    TBitmapListBox::keyReleaseEvent(event);
}

// In a viewport 200 wide and 400 high, the keyboard's menu key gives the owner the point (100,
// 100).
void TTopicListBox::contextMenuEvent(QContextMenuEvent* event) {
    // The right button press has shown the popup already; the keyboard's menu key shows
    // it at the middle of the list's upper quarter.
    if (event->reason() == QContextMenuEvent::Keyboard && !programBusy())
        owner_.rightButtonPressed(QPoint(viewport()->width() / 2, viewport()->height() / 4));
    event->accept();
}

void TTopicListBox::dragEnterEvent(QDragEnterEvent* event) {
    acceptFileDrag(event);
}

void TTopicListBox::dragMoveEvent(QDragMoveEvent* event) {
    acceptFileDrag(event);
}

void TTopicListBox::dropEvent(QDropEvent* event) {
    // Topics dragged from another topic list do not come this way; they arrive as a private
    // message in event().
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    owner_.filesDropped(paths);
}

bool TTopicListBox::SelectTopicBeginningWith() {
    if (itemCount() == 0)
        return false;
    // The real dialog reports every change; a scripted one only its last text.
    std::string shown;
    // Remembers the last text acted on, so that the code after the dialog selects again only for a
    // text that was not reported. Since shown starts empty, an empty answer without any report
    // leaves the selection alone.
    auto select = [this, &shown](const std::string& text) {
        shown = text;
        selectAtTop(FindPrefix(text));
    };
    const SearchTopicAnswer answer =
        runSearchTopicDialog(select, [this] { owner_.showHelp(searchTopicHelpContext); });
    if (answer.text != shown)
        select(answer.text);
    // Cancelling opens nothing, but it does not bring back the earlier selection either.
    if (answer.ok && !answer.text.empty() && selectedCount() > 0)
        owner_.listDoubleClicked();
    owner_.selectionChanged();
    return answer.ok;
}

} // namespace tarn
