#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// The program's private window messages: a posted event carrying the message number
// (WM_USER = 1024 plus an offset) and its two parameters. Each window has one dispatcher
// for them.
namespace tarn {

inline constexpr int userMessageBase = 1024;
// Topics dropped on a window (wParam/lParam describe the drop).
inline constexpr int topicsDroppedMessage = userMessageBase + 50;
// Put the caret at wParam and activate a topic editor.
inline constexpr int caretAndActivateMessage = userMessageBase + 53;
// Refresh the folder window's topic count.
inline constexpr int refreshTopicCountMessage = userMessageBase + 54;
// Continue a folder-wide search with the next topic.
inline constexpr int continueSearchMessage = userMessageBase + 55;
// A window's deferred start-up: the frame's continuation after its first paint, a
// folder window's opening of its document.
inline constexpr int deferredStartupMessage = userMessageBase + 56;
// Save, sent by Save All.
inline constexpr int saveMessage = userMessageBase + 57;
// Clear the flag that a folder-wide search was handed to an editor.
inline constexpr int clearSearchHandedOverMessage = userMessageBase + 59;
// Set the folder window's caption again.
inline constexpr int setCaptionMessage = userMessageBase + 60;
// Run a text window's pending search.
inline constexpr int pendingSearchMessage = userMessageBase + 61;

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
