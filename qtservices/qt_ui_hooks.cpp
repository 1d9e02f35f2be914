#include "qtservices/qt_ui_hooks.h"

#include "core/ui_hooks.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace tarn {

void installQtUiHooks(QWidget* frame) {
    QPointer<QWidget> owner(frame);
    // Whether the wait cursor was put on; it is always taken off again, even when the
    // mouse has left the frame meanwhile, so that the hourglass never stays behind.
    auto waitShown = std::make_shared<bool>(false);
    UiHooks& hooks = uiHooks();
    hooks.pumpAllEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    hooks.pumpPaintEvents = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    };
    hooks.setWaitCursor = [owner, waitShown](bool wait) {
        if (wait && !*waitShown && owner && owner->frameGeometry().contains(QCursor::pos())) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            *waitShown = true;
        } else if (!wait && *waitShown) {
            QApplication::restoreOverrideCursor();
            *waitShown = false;
        }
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
