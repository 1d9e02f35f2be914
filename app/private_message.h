#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// The program's private window messages: a posted event carrying the message number
// (WM_USER = 1024 plus an offset) and its two parameters. Each window has one dispatcher
// for them.
namespace tarn {

inline constexpr int userMessageBase = 1024;
// A window's deferred start-up: the frame's continuation after its first paint.
inline constexpr int deferredStartupMessage = userMessageBase + 56;

class PrivateMessageEvent : public QEvent {
public:
    PrivateMessageEvent(int message, quintptr wParam = 0, qintptr lParam = 0);

    // The event type of every private message.
    static QEvent::Type eventType();

    int message() const { return message_; }
    quintptr wParam() const { return wParam_; }
    qintptr lParam() const { return lParam_; }

private:
    int message_;
    quintptr wParam_;
    qintptr lParam_;
};

// Posts the message to receiver; it is handled once control returns to the event loop.
void postPrivateMessage(QObject* receiver, int message, quintptr wParam = 0, qintptr lParam = 0);

} // namespace tarn
