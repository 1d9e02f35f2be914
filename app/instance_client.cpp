/*
 * Turns the command line of a second start into commands for the running instance and sends them
 * over a local socket. The first function only builds text; the second does the talking, one
 * command and one reply at a time.
 */
#include "app/instance_client.h"

#include "app/dde_command.h"
#include "core/url.h"

#include <QLocalSocket>

namespace tarn {
namespace {

constexpr const char* topicSeparator = "::";
// "::", five digits and one separator character.
constexpr std::size_t caretPrefixLength = 8;

} // namespace

std::vector<std::string> forwardingCommands(const std::string& commandLine,
                                            const std::string& currentDirectory) {
    std::vector<std::string> commands{"RestoreMin"};
    std::string prefix;
    std::string target = commandLine;
    // For "::00010 notes::Plan" the prefix is "::00010 " and the target "notes::Plan". The prefix
    // is cut by length alone; its digits are not checked.
    if (target.rfind(topicSeparator, 0) == 0) {
        prefix = target.substr(0, caretPrefixLength);
        target = target.size() > caretPrefixLength ? target.substr(caretPrefixLength) : "";
    }
    // With no usable target the running instance is only asked to restore itself.
    if (target.empty() || target.find_first_of("\r\n") != std::string::npos ||
        prefix.find_first_of("\r\n") != std::string::npos)
        return commands;
    const std::size_t separator = target.find(topicSeparator);
    // A separator at position 0 means a topic without a file name, so there is no path to
    // complete. Absolute paths and URLs stay as they are.
    if (target.front() != '/' && separator != 0 && !isUrl(target)) {
        std::string directory = currentDirectory;
        if (directory.empty() || directory.back() != '/')
            directory += '/';
        target = directory + target;
    }
    // The separator was looked for before the directory was added, so a "::" in the directory's
    // name does not turn a plain file into a topic.
    if (!prefix.empty() || separator != std::string::npos)
        commands.push_back("OpnTopic(\"" + prefix + commandLineTarget(target) + "\")");
    else
        commands.push_back("OpenFile(\"" + target + "\")");
    return commands;
}

std::vector<std::string> forwardCommands(QLocalSocket& socket,
                                         const std::vector<std::string>& commands, int timeoutMs) {
    std::vector<std::string> replies;
    for (const std::string& command : commands) {
        socket.write(command.data(), qint64(command.size()));
        socket.write("\n", 1);
        // The wait also returns false when nothing is left to write, so only bytes still unsent
        // count as a failure.
        if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0)
            break;
        // A reply may arrive in pieces, and each piece gets the full timeout. The next command
        // goes out only after a whole line, so reply i belongs to command i.
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(timeoutMs))
                return replies;
        QByteArray reply = socket.readLine().trimmed();
        replies.push_back(reply.toStdString());
    }
    return replies;
}

} // namespace tarn
