#pragma once

#include "tarnmenu/logic/tarn_menu_model.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// TarnMenu files: reading the topics straight from a folder file (version 9049), finding
// the file to use, and building the menu model from it.
namespace tarn {

// The shipped default menu file, in the data directory; the user's own copy of it lives
// in the settings directory under the same name.
inline constexpr const char* defaultTarnMenuFileName = "TRMENUR.TRN";

// Reads every topic's name and text in file order, each trimmed of blanks, tabs, CR and
// LF at both ends. Message 319 when the file cannot be read or is damaged, 321 for
// another version than 9049; false then. betweenTopics, when set, runs after each topic
// (the window lets pending events run).
bool readTarnMenuTopics(const std::string& path, std::vector<TarnMenuTopic>& topics,
                        const std::function<void()>& betweenTopics = {});

// The file's modification time in nanoseconds, or none when it cannot be had.
std::optional<std::int64_t> fileModificationTime(const std::string& path);

// The outcome of building a menu from a file.
struct TarnMenuFileBuild {
    bool ok = false;
    // The file is open in a folder window of this program: the model holds the TarnMenu
    // submenu alone (message 320 has been shown); this counts as success.
    bool inUseForEditing = false;
    // After an error of a statement, a column or the submenus' balance: the topic to
    // open the file at, so that the user can correct it.
    std::optional<std::string> offendingTopic;
    // The file's modification time when it was read.
    std::optional<std::int64_t> fileTime;
};

// Builds the menu of the file (a full path): checks that no folder window has it open,
// reads it and builds the model. On failure the model is empty.
TarnMenuFileBuild buildTarnMenuFromFile(const std::string& path, TarnMenuModel& model,
                                        const std::function<void()>& betweenTopics = {});

// The default menu file: the user's own copy in the settings directory when there is
// one, else the shipped file of the data directory (which may not exist).
std::string defaultTarnMenuFile();
// The user's own copy of the default (which may not exist yet).
std::string userTarnMenuCopy();
// The shipped default: in the data directory, or, for a program run from its build tree,
// in the build's output beside it (the file is made when the program is built).
std::string shippedTarnMenuFile();
// Whether the file is one of the program's shipped files (in the data directory), which
// are never edited.
bool isShippedFile(const std::string& path);

// Finds the menu file before a build: the current name when that file exists; else
// TarnMenuFile of [INIT] when it names an existing file; else (the key removed) the
// default file. Message 318 when the default does not exist either: the key is removed
// again and the result is empty.
std::string findTarnMenuFile(const std::string& currentName);

} // namespace tarn
