// OrgeditMenu: the menu (MENU 4, its Window popup at position 5) and the accelerator
// table (ACCELERATORS 2) of the topic editor windows.
#include "resources/menus/menu_list.h"
#include "resources/menus/shared_popups.h"

namespace tarn {

// Here Window comes before Options, the reverse of the text file editor's menu. This menu has a
// Topic popup as well, so five popups (File, Edit, Search, Topic, Jump) precede Window and it
// lands at position 5 in both.
const MenuResource& orgEditMenuResource() {
    // Several commands are relabelled for a single topic: 24333 is "&Save Topic" here, but shows
    // the command table's text in the text file editor, and 172 names one topic where the folder
    // menu leaves its text to the command table. The ids stay the same, so the window receiving
    // the command has to tell the cases apart.
    static const MenuResource menu{
        "OrgeditMenu",
        4,
        {
            menuPopup("&File",
                      {menuCommand(101), menuCommand(102), textFilePopup(), menuSeparator(),
                       menuCommand(24333, "&Save Topic"), menuCommand(103), menuCommand(104),
                       menuCommand(106), menuCommand(115), menuSeparator(),
                       menuCommand(24334, "Save Topic to &Text File..."),
                       menuCommand(172, "&Export Topic to Text File..."), menuCommand(112),
                       menuSeparator(), menuCommand(195), menuCommand(122), menuSeparator(),
                       menuCommand(24340)}),
            menuPopup("&Edit", {menuCommand(24325), menuCommand(163),   menuSeparator(),
                                menuCommand(24320), menuCommand(24321), menuCommand(24322),
                                menuCommand(24323), menuCommand(24324), menuSeparator(),
                                menuCommand(132),   menuSeparator(),    menuCommand(134),
                                menuCommand(133),   menuCommand(141),   menuSeparator(),
                                menuCommand(143),   menuCommand(160),   menuCommand(161),
                                menuSeparator(),    menuCommand(130),   menuCommand(131)}),
            menuPopup("&Search", {menuCommand(24326), menuCommand(24327), menuCommand(24328),
                                  menuSeparator(), menuCommand(142), menuCommand(180)}),
            menuPopup("&Topic",
                      {menuCommand(107, "&Add Another Topic..."), menuCommand(109, "&Delete Topic"),
                       menuCommand(110), menuSeparator(), menuCommand(118), menuCommand(119),
                       menuSeparator(), menuCommand(135, "Copy Topic &Name"), menuCommand(147),
                       menuSeparator(), menuCommand(260), menuSeparator(), menuCommand(191)}),
            menuPopup("&Jump",
                      {menuCommand(120), menuSeparator(), menuCommand(152), menuCommand(153)}),
            windowPopup(),
            optionsPopup(),
            helpPopup(),
        }};
    return menu;
}

// Joins ten keys of the topic editor's own with the common list from editorKeys(). Some keys
// differ from the frame's table: Alt+Down and Alt+Up are 118 and 119 here but 138 and 137 there,
// and command 109 is on Alt+Delete, not on Delete alone, which has no entry in this table. Putting
// F2 first does not change the key shown for 24333: displayedKey keeps F2 as a fallback, then
// reaches Ctrl+S among the common keys and returns that.
const AcceleratorResource& orgEditAccelerators() {
    // Ins, F2 and the topic keys come before the editors' own, so that they win.
    static const AcceleratorResource table{"OrgeditMenu", 2,
                                           withKeys(
                                               {
                                                   {Qt::Key_Insert, 107},
                                                   {Qt::ALT | Qt::Key_Delete, 109},
                                                   {Qt::CTRL | Qt::Key_R, 110},
                                                   {Qt::ALT | Qt::Key_Down, 118},
                                                   {Qt::ALT | Qt::Key_Up, 119},
                                                   {Qt::CTRL | Qt::Key_E, 122},
                                                   {Qt::SHIFT | Qt::Key_F2, 152},
                                                   {Qt::SHIFT | Qt::Key_F4, 153},
                                                   {Qt::CTRL | Qt::Key_J, 260},
                                                   {Qt::Key_F2, 24333},
                                               },
                                               editorKeys())};
    return table;
}

} // namespace tarn
