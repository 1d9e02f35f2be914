// The mouse in the topic list: selection on the press alone, keeping a multiple
// selection for dragging, and the drag itself (auto-scroll, cursors, the drop).
#include "folderwin/topic_list_box.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/ui_hooks.h"
#include "folderwin/topic_list_pictures.h"
#include "qtservices/private_message.h"

#include <QApplication>
#include <QMouseEvent>

namespace tarn {
namespace {

constexpr std::uint16_t reorderQuestionText = 195;
constexpr std::uint16_t moveTopicsTitleText = 196;
constexpr std::uint16_t sortedListText = 282;
constexpr std::uint16_t copyHereStatusText = 283;
// The topic-drop message's wParam while Shift is held (the key state's high bit).
constexpr quintptr shiftHeldState = 0x8000;

// The hook may be unset, in which case nothing is shown. A null text counts as empty, which clears
// the status line.
void showStatus(const char* text) {
    if (uiHooks().showStatusText)
        uiHooks().showStatusText(text ? text : "");
}

QCursor cursorOf(DragCursor kind) {
    const char* name = dragCursorName(kind);
    return name ? TopicListPictures::cursor(name) : QCursor(Qt::ArrowCursor);
}

} // namespace

void TTopicListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (!programBusy())
            owner_.rightButtonPressed(event->position().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        TBitmapListBox::mousePressEvent(event);
        return;
    }
    owner_.clearActivationMarker();
    // Counted before the base class changes the selection: a press into a list with nothing
    // selected only selects, and a drag needs a further press.
    const int selectedBefore = selectedCount();
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // With three topics selected, a press on one of them is kept from the base class, which could
    // otherwise reduce the selection. All three can then be dragged, and a plain click leaves them
    // selected.
    pressWithheld_ = selectedBefore >= 2 && pressed.isValid() && isItemSelected(pressed.row());
    if (!pressWithheld_) {
        // Selection happens on the press alone: the list's own drag-selection is off.
        TBitmapListBox::mousePressEvent(event);
        // The made-up release follows at once and reports no button as held, so the base class
        // ends its press before any move arrives. The real release is therefore not passed on
        // later.
        QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->globalPosition(),
                            Qt::LeftButton, Qt::NoButton, event->modifiers());
        TBitmapListBox::mouseReleaseEvent(&release);
    }
    event->accept();
    if (selectedBefore == 0 || dragging_)
        return;
    // Only arms the drag: dragging_ stays false until mouseMoveEvent finds the pointer far enough
    // from this point.
    dragStart_ = event->position().toPoint();
    setAutoScroll(AutoScroll::off);
    buttonDown_ = true;
}

void TTopicListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!buttonDown_) {
        owner_.clearToolbarHint();
        // No drag-selection while the left button is held.
        if (!(event->buttons() & Qt::LeftButton))
            TBitmapListBox::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - dragStart_;
    // The move that passes the threshold only starts the drag; scrolling and target feedback begin
    // with the next move.
    if (!dragging_) {
        if (dragThresholdPassed(moved.x(), moved.y()))
            startDrag();
        return;
    }
    trackDrag(event->globalPosition().toPoint(), event->modifiers());
}

void TTopicListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TBitmapListBox::mouseReleaseEvent(event);
        return;
    }
    // The press has had its release already (or was withheld).
    event->accept();
    pressWithheld_ = false;
    if (!buttonDown_)
        return;
    // Saved because endDrag() clears dragging_. The drag is ended before the drop so that the
    // cursor is restored and scrolling has stopped by the time drop() may show a message box.
    const bool dropped = dragging_;
    endDrag();
    if (dropped)
        drop(event->globalPosition().toPoint(), event->modifiers());
}

void TTopicListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double click: a press as any other, then the double click.
    mousePressEvent(event);
    // A double click on empty space still counts as a press but opens nothing.
    if (indexAt(event->position().toPoint()).isValid())
        owner_.listDoubleClicked();
}

void TTopicListBox::startDrag() {
    multiDrag_ = selectedCount() >= 2;
    // Pushes one cursor on the application's stack. Feedback during the drag replaces that entry
    // rather than pushing more, so a single restore in endDrag() is enough.
    QGuiApplication::setOverrideCursor(
        cursorOf(multiDrag_ ? DragCursor::multiNote : DragCursor::note));
    cursorOverridden_ = true;
    dragging_ = true;
}

// Works in global coordinates, because the pointer may be outside the list and even outside the
// folder window. While the list scrolls, the cursor and status text are left as they were.
void TTopicListBox::trackDrag(const QPoint& globalPos, Qt::KeyboardModifiers modifiers) {
    QWidget* window = owner_.folderWindow();
    DragZones zones;
    zones.pointerY = globalPos.y();
    if (window) {
        const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
        zones.insideFolderWindow = windowRect.contains(globalPos);
        zones.windowTop = windowRect.top();
        // The bottom is top plus height, one more than QRect::bottom() gives: a window at 100 with
        // height 300 ends at 400, not 399.
        zones.windowBottom = windowRect.top() + windowRect.height();
    }
    const QRect listRect(mapToGlobal(QPoint(0, 0)), size());
    zones.listTop = listRect.top();
    zones.listBottom = listRect.top() + listRect.height();
    const AutoScroll scroll = autoScrollFor(zones, entries().userOrder());
    setAutoScroll(scroll);
    if (scroll == AutoScroll::off)
        updateDragFeedback(globalPos, modifiers);
}

