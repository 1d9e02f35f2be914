/*
 * Holds a quit request back until the frame can close with no dialog in the way. requestQuit
 * starts a chain of timer calls in which closeWhenNoDialogIsOpen repeats itself every 100 ms, and
 * waiting keeps further requests from starting a second chain.
 */
#include "app/orderly_quit.h"

#include "app/organizer_frame.h"

#include "core/busy_state.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace tarn {

OrderlyQuit::OrderlyQuit(TOrganizerFrame* frame, QObject* parent) : QObject(parent), frame(frame) {}

namespace {

// How often a waiting quit request looks again whether the dialog has ended.
constexpr int dialogPollMs = 100;

bool dialogOrBusyStateOpen() {
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() || programBusy();
}

} // namespace

void OrderlyQuit::requestQuit() {
    if (!frame || frame->orderlyCloseCompleted() || waiting)
        return;
    waiting = true;
    QTimer::singleShot(0, this, &OrderlyQuit::closeWhenNoDialogIsOpen);
}

void OrderlyQuit::closeWhenNoDialogIsOpen() {
    if (!frame || frame->orderlyCloseCompleted()) {
        waiting = false;
        return;
    }
    if (dialogOrBusyStateOpen()) {
        QTimer::singleShot(dialogPollMs, this, &OrderlyQuit::closeWhenNoDialogIsOpen);
        return;
    }
    // Cleared before close(), so that a new request can start over if the frame stays open.
    waiting = false;
    frame->close();
}

bool OrderlyQuit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && frame &&
        !frame->orderlyCloseCompleted()) {
        event->ignore();
        requestQuit();
        // Returning true keeps the event from the application, whose own handling would end the
        // loop.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarn
