#pragma once

#include <string>
#include <vector>

class QLocalSocket;

// The second start's side of the instance socket: what it tells the running instance.
namespace tarn {

// The commands that hand a command line to the running instance: "RestoreMin" first;
// then, for a target with a topic or a leading caret position ("::00010 file::topic"),
// OpnTopic("..."), for a plain file OpenFile("..."). A relative file name is completed
// with currentDirectory, since the running instance has its own. A target holding a
// line break cannot travel in a line and is left out.
std::vector<std::string> forwardingCommands(const std::string& commandLine,
                                            const std::string& currentDirectory);

// Sends the commands one by one, each waiting up to timeoutMs for its reply. The replies
// received ("ACK", "BUSY", "NACK"), fewer than the commands when the conversation broke
// off.
std::vector<std::string> forwardCommands(QLocalSocket& socket,
                                         const std::vector<std::string>& commands, int timeoutMs);

} // namespace tarn
