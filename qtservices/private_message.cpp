/*
 * Carries a message number and two parameters to a QObject as a posted Qt event of one shared
 * type.
 */
#include "qtservices/private_message.h"

#include <QCoreApplication>

namespace tarn {

PrivateMessageEvent::PrivateMessageEvent(int message, quintptr wParam, qintptr lParam)
    : QEvent(eventType()), message_(message), wParam_(wParam), lParam_(lParam) {}

QEvent::Type PrivateMessageEvent::eventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void postPrivateMessage(QObject* receiver, int message, quintptr wParam, qintptr lParam) {
    // postEvent takes ownership, so the event must be heap-allocated.
    QCoreApplication::postEvent(receiver, new PrivateMessageEvent(message, wParam, lParam));
}

} // namespace tarn
