/*
 * Places a top-level window so that its outer edges match a given rectangle. A helper object,
 * created for each call and owned by the window, applies the rectangle at once and then watches
 * the window's show, move and resize events. Each such event either applies the rectangle again
 * with the margins known by then or ends the helper's work. The size it applied last is its only
 * means of telling its own changes from those of others.
 */
#include "app/frame_placement.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tarn {
namespace {

// Keeps the window rectangle until the window's decoration is known and applied.
class WindowRectangleKeeper : public QObject {
public:
    WindowRectangleKeeper(QWidget* window, const FrameRectangle& rectangle)
        : QObject(window), window_(window), rectangle_(rectangle) {
        apply();
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == window_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            // A size other than the one last applied came from elsewhere. The active state is
            // masked out, since merely gaining the focus must not count as a change of state.
            if (window_->size() != applied_ || (window_->windowState() & ~Qt::WindowActive))
                finish(); // resized or maximized by someone else: leave it alone
            else
                apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        const QWindow* handle = window_->windowHandle();
        const QMargins margins = handle ? handle->frameMargins() : QMargins();
        // The margins come off the outer size: 640 x 480 with 8 left, 8 right, 30 above and 8
        // below leaves 624 x 442. At least 1 x 1 remains for a tiny rectangle.
        applied_ = QSize(std::max(1, rectangle_.width - margins.left() - margins.right()),
                         std::max(1, rectangle_.height - margins.top() - margins.bottom()));
        // A top-level window's position is that of its window rectangle.
        window_->move(rectangle_.x, rectangle_.y);
        // The resize event sent by this call comes back to eventFilter, which finds the size equal
        // to applied_ because that was set first.
        if (window_->size() != applied_)
            window_->resize(applied_);
        // Null margins mean that no decoration is known yet, so the helper stays and waits for a
        // later event.
        if (!margins.isNull())
            finish();
    }

    void finish() {
        window_->removeEventFilter(this);
        // finish() can run inside this object's own eventFilter, where deleting it directly would
        // pull it from under the running call.
        deleteLater();
    }

    QWidget* window_;
    FrameRectangle rectangle_;
    QSize applied_;
};

} // namespace

void placeWindowRectangle(QWidget* window, const FrameRectangle& rectangle) {
    if (window)
        new WindowRectangleKeeper(window, rectangle);
}

} // namespace tarn
