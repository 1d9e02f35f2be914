#include "app/orderly_quit.h"

#include "app/organizer_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace tarn {

OrderlyQuit::OrderlyQuit(TOrganizerFrame* frame, QObject* parent) : QObject(parent), frame(frame) {}

void OrderlyQuit::requestQuit() {
    if (frame && !frame->orderlyCloseCompleted())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

bool OrderlyQuit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && frame &&
        !frame->orderlyCloseCompleted()) {
        event->ignore();
        requestQuit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarn
