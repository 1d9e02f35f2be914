#pragma once

#include <QKeyCombination>
#include <optional>
#include <string_view>
#include <vector>

// Menus and accelerator tables as data that refers to command ids (command_table.h).
// Each menu lives in a file of its own under resources/menus/ and is listed once in
// resources/menus/menu_list.cpp; a window kind names its menu when it loads it.
namespace tarn {

struct MenuItemResource {
    enum class Type { command, separator, popup };
    Type type = Type::command;
    int id = 0;
    // Popups: their title. Commands: a text of this menu's own, or empty for the
    // command table's text.
    std::string_view text;
    std::vector<MenuItemResource> items; // a popup's items
};

// A command item, a separator and a popup.
MenuItemResource menuCommand(int id, std::string_view ownText = {});
MenuItemResource menuSeparator();
MenuItemResource menuPopup(std::string_view title, std::vector<MenuItemResource> items);

struct MenuResource {
    std::string_view name; // "FrameMenu", "TextViewMenu", ...
    int number;            // the MENU resource number
    std::vector<MenuItemResource> popups;
};

struct AcceleratorEntry {
    QKeyCombination key;
    int command;
};

struct AcceleratorResource {
    std::string_view name;
    int number; // the ACCELERATORS resource number
    std::vector<AcceleratorEntry> entries;
};

// Found by name without regard to case ("ORGDIRMENU" and "OrgdirMenu" are one); null
// when there is no such resource.
const MenuResource* findMenuResource(std::string_view name);
const AcceleratorResource* findAcceleratorResource(std::string_view name);

// The key a menu shows beside the command while the table is in force: of the command's
// keys, the first that is Ctrl (with or without Shift) and a letter or digit, as desktop
// menus name them (Ctrl+S rather than Alt+F12), else its first; nothing when the table
// has none for it.
std::optional<QKeyCombination> displayedKey(const AcceleratorResource& table, int command);

// The text an item shows: its own, else the command table's.
std::string_view menuItemText(const MenuItemResource& item);

} // namespace tarn
