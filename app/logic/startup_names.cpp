/*
 * Works out the file names that belong to the program and keeps one set of them for the whole run.
 * Until setStartupNames has stored a set, startupNames hands out empty strings, while
 * stateFilePath still gives a full path.
 */
#include "app/logic/startup_names.h"

#include "core/paths.h"
#include "platform/directories.h"

#include <utility>

namespace tarn {
namespace {
StartupNames current;
} // namespace

StartupNames deriveStartupNames(const std::string& programPath,
                                const std::string& programDirectory) {
    StartupNames names;
    names.programPath = programPath;
    names.helpFilePath = programDirectory + "help/" + withExtension(programFileName, "hlp");
    names.iniFileName = withExtension(programFileName, "ini");
    names.stateFileName = withExtension(programFileName, "prf");
    return names;
}

const StartupNames& startupNames() {
    return current;
}

void setStartupNames(StartupNames names) {
    current = std::move(names);
}

std::string stateFilePath() {
    // An empty name would leave a path that ends in "/" and names the directory itself.
    const std::string name = current.stateFileName.empty() ? withExtension(programFileName, "prf")
                                                           : current.stateFileName;
    return settingsDirectory() + "/" + name;
}

} // namespace tarn
