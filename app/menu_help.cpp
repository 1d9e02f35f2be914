/*
 * Turns a highlighted menu item into a help context number, testing the special cases first and
 * falling back to the id plus 5000.
 */
#include "app/menu_help.h"

#include "mdi/mdi_child.h"
#include "resources/command_table.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tarn {
namespace {

constexpr int recentFilesHelp = 375;
constexpr int windowListHelp = 376;

// Commands whose help in the editors' menus is their own.
constexpr std::array editorHelpCommands = {107, 109, 112, 115,   130,   135,   142,   147,
                                           148, 170, 172, 24321, 24322, 24326, 24327, 24328};

} // namespace

int menuHelpContext(int id, const std::string& itemText, int currentKind) {
    if (id >= firstRecentFileId && id <= lastRecentFileId)
        return recentFilesHelp;
    // Window list items are known by their text: "&3 notes" gives 376. The size test keeps
    // itemText[1] in range, and the cast is needed because isdigit is undefined for negative char
    // values.
    if (itemText.size() >= 2 && itemText[0] == '&' &&
        std::isdigit(static_cast<unsigned char>(itemText[1])))
        return windowListHelp;
    const bool editorMenu = currentKind == topicWindowKind || currentKind == textWindowKind;
    if (editorMenu && std::find(editorHelpCommands.begin(), editorHelpCommands.end(), id) !=
                          editorHelpCommands.end())
        return id + 6000;
    // 24333 gives 30333 over a topic window, 31333 over a folder or text window and 29333
    // otherwise.
    if (id == 24333 || id == 24334) {
        if (currentKind == topicWindowKind)
            return id + 6000;
        if (currentKind == folderWindowKind || currentKind == textWindowKind)
            return id + 7000;
    }
    return id + 5000;
}

} // namespace tarn
