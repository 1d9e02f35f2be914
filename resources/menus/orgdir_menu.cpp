// OrgdirMenu: the menu of the folder windows (MENU 3, its Window popup at position 5).
// There is no accelerator table of that name: the frame's table, which carries the
// folder keys, stays in force.
#include "resources/menus/menu_list.h"
#include "resources/menus/shared_popups.h"

namespace tarn {

// Window must stay at position 5, counted from 0: File, Edit, Search, Jump and Options come before
// it. The Options popup is written out here instead of taken from optionsPopup(), because folder
// commands such as 191 and 192 stand among the common ones.
const MenuResource& orgDirMenuResource() {
    // A second argument changes only the label, not the command sent. 24321 reads "&Copy Topic
    // Contents" here, while the editors' menus give it no text and so show the command table's.
    // The id also decides the key: with the frame's table, displayedKey gives Ctrl+C for 24321,
    // Insert for 107 and F8 for 151, and nothing for 108, which has no entry there. Removing an
    // entry from that table thus takes the key off this menu too.
    static const MenuResource menu{
        "OrgdirMenu",
        3,
        {
            menuPopup(
                "&File",
                {menuCommand(101),  menuCommand(102), textFilePopup(),
                 menuSeparator(),   menuCommand(103), menuCommand(104),
                 menuCommand(106),  menuCommand(115), menuSeparator(),
                 menuCommand(117),  menuCommand(172), menuCommand(173),
                 menuCommand(175),  menuSeparator(),  menuCommand(112, "&Print All Topics..."),
                 menuCommand(111),  menuCommand(116), menuSeparator(),
                 menuCommand(195),  menuCommand(122), menuSeparator(),
                 menuCommand(24340)}),
            menuPopup("&Edit",
                      {menuCommand(107), menuCommand(108), menuCommand(110), menuCommand(109),
                       menuSeparator(), menuCommand(24321, "&Copy Topic Contents"),
                       menuCommand(24322, "&Paste New Topic Contents"), menuCommand(135),
                       menuCommand(147), menuSeparator(), menuCommand(132, "Select &All Topics"),
                       menuCommand(136), menuSeparator(), menuCommand(137), menuCommand(138),
                       menuCommand(139), menuCommand(140)}),
            menuPopup("&Search",
                      {menuCommand(24326), menuCommand(24327), menuCommand(24328), menuCommand(151),
                       menuCommand(150), menuSeparator(),
                       menuCommand(142, "&Word Count of Selected Topics"), menuCommand(149)}),
            menuPopup("&Jump", {menuCommand(120), menuSeparator(), menuCommand(260)}),
            menuPopup("&Options",
                      {menuCommand(191), menuSeparator(),
                       menuCommand(130, "Force &Word Wrap for Selected Topics..."),
                       menuCommand(192), menuSeparator(), menuCommand(144), menuCommand(145),
                       menuCommand(146), menuSeparator(), menuCommand(141), menuCommand(190),
                       menuCommand(196), menuCommand(197), menuSeparator(), menuCommand(193),
                       menuCommand(194), menuCommand(198)}),
            windowPopup(),
            helpPopup(),
        }};
    return menu;
}

} // namespace tarn
