#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal. The signal handler only writes the
// signal number into a socket pair (nothing else is safe there); the event loop reads it
// and emits terminationRequested. One instance per process.
namespace tarn {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the previous handlers back.
    ~TerminationSignals() override;

    // False when the socket pair or the handlers could not be set up.
    bool isActive() const { return notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier* notifier = nullptr;
};

} // namespace tarn
