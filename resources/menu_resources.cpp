/*
 * Builds the items that menus are made of and answers questions about the finished menus and key
 * tables. The two find functions scan the lists in order and return a pointer into them, so the
 * caller owns nothing. displayedKey and menuItemText settle what a menu shows for a command: its
 * key from one accelerator table, and its text from the item or else from the command table.
 */
#include "resources/menu_resources.h"

#include "resources/command_table.h"
#include "resources/menus/menu_list.h"

#include <strings.h>

namespace tarn {
namespace {

// The size test comes first because strncasecmp gets a single length for both views, which need
// not end in a null; it also stops a name from matching one that merely begins with it.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

MenuItemResource menuCommand(int id, std::string_view ownText) {
    return {MenuItemResource::Type::command, id, ownText, {}};
}

MenuItemResource menuSeparator() {
    return {MenuItemResource::Type::separator, 0, {}, {}};
}

// The item keeps only a view of title, so the characters must outlive it; string literals do.
MenuItemResource menuPopup(std::string_view title, std::vector<MenuItemResource> items) {
    return {MenuItemResource::Type::popup, 0, title, std::move(items)};
}

const MenuResource* findMenuResource(std::string_view name) {
    for (const MenuResource* menu : menuResources())
        if (sameName(menu->name, name))
            return menu;
    return nullptr;
}

const AcceleratorResource* findAcceleratorResource(std::string_view name) {
    for (const AcceleratorResource* table : acceleratorResources())
        if (sameName(table->name, name))
            return table;
    return nullptr;
}

// For command 103 in the frame's table, Alt+F12 is met first and kept in first, then Ctrl+S is met
// and returned at once.
std::optional<QKeyCombination> displayedKey(const AcceleratorResource& table, int command) {
    std::optional<QKeyCombination> first;
    for (const AcceleratorEntry& entry : table.entries) {
        if (entry.command != command)
            continue;
        const Qt::KeyboardModifiers modifiers = entry.key.keyboardModifiers();
        const int key = entry.key.key();
        const bool letterOrDigit =
            (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
        // The modifiers are compared as a whole, so Ctrl+Alt with a letter does not qualify.
        // Ctrl+Shift+F12 fails on the key instead and can only be returned as the fallback.
        if (letterOrDigit && (modifiers == Qt::ControlModifier ||
                              modifiers == (Qt::ControlModifier | Qt::ShiftModifier)))
            return entry.key;
        if (!first)
            first = entry.key;
    }
    return first;
}

std::string_view menuItemText(const MenuItemResource& item) {
    // Separators and popups stop here even when their text is empty, since their id is not a
    // command to look up.
    if (!item.text.empty() || item.type != MenuItemResource::Type::command)
        return item.text;
    const CommandInfo* command = findCommand(item.id);
    return command ? command->menuText : std::string_view();
}

} // namespace tarn
