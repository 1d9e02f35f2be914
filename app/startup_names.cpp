/*
 * Derives the names of the help, settings and state files from the program's file name and keeps
 * one set of them for the whole process. Until setStartupNames has run the set is empty, and only
 * stateFilePath makes up for that, with a default.
 */
#include "app/startup_names.h"

#include "platform/directories.h"

#include <utility>

namespace tarn {
namespace {
StartupNames current;
} // namespace

std::string replaceFileExtension(const std::string& fileName, const std::string& extension) {
    const std::size_t nameStart = fileName.find_last_of('/') + 1; // npos + 1 == 0
    const std::size_t period = fileName.find_last_of('.');
    // The period must lie after the first character of the last path part. So "a.b/c" gives
    // "a.b/c.ini", and ".trn" gives ".trn.ini".
    if (period != std::string::npos && period > nameStart)
        return fileName.substr(0, period + 1) + extension;
    return fileName + "." + extension;
}

StartupNames deriveStartupNames(const std::string& programPath,
                                const std::string& programDirectory) {
    StartupNames names;
    names.programPath = programPath;
    // programDirectory is joined without a separator, so it must end with a slash.
    names.helpFilePath = programDirectory + "help/" + replaceFileExtension(programFileName, "hlp");
    names.iniFileName = replaceFileExtension(programFileName, "ini");
    names.stateFileName = replaceFileExtension(programFileName, "prf");
    return names;
}

const StartupNames& startupNames() {
    return current;
}

void setStartupNames(StartupNames names) {
    current = std::move(names);
}

std::string stateFilePath() {
    const std::string name = current.stateFileName.empty()
                                 ? replaceFileExtension(programFileName, "prf")
                                 : current.stateFileName;
    return settingsDirectory() + "/" + name;
}

} // namespace tarn
