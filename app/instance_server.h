#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The local socket through which a second start of the program hands its command line
// to the running one, and over which other programs send execute commands. One
// connection is one conversation, and only one is open at a time: connections that come
// meanwhile wait in a queue and are served in order. A conversation that completes no
// line for conversationIdleMs is closed, so an idle client cannot keep others waiting;
// that time counts only while the server waits for a line, never while a command is
// carried out (a command may show a message box for as long as the user likes), and a
// conversation that ends during a command is freed only after the command returned.
// The client sends one command per line; each gets one line back: "ACK", "BUSY" or
// "NACK" (not processed).
namespace tarn {

// The socket's file name: the program's service name.
inline constexpr const char* instanceSocketName = "TarnFolders";
// Longest command processed; a longer line is answered NACK, never cut short (a cut
// path would name another file).
inline constexpr std::size_t maxCommandLength = 309;
// How long a conversation may go without completing a line.
inline constexpr int conversationIdleMs = 3000;
// Connections kept waiting at most; more are refused.
inline constexpr int maxWaitingConnections = 64;
// Longest socket path the system accepts.
inline constexpr std::size_t maxSocketPathLength = 107;

enum class CommandReply { acknowledged, busy, notProcessed };
// "ACK", "BUSY", "NACK".
const char* replyWord(CommandReply reply);

// $XDG_RUNTIME_DIR/TarnFolders when that directory is private to the user, else
// TarnFolders in the temporary root (created when missing); empty when neither can be had
// or the path is too long.
std::string instanceSocketPath();

// True when the process at the other end of the socket runs as this user.
bool peerIsSameUser(const QLocalSocket& socket);

class InstanceServer : public QObject {
    Q_OBJECT
public:
    enum class ClaimResult { claimed, otherInstanceRunning, unavailable };
    using CommandHandler = std::function<CommandReply(const std::string& command)>;

    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Makes this process the one that listens at path. A socket that another instance
    // answers leaves it to that instance (its connection is kept for
    // takeRunningInstanceConnection); a socket file that nobody answers (left by a crash)
    // is replaced. Claims are serialised through the lock file path + ".lock".
    ClaimResult claim(const std::string& path);
    // After otherInstanceRunning: the open connection to the running instance.
    std::unique_ptr<QLocalSocket> takeRunningInstanceConnection();

    bool isListening() const;
    const std::string& path() const { return socketPath; }

    // Answers each received command; without a handler every command is not processed.
    void setCommandHandler(CommandHandler handler);
    // Ends the conversation and stops listening; the socket file is removed.
    void stop();
    // How long a conversation may wait for a line (conversationIdleMs unless changed).
    void setIdleLimit(int milliseconds);

private:
    void acceptConnections();
    void beginNextConversation();
    void endConversation();
    void readCommands();
    void answer(const std::string& line, bool tooLong);

    QLocalServer* server;
    QTimer* idleTimer;
    QPointer<QLocalSocket> conversation;
    QList<QPointer<QLocalSocket>> waiting;
    QByteArray pending;
    bool skippingLongLine = false;
    // A command is being carried out; ending the conversation waits for it.
    bool reading = false;
    bool endAfterCommand = false;
    CommandHandler handler;
    std::unique_ptr<QLocalSocket> runningInstance;
    std::string socketPath;
};

} // namespace tarn
