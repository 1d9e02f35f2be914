/*
 * Carries termination signals from a signal handler into the Qt event loop through a socket pair,
 * one byte per signal. The pair and the saved handlers are shared by the process, so the first
 * instance owns them and a later one stays inactive while they are in use. Setup goes pair,
 * handlers, notifier, and teardown starts with the handlers.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] is written by the handler, [1] read by the event loop.
int signalPipe[2] = {-1, -1};
// Entry i belongs to handledSignals[i]; the destructor relies on this pairing.
struct sigaction previousActions[std::size(handledSignals)];

void onSignal(int number) {
    // The handler can interrupt code that is about to read errno, which write() may change.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = savedErrno;
}

void closePipe() {
    for (int& fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (signalPipe[0] >= 0)
        return; // another instance already handles them
    // Non-blocking at both ends: a full buffer can't hang the handler, and the read loop ends when
    // the buffer is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(handledSignals); ++i)
        ::sigaction(handledSignals[i], &action, &previousActions[i]);
    notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
}

TerminationSignals::~TerminationSignals() {
    // An instance without a notifier installed nothing, so it must not touch the handlers or the
    // pair of the active one.
    if (!notifier)
        return;
    // The handlers go back first, so that none writes to a closed descriptor; the notifier goes
    // before the descriptor it watches.
    for (std::size_t i = 0; i < std::size(handledSignals); ++i)
        ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    delete notifier;
    notifier = nullptr;
    closePipe();
}

void TerminationSignals::readSignals() {
    unsigned char byte = 0;
    // One activation may stand for several signals, so everything waiting is read.
    while (::read(signalPipe[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}

} // namespace tarn
