#pragma once

#include <string>

// The names worked out at start-up from the program's file name. The program file is
// "tarnfolders" (no extension on this system); each derived name replaces the file
// name's extension, or appends one when there is none: tarnfolders.ini,
// tarnfolders.prf, tarnfolders.hlp. They are derived from the program's installed name,
// not from the name it was started under, so a renamed copy or a symbolic link uses the
// same settings file as the settings library (core/settings.h).
namespace tarn {

// The program's file name, from which the names are derived.
inline constexpr const char* programFileName = "tarnfolders";

struct StartupNames {
    // The running program file's full path (empty when it cannot be found).
    std::string programPath;
    // The help file: "help/tarnfolders.hlp" in the program directory (the data directory);
    // the help viewer shows the pages of that directory.
    std::string helpFilePath;
    // The settings file's name without a directory (it lives in the settings directory).
    std::string iniFileName;
    // The program state file's name without a directory (joined to the settings
    // directory, because the program's own directory is not writable here).
    std::string stateFileName;
};

// The names for the program at programPath, with programDirectory (ending in "/") holding
// the shipped files.
StartupNames deriveStartupNames(const std::string& programPath,
                                const std::string& programDirectory);

// The names of this run, set once by the application at start-up.
const StartupNames& startupNames();
void setStartupNames(StartupNames names);

// The program state file's full path: the settings directory and stateFileName.
std::string stateFilePath();

} // namespace tarn
