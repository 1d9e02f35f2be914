#include "app/instance_server.h"

#include "platform/temp_root.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarn {

// Received commands and their replies, at info level (QT_LOGGING_RULES="tarn.instance.info=true").
Q_LOGGING_CATEGORY(instanceLog, "tarn.instance", QtWarningMsg)

namespace {

// How long the probe of an existing socket waits for the other instance.
constexpr int probeTimeoutMs = 1000;

std::string socketIn(const std::string& directory) {
    std::string path = directory;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += instanceSocketName;
    return path.size() <= maxSocketPathLength ? path : std::string();
}

// Holds an exclusive lock on a file beside the socket for the time of a claim.
class ClaimLock {
public:
    explicit ClaimLock(const std::string& path)
        : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd >= 0)
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ClaimLock() {
        if (fd >= 0)
            ::close(fd);
    }
    ClaimLock(const ClaimLock&) = delete;
    ClaimLock& operator=(const ClaimLock&) = delete;

private:
    int fd;
};

} // namespace

const char* replyWord(CommandReply reply) {
    switch (reply) {
    case CommandReply::acknowledged:
        return "ACK";
    case CommandReply::busy:
        return "BUSY";
    default:
        return "NACK";
    }
}

std::string instanceSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && isPrivateDirectory(runtime)) {
        std::string path = socketIn(runtime);
        if (!path.empty())
            return path;
    }
    if (std::optional<std::string> root = ensureTempRoot())
        return socketIn(*root);
    return {};
}

bool peerIsSameUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent), server(new QLocalServer(this)), idleTimer(new QTimer(this)) {
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
    idleTimer->setSingleShot(true);
    idleTimer->setInterval(conversationIdleMs);
    connect(idleTimer, &QTimer::timeout, this, [this] {
        qCInfo(instanceLog, "conversation closed: no complete line in time");
        endConversation();
    });
}

InstanceServer::~InstanceServer() {
    stop();
}

InstanceServer::ClaimResult InstanceServer::claim(const std::string& path) {
    if (path.empty() || path.size() > maxSocketPathLength)
        return ClaimResult::unavailable;
    // Two starts at the same moment take turns, or both could find no one answering and
    // the later one's socket would replace the earlier one's.
    ClaimLock lock(path + ".lock");
    const QString name = QString::fromStdString(path);
    auto probe = std::make_unique<QLocalSocket>();
    probe->connectToServer(name);
    if (probe->waitForConnected(probeTimeoutMs)) {
        // Only our own instance is spoken to; someone else's socket is left alone.
        if (!peerIsSameUser(*probe))
            return ClaimResult::unavailable;
        runningInstance = std::move(probe);
        return ClaimResult::otherInstanceRunning;
    }
    // Nobody there, or a file left by an instance that did not end normally. Any other
    // failure (a full backlog, a timeout) may hide a running instance: leave it alone.
    if (probe->error() != QLocalSocket::ServerNotFoundError &&
        probe->error() != QLocalSocket::ConnectionRefusedError)
        return ClaimResult::unavailable;
    if (!server->listen(name)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError)
            return ClaimResult::unavailable;
        QLocalServer::removeServer(name);
        if (!server->listen(name))
            return ClaimResult::unavailable;
    }
    socketPath = path;
    return ClaimResult::claimed;
}

std::unique_ptr<QLocalSocket> InstanceServer::takeRunningInstanceConnection() {
    return std::move(runningInstance);
}

bool InstanceServer::isListening() const {
    return server->isListening();
}

void InstanceServer::setCommandHandler(CommandHandler commandHandler) {
    handler = std::move(commandHandler);
}

void InstanceServer::setIdleLimit(int milliseconds) {
    idleTimer->setInterval(milliseconds);
}

void InstanceServer::stop() {
    idleTimer->stop();
    for (const QPointer<QLocalSocket>& socket : std::as_const(waiting))
        if (socket) {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        }
    waiting.clear();
    if (reading) {
        // The socket may be below the running command on the stack: it goes afterwards.
        endAfterCommand = true;
    } else if (conversation) {
        conversation->disconnect(this);
        conversation->abort();
        conversation->deleteLater();
        conversation.clear();
    }
    if (server->isListening())
        server->close();
}

void InstanceServer::acceptConnections() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        if (!peerIsSameUser(*socket) || waiting.size() >= maxWaitingConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A waiting client that gives up leaves the queue.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (conversation == socket) {
                endConversation(); // which frees the socket once no command runs
                return;
            }
            waiting.removeAll(QPointer<QLocalSocket>(socket));
            socket->deleteLater();
        });
        waiting.append(socket);
    }
    beginNextConversation();
}

void InstanceServer::beginNextConversation() {
    if (conversation)
        return;
    while (!waiting.isEmpty()) {
        QPointer<QLocalSocket> next = waiting.takeFirst();
        if (!next || next->state() != QLocalSocket::ConnectedState) {
            // Its last lines may still be buffered; a closed socket is not served.
            if (next)
                next->deleteLater();
            continue;
        }
        conversation = next;
        pending.clear();
        skippingLongLine = false;
        connect(next, &QLocalSocket::readyRead, this, &InstanceServer::readCommands);
        idleTimer->start();
        readCommands();
        return;
    }
}

void InstanceServer::endConversation() {
    idleTimer->stop();
    // Never under a running command: its message box may run the event loop, and the
    // socket whose signal started the command must outlive it.
    if (reading) {
        endAfterCommand = true;
        return;
    }
    endAfterCommand = false;
    if (conversation) {
        QLocalSocket* socket = conversation;
        conversation.clear();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    // The next one is served once control is back in the event loop.
    QTimer::singleShot(0, this, &InstanceServer::beginNextConversation);
}

void InstanceServer::readCommands() {
    // A command may pump events (a dialog); lines arriving meanwhile wait for this loop.
    if (reading)
        return;
    reading = true;
    while (conversation && !endAfterCommand) {
        pending += conversation->readAll();
        const qsizetype end = pending.indexOf('\n');
        if (end < 0) {
            if (std::size_t(pending.size()) > maxCommandLength) {
                skippingLongLine = true;
                pending.clear();
            }
            break;
        }
        QByteArray line = pending.left(end);
        pending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        const bool tooLong = skippingLongLine || std::size_t(line.size()) > maxCommandLength;
        skippingLongLine = false;
        // The time to the next line counts from the reply, not while the command runs.
        idleTimer->stop();
        answer(line.toStdString(), tooLong);
        if (!endAfterCommand)
            idleTimer->start();
    }
    reading = false;
    if (endAfterCommand)
        endConversation();
}

void InstanceServer::answer(const std::string& line, bool tooLong) {
    const CommandReply reply = tooLong || !handler ? CommandReply::notProcessed : handler(line);
    qCInfo(instanceLog, "received command: %s -> %s", tooLong ? "(too long)" : line.c_str(),
           replyWord(reply));
    if (!conversation || conversation->state() != QLocalSocket::ConnectedState)
        return;
    conversation->write(replyWord(reply));
    conversation->write("\n");
    conversation->flush();
}

} // namespace tarn
