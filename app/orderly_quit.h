#pragma once

#include <QObject>
#include <QPointer>

namespace tarn {

class TOrganizerFrame;

// Turns a request to quit from outside (QCoreApplication::quit, a termination signal)
// into the frame's orderly close, with its questions and state saving. The event loop
// ends only when that close has completed. Install it as an event filter on the
// application object.
class OrderlyQuit : public QObject {
    Q_OBJECT
public:
    explicit OrderlyQuit(TOrganizerFrame* frame, QObject* parent = nullptr);

    // Asks the frame to close, once control is back in the event loop; nothing when the
    // frame has closed already.
    void requestQuit();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TOrganizerFrame> frame;
};

} // namespace tarn
