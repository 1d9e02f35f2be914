#pragma once

#include <string_view>

// The program's numbered commands: each id once, with its menu text. Menus and
// accelerator tables (menu_resources.h) refer to these ids; windows say which ids they
// handle and in what state.
namespace tarn {

struct CommandInfo {
    int id;
    // Menu text with its "&" mnemonic; empty for a command without a menu item.
    std::string_view menuText;
};

// The command, or null when the id is not in the table.
const CommandInfo* findCommand(int id);

// Ids of the recently used files' menu items: the separator, then 1 to 8.
inline constexpr int recentFilesSeparatorId = 10000;
inline constexpr int firstRecentFileId = 10001;
inline constexpr int lastRecentFileId = 10008;

} // namespace tarn
