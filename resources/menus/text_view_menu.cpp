// TextViewMenu: the menu (MENU 5, its Window popup at position 5) and the accelerator
// table (ACCELERATORS 3) of the text file editor windows.
#include "resources/menus/menu_list.h"
#include "resources/menus/shared_popups.h"

namespace tarn {

// Options stands before Window here, which puts Window at position 5 counted from 0. Moving
// Options behind it, as in the topic editor's menu, would shift Window to 4.
const MenuResource& textViewMenuResource() {
    // Edit has the topic editor's commands except 163, and Search has the same list, but both are
    // written out in each menu, so a change to one does not reach the other.
    static const MenuResource menu{
        "TextViewMenu",
        5,
        {
            menuPopup("&File",
                      {menuCommand(101), menuCommand(102), textFilePopup(), menuCommand(105),
                       menuSeparator(), menuCommand(24333), menuCommand(24334), menuCommand(106),
                       menuSeparator(), menuCommand(112), menuSeparator(), menuCommand(24340)}),
            menuPopup("&Edit", {menuCommand(24325), menuSeparator(),    menuCommand(24320),
                                menuCommand(24321), menuCommand(24322), menuCommand(24323),
                                menuCommand(24324), menuSeparator(),    menuCommand(132),
                                menuSeparator(),    menuCommand(134),   menuCommand(133),
                                menuCommand(141),   menuSeparator(),    menuCommand(143),
                                menuCommand(160),   menuCommand(161),   menuSeparator(),
                                menuCommand(130),   menuCommand(131)}),
            menuPopup("&Search", {menuCommand(24326), menuCommand(24327), menuCommand(24328),
                                  menuSeparator(), menuCommand(142), menuCommand(180)}),
            menuPopup("&Jump",
                      {menuCommand(120), menuSeparator(), menuCommand(121), menuCommand(162)}),
            optionsPopup(),
            windowPopup(),
            helpPopup(),
        }};
    return menu;
}

// The common keys come first and Ctrl+R is added at the end. It is 121 in this table but 110 in
// the frame's and the topic editor's, and editorKeys() has no Ctrl+R that would come before it.
const AcceleratorResource& textViewAccelerators() {
    static const AcceleratorResource table{"TextViewMenu", 3,
                                           withKeys(editorKeys(), {{Qt::CTRL | Qt::Key_R, 121}})};
    return table;
}

} // namespace tarn
