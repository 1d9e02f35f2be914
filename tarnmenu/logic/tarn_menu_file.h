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
// LF at both ends. The file is read as it was last saved: with a shared lock, or without
// one when the exclusive lock in the way is a folder window's of this program (see
// tarnMenuFileInUse). Message 319 when the file cannot be opened or is damaged, 320 when
// it is in use, 321 for another version than 9049; false then. betweenTopics, when set,
// runs after each topic (the window lets pending events run).
bool readTarnMenuTopics(const std::string& path, std::vector<TarnMenuTopic>& topics,
                        const std::function<void()>& betweenTopics = {});

// Whether the menu cannot be read for being in use (a build gives the TarnMenu submenu
// alone then): another process holds the file locked, or a folder window of this program
// has it open and it cannot be opened. A folder window's own lock is no hindrance: a save
// renames a complete new file into place, already locked by the window, so the file under
// the name is always whole. No message.
bool tarnMenuFileInUse(const std::string& path);

// What tells that the menu file changed on disk: its modification time, and which file is
// under the name (a save puts a new one there) with its size.
struct TarnMenuFileStamp {
    std::int64_t modified = 0; // nanoseconds
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    bool operator==(const TarnMenuFileStamp&) const = default;
};

// The stamp of the file under the name, or none when it cannot be had.
std::optional<TarnMenuFileStamp> fileStampOf(const std::string& path);

// The outcome of building a menu from a file.
struct TarnMenuFileBuild {
    bool ok = false;
    // The file is in use (tarnMenuFileInUse): the model holds the TarnMenu submenu alone
    // (message 320 has been shown); this counts as success.
    bool inUseForEditing = false;
    // After an error of a statement, a column or the submenus' balance: the topic to
    // open the file at, so that the user can correct it.
    std::optional<std::string> offendingTopic;
    // The stamp of the file that was read (of the file under the name when none was).
    std::optional<TarnMenuFileStamp> fileTime;
};

// Builds the menu of the file (a full path) as it was last saved, also while a folder
// window of this program has it open: reads it and builds the model. With readHeldFile
// (`tarn menu`, whose files the program holds), a file that another process holds is
// read as last saved too instead of being in use. On failure the model is empty.
TarnMenuFileBuild buildTarnMenuFromFile(const std::string& path, TarnMenuModel& model,
                                        const std::function<void()>& betweenTopics = {},
                                        bool readHeldFile = false);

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
