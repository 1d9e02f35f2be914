/*
 * Writes a TarnMenu as indented plain text, one line per entry. tarnMenuOutline starts addEntries
 * at the top level; it calls itself for submenus and hands the two built-in submenus to
 * addResourceItems, which reads them from the menu resources. Both append to the same string, so
 * the lines come out in menu order. Texts from the model pass through ansiToUtf8, while resource
 * texts are written as they are.
 */
#include "tarnmenu/logic/menu_outline.h"

#include "core/ansi_text.h"
#include "resources/menu_resources.h"
#include "resources/menus/menu_list.h"

namespace tarn {
namespace {

using Kind = TarnMenuEntry::Kind;

void line(std::string& out, int depth, const std::string& text) {
    out.append(std::size_t(depth) * 4, ' ');
    out += text;
    out += '\n';
}

void addResourceItems(std::string& out, int depth, const std::vector<MenuItemResource>& items) {
    for (const MenuItemResource& item : items) {
        switch (item.type) {
        case MenuItemResource::Type::separator:
            line(out, depth, "----");
            break;
        case MenuItemResource::Type::popup:
            line(out, depth, std::string(item.text));
            // Needed for the edit submenu, which has the "TarnMenu..." popup inside it.
            addResourceItems(out, depth + 1, item.items);
            break;
        case MenuItemResource::Type::command:
            // For an id that findCommand does not know, the line is just the number and two
            // spaces.
            line(out, depth, std::to_string(item.id) + "  " + std::string(menuItemText(item)));
            break;
        }
    }
}

void addEntries(std::string& out, int depth, const std::vector<TarnMenuEntry>& entries) {
    // The count is local, so each submenu starts again at column 1. It is raised before printing,
    // and the first break is therefore labelled column 2, on a line above the entry that opens it.
    int column = 1;
    for (const TarnMenuEntry& entry : entries) {
        if (entry.columnBreak)
            line(out, depth, "== column " + std::to_string(++column) + " ==");
        switch (entry.kind) {
        case Kind::item:
            line(out, depth, std::to_string(entry.command) + "  " + ansiToUtf8(entry.text));
            break;
        case Kind::separator:
            line(out, depth, "----");
            break;
        case Kind::submenu:
            line(out, depth, ansiToUtf8(entry.text));
            addEntries(out, depth + 1, entry.entries);
            break;
        case Kind::tarnMenuSubmenu:
            line(out, depth, ansiToUtf8(entry.text));
            // The resource's popups are already the submenu's items, so they go one level below
            // the title taken from the model.
            addResourceItems(out, depth + 1, toolPopupResource().popups);
            break;
        case Kind::editSubmenu:
            line(out, depth, ansiToUtf8(entry.text));
            addResourceItems(out, depth + 1, toolEditPopupResource().popups);
            break;
        }
    }
}

} // namespace

std::string tarnMenuOutline(const TarnMenuModel& model) {
    std::string out;
    addEntries(out, 0, model.top);
    return out;
}

} // namespace tarn
