#include "qtservices/qt_ui_hooks.h"

#include "core/busy_state.h"
#include "core/ui_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace tarn {
namespace {

// Whether the wait cursor was put on; it is always taken off again, even when the mouse
// has left the frame meanwhile, so that the hourglass never stays behind.
struct WaitCursorState {
    bool shown = false;
    void show() {
        if (!shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        shown = true;
    }
    void hide() {
        if (shown)
            QApplication::restoreOverrideCursor();
        shown = false;
    }
};

// After start-up the frame answers the pointer coming in with the hourglass while the
// wait cursor is on, and the pointer leaving with the cursor of what it is over.
class FrameCursorWatch : public QObject {
public:
    FrameCursorWatch(QWidget* frame, std::shared_ptr<WaitCursorState> state,
                     std::function<bool()> startupComplete)
        : QObject(frame), state_(std::move(state)), startupComplete_(std::move(startupComplete)) {
        frame->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter && waitCursorShown && startupComplete_())
            state_->show();
        else if (event->type() == QEvent::Leave && startupComplete_())
            state_->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<WaitCursorState> state_;
    std::function<bool()> startupComplete_;
};

} // namespace

void installQtUiHooks(QWidget* frame, std::function<bool()> startupComplete) {
    QPointer<QWidget> owner(frame);
    auto waitCursor = std::make_shared<WaitCursorState>();
    if (frame && startupComplete)
        new FrameCursorWatch(frame, waitCursor, std::move(startupComplete));
    UiHooks& hooks = uiHooks();
    hooks.pumpAllEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    hooks.pumpPaintEvents = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    };
    hooks.setWaitCursor = [owner, waitCursor](bool wait) {
        if (!wait)
            waitCursor->hide();
        else if (owner && owner->frameGeometry().contains(QCursor::pos()))
            waitCursor->show();
    };
    hooks.enableFrame = [owner](bool enable) {
        if (owner)
            owner->setEnabled(enable);
    };
    hooks.destroyProgressDialog = [](QObject* dialog) {
        if (auto* widget = qobject_cast<QWidget*>(dialog))
            widget->hide();
        dialog->deleteLater();
    };
}

} // namespace tarn
