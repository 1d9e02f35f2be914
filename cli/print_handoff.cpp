// tarn print is carried out by tarn-print, the same tool with the print engine linked in:
// the engine needs Qt's graphics library, and loading it would slow every other command's
// start. This side only finds the helper and hands it the command line unchanged.
#include "cli/cli_support.h"

#include "platform/directories.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace tarn::cli {

int runPrint(const Arguments& args) {
    const std::string directory = executableDirectory();
    // Beside tarn in the build tree; in libexec when installed.
    for (const std::string& helper :
         {directory + "/tarn-print", directory + "/../libexec/tarnfolders/tarn-print"}) {
        if (::access(helper.c_str(), X_OK) != 0)
            continue;
        ::execv(helper.c_str(), args.commandLine);
        complain("tarn-print could not be started: " + std::string(std::strerror(errno)));
        return exitFailure;
    }
    complain("tarn print needs tarn-print, which is not installed beside tarn");
    return exitFailure;
}

} // namespace tarn::cli