// The order of the tests matters. This list comes first, since the search for a topic list further
// down would otherwise take it for another folder's; the owner is asked last, about widgets that
// none of the earlier tests claimed.
TTopicListBox::Target TTopicListBox::targetAt(const QPoint& globalPos) const {
    Target target;
    QWidget* widget = QApplication::widgetAt(globalPos);
    if (!widget)
        return target;
    if (widget == this || isAncestorOf(widget)) {
        target.kind = DragTarget::thisList;
        return target;
    }
    // widgetAt() gives the innermost widget, such as a list's viewport, so the list itself is
    // looked for among the parents.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* list = qobject_cast<TTopicListBox*>(w)) {
            target.kind = DragTarget::otherFolder;
            target.receiver = list;
            return target;
        }
    QWidget* window = owner_.folderWindow();
    if (window && (widget == window || window->isAncestorOf(widget))) {
        target.kind = DragTarget::ownFolderWindow;
        return target;
    }
    const TopicDropTarget found = owner_.dropTargetFor(widget);
    target.receiver = found.receiver;
    switch (found.kind) {
    case TopicDropTarget::outside:
        target.kind = DragTarget::outside;
        break;
    case TopicDropTarget::folderWindow:
        target.kind = DragTarget::otherFolder;
        break;
    case TopicDropTarget::editor:
        target.kind = DragTarget::editor;
        break;
    case TopicDropTarget::programWindow:
        target.kind = DragTarget::programWindow;
        break;
    }
    return target;
}

void TTopicListBox::updateDragFeedback(const QPoint& globalPos, Qt::KeyboardModifiers modifiers) {
    // changeOverrideCursor() below needs the cursor that startDrag() pushed, so there is nothing
    // to update outside a drag.
    if (!dragging_)
        return;
    const DragFeedback feedback =
        dragFeedback(targetAt(globalPos).kind, modifiers & Qt::ControlModifier,
                     modifiers & Qt::ShiftModifier, multiDrag_);
    // The empty text removes a copy message left from an earlier pointer position or modifier.
    showStatus(feedback.copyStatus ? loadText(copyHereStatusText) : "");
    QGuiApplication::changeOverrideCursor(cursorOf(feedback.cursor));
}

// Also ends a click that never became a drag; then only the armed button and the scrolling are
// reset.
void TTopicListBox::endDrag() {
    if (dragging_) {
        dragging_ = false;
        showStatus("");
        if (cursorOverridden_) {
            QGuiApplication::restoreOverrideCursor();
            cursorOverridden_ = false;
        }
    }
    buttonDown_ = false;
    setAutoScroll(AutoScroll::off);
}

void TTopicListBox::drop(const QPoint& globalPos, Qt::KeyboardModifiers modifiers) {
    // The target is looked up again at the release point, with the modifiers of that moment,
    // instead of relying on the last feedback.
    const Target target = targetAt(globalPos);
    switch (dropActionFor(target.kind, entries().userOrder(), selectedCount() > 0)) {
    // The message is posted, so it is handled after this function has returned. It carries the
    // address of this list, not a copy of the selected names.
    case DropAction::sendToTarget:
        if (target.receiver)
            postPrivateMessage(target.receiver, topicsDroppedMessage,
                               modifiers & Qt::ShiftModifier ? shiftHeldState : 0,
                               reinterpret_cast<qintptr>(this));
        break;
    case DropAction::reorder: {
        // A release below the last item gives an invalid index, and the order then stays as it is.
        const QModelIndex onto = indexAt(viewport()->mapFromGlobal(globalPos));
        if (onto.isValid() && onto.row() >= GetTopIndex() && onto.row() <= GetLastVisible())
            reorderOnto(onto.row());
        break;
    }
    case DropAction::refuseSorted:
        infoBox(applicationName, "%s", loadText(sortedListText));
        break;
    case DropAction::nothing:
        break;
    }
}

void TTopicListBox::reorderOnto(int target) {
    // A topic inside the dragged selection cannot serve as its destination, so this ends without a
    // question.
    if (isItemSelected(target))
        return;
    if (!generalOptions().noReorderConfirmation) {
        std::string name;
        GetItemText(target, name);
        if (askYesNoCancel(loadText(moveTopicsTitleText), "%s",
                           formatText(reorderQuestionText, selectedCount(),
                                      ansiToUtf8(name).c_str())) != answerYes)
            return;
    }
    // Begun only after the question is answered, so the message box appears with the normal
    // cursor. With updates off, the list is not repainted in the middle of the move.
    beginWaitCursor();
    setUpdatesEnabled(false);
    const bool moved = MoveSelectionTo(target);
    setUpdatesEnabled(true);
    endWaitCursor();
    // The owner treats this call as a change to the folder, so a move without effect is not
    // reported.
    if (moved)
        owner_.topicsReordered();
}

// Called for each mouse move of a drag. A running timer is not started again, because that would
// put off its next tick and a steadily moving pointer could keep the list from scrolling.
void TTopicListBox::setAutoScroll(AutoScroll state) {
    autoScroll_ = state;
    if (state == AutoScroll::off)
        autoScrollTimer_.stop();
    else if (!autoScrollTimer_.isActive())
        autoScrollTimer_.start();
}

// Stops by itself at both ends: with 30 items and row 29 on top, scrolling down gives min(30, 29)
// and stays at 29.
void TTopicListBox::autoScrollStep() {
    const int top = GetTopIndex();
    if (autoScroll_ == AutoScroll::up && top > 0)
        setTopIndex(top - 1);
    else if (autoScroll_ == AutoScroll::down && top >= 0)
        setTopIndex(std::min(top + 1, itemCount() - 1));
}

} // namespace tarn
