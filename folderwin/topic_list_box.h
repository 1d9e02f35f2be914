#pragma once

#include "folderwin/bitmap_list_box.h"
#include "folderwin/logic/topic_drag_rules.h"
#include "folderwin/topic_list_owner.h"

#include <QPoint>
#include <QStringList>
#include <QTimer>

// The topic list of a folder window: the note pictures (closed, open, sized, link), the
// keyboard rules, the right button, the "Select Topic Beginning with..." dialog, and
// dragging topics, which reorders them inside the list (user order) or drops them on
// other folder windows, topic lists and editors.
class QDragMoveEvent;
class QMimeData;

namespace tarn {

// The local files of a drop from a file manager (its text/uri-list), as paths.
QStringList droppedLocalFiles(const QMimeData* data);

// Accepts a drag entering or moving over a window while accepting and the drag carries
// local files; ignores it otherwise. (QDragEnterEvent is a QDragMoveEvent.)
void acceptFileDrag(QDragMoveEvent* event, bool accepting = true);

class TTopicListBox : public TBitmapListBox {
    Q_OBJECT
public:
    // topics and owner must outlive the list.
    TTopicListBox(TTopicDictionary& topics, TTopicListOwner& owner, QWidget* parent = nullptr);
    ~TTopicListBox() override;

    // Command 150: the dialog selects the first topic beginning with what is typed; OK
    // with a text and a selection opens it (listDoubleClicked). False for an empty list
    // or when the dialog was cancelled.
    bool SelectTopicBeginningWith();

    // The drag state: the button went down with something selected; the pointer moved
    // far enough for a drag; the list scrolls by itself.
    bool buttonIsDown() const { return buttonDown_; }
    bool isDragging() const { return dragging_; }
    AutoScroll autoScrollState() const { return autoScroll_; }

protected:
    QPixmap GetItemBitmap(int index) const override;
    void topicCountChanged() override;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Target {
        DragTarget kind = DragTarget::outside;
        QWidget* receiver = nullptr;
    };
    Target targetAt(const QPoint& globalPos) const;
    void startDrag();
    void trackDrag(const QPoint& globalPos, Qt::KeyboardModifiers modifiers);
    void updateDragFeedback(const QPoint& globalPos, Qt::KeyboardModifiers modifiers);
    void endDrag();
    void drop(const QPoint& globalPos, Qt::KeyboardModifiers modifiers);
    void reorderOnto(int target);
    void setAutoScroll(AutoScroll state);
    void autoScrollStep();

    TTopicListOwner& owner_;
    bool buttonDown_ = false;
    bool dragging_ = false;
    bool multiDrag_ = false;
    bool pressWithheld_ = false;
    bool cursorOverridden_ = false;
    QPoint dragStart_;
    AutoScroll autoScroll_ = AutoScroll::off;
    QTimer autoScrollTimer_;
};

} // namespace tarn
