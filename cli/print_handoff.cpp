// tarn print is carried out by tarn-print, the same tool with the print engine linked in:
// the engine needs Qt's graphics library, and loading it would slow every other command's
// start. This side only finds the helper and hands it the command line unchanged.
#include "cli/cli_support.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

namespace tarn::cli {
namespace {

// The directory of the running program ("" when it cannot be told).
std::string ownDirectory() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string own(path, std::size_t(n));
    return own.substr(0, own.rfind('/'));
}

} // namespace

int runPrint(const Arguments& args) {
    const std::string directory = ownDirectory();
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
