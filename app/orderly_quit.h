#pragma once

#include <QObject>
#include <QPointer>

namespace tarn {

class TOrganizerFrame;

// Turns a request to quit from outside (QCoreApplication::quit, a termination signal)
// into the frame's orderly close, with its questions and state saving. The event loop
// ends only when that close has completed. A request that comes while a dialog is open
// (or the program is busy) waits until it has ended: closing under a dialog would pull
// its window, and the code that waits for its answer, away beneath it. Install it as an
// event filter on the application object.
class OrderlyQuit : public QObject {
    Q_OBJECT
public:
    explicit OrderlyQuit(TOrganizerFrame* frame, QObject* parent = nullptr);

    // Asks the frame to close, once control is back in the event loop with no dialog
    // open; nothing when the frame has closed already.
    void requestQuit();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the frame now, or tries again shortly while a dialog is open.
    void closeWhenNoDialogIsOpen();

    QPointer<TOrganizerFrame> frame;
    bool waiting = false;
};

} // namespace tarn
