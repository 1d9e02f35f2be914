#pragma once

#include <string>

// Where the program's files live on Linux. Paths are returned without a trailing "/".
namespace tarn {

// The settings directory, holding every profile file and the program state file:
// $TARNFOLDERS_SETTINGS_DIR, else $XDG_CONFIG_HOME/tarnfolders, else
// ~/.config/tarnfolders. Created with mode 0700 when missing (its missing parents too).
std::string settingsDirectory();

// The user's documents directory, whether it exists or not: XDG_DOCUMENTS_DIR of the
// desktop's user-dirs.dirs, else ~/Documents. And the home directory: $HOME, else the
// user's entry in the password database.
std::string documentsDirectory();
std::string userHomeDirectory();

// The data directory with the shipped files (TRMENUR.TRN, TARNINTR.TRN, help):
// $TARNFOLDERS_DATA_DIR, else <executable dir>/../share/tarnfolders when it exists,
// else the build tree's data directory.
std::string dataDirectory();

// True when the running executable is an installed copy: its shipped files lie in
// <executable dir>/../share/tarnfolders. A program run from its build tree is not one.
bool runsInstalled();

// A shipped file by name: in the data directory; when that is the source tree's data/ (a
// program run from its build tree), a file the build makes (the default TarnMenu) is
// found in the build's data output instead. The data directory's path when neither has it.
std::string shippedFilePath(const std::string& name);
// The directories shippedFilePath looks in: the data directory, and the build's data
// output when the data directory is the source tree's (else empty).
std::string buildDataDirectory();

// The running executable's absolute path (empty when it cannot be read) and directory.
std::string executablePath();
std::string executableDirectory();

} // namespace tarn
