#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The TarnMenu's definition language: the topics of a TarnMenu file (names carrying the
// menu statements %TARNMENU%, %SEP%, %STARTPOPUP%, %ENDPOPUP%, "~~" comments and items)
// turned into a menu model of levels, columns and items. No window is needed: the Qt
// pop-up and `tarn menu` both show the model.
namespace tarn {

// Command numbers: the four management commands of the "&TarnMenu..." submenu
// (TOOLPOPUP), then the items (904 + index).
namespace tarnmenucmd {
inline constexpr int switchFile = 900;
inline constexpr int editCurrent = 901;
inline constexpr int switchToDefault = 902;
inline constexpr int help = 903;
inline constexpr int firstItem = 904;
} // namespace tarnmenucmd

// Help context of command 903.
inline constexpr int tarnMenuHelpContext = 396;

// The statements, compared without regard to case at the start of a topic name.
inline constexpr const char* tarnMenuStatement = "%TARNMENU%";
inline constexpr const char* separatorStatement = "%SEP%";
inline constexpr const char* startPopupStatement = "%STARTPOPUP%";
inline constexpr const char* endPopupStatement = "%ENDPOPUP%";
inline constexpr const char* commentPrefix = "~~";

// Limits of the menu: nested submenus below the top menu, columns of a level, items in a
// column (the top menu's first column holds fewer: it also carries the two submenus),
// and the characters of a menu text before it is cut and "..." added.
inline constexpr int maxTarnMenuLevels = 3;
inline constexpr int maxTarnMenuColumns = 3;
inline constexpr int itemsPerColumn = 16;
inline constexpr int itemsInFirstTopColumn = 14;
inline constexpr std::size_t maxMenuTextLength = 40;

// One topic as the menu file holds it: name and text (Windows-1252, trimmed of blanks,
// tabs, CR and LF at both ends).
struct TarnMenuTopic {
    std::string name;
    std::string text;
};

struct TarnMenuEntry {
    enum class Kind {
        item,
        separator,
        submenu,         // a %STARTPOPUP% ... %ENDPOPUP% of the file
        tarnMenuSubmenu, // "&TarnMenu..." (TOOLPOPUP): the management commands
        editSubmenu,     // "&Edit..." (TOOLEDPOPUP): the editor's commands
    };
    Kind kind = Kind::item;
    // What the menu shows (Windows-1252): an item's name, a submenu's title.
    std::string text;
    // Items: tarnmenucmd::firstItem + their index.
    int command = 0;
    // The entry begins a new column of its level.
    bool columnBreak = false;
    std::vector<TarnMenuEntry> entries; // a submenu's own
};

// A built menu: the top menu's entries and, by index, every item's topic text and menu
// text (item i has the command number tarnmenucmd::firstItem + i).
struct TarnMenuModel {
    std::vector<TarnMenuEntry> top;
    std::vector<std::string> itemTexts;
    std::vector<std::string> itemMenuTexts;

    int itemCount() const { return int(itemTexts.size()); }
    // The menu of a file that is open for editing: the TarnMenu submenu alone.
    static TarnMenuModel tarnMenuSubmenuAlone();
};

// The outcome of building a menu from a file's topics.
struct TarnMenuBuild {
    bool ok = false;
    // After an error of a statement, a column or the submenus' balance: the index of the
    // topic to show the user (the file is opened at it so that it can be corrected).
    std::optional<std::size_t> offendingTopic;
};

// Builds the model from the topics in file order (the first must be the %TARNMENU%
// topic, which is no menu entry). Shows the error messages 326 to 334 where they arise;
// fileName (UTF-8) is named in message 329. On failure model is left empty.
TarnMenuBuild buildTarnMenuModel(const std::vector<TarnMenuTopic>& topics,
                                 const std::string& fileName, TarnMenuModel& model);

// A menu text: the name cut to 40 characters followed by "..." when longer.
std::string menuTextOf(const std::string& name);
// A submenu's title: cut like a menu text; otherwise "..." added unless it ends in ".".
std::string submenuTitleOf(const std::string& title);

// Whether text begins with the prefix, without regard to ASCII case.
bool startsWithStatement(std::string_view text, std::string_view prefix);

} // namespace tarn
