/*
 * Extracts the program path from a registered open command and builds the argument list for
 * starting it.
 */
#include "folderwin/logic/viewer_command.h"

#include <strings.h>

namespace tarn {

std::optional<std::string> viewerProgramOf(const std::string& command) {
    if (command.size() <= 8)
        return std::nullopt;
    std::string program;
    if (command.front() == '"') {
        const std::size_t close = command.find('"', 1);
        // substr takes a length, so close - 1 leaves out both quotes; without a closing quote the
        // rest of the command is taken.
        program = command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
        std::size_t end = std::string::npos;
        // An unquoted path may hold blanks, so the extension is looked for first: C:\My Apps\v.exe
        // %1 gives C:\My Apps\v.exe, not C:\My.
        for (std::size_t i = 0; i + 4 <= command.size(); ++i)
            if (::strncasecmp(command.c_str() + i, ".EXE", 4) == 0) {
                end = i + 4;
                break;
            }
        if (end == std::string::npos)
            end = command.find(' ');
        program = command.substr(0, end);
    }
    if (program.empty())
        return std::nullopt;
    return program;
}

std::vector<std::string> viewerArguments(const std::string& folderFile, const std::string& topic) {
    std::vector<std::string> arguments{folderFile};
    if (!topic.empty())
        arguments.push_back(topic);
    return arguments;
}

} // namespace tarn
