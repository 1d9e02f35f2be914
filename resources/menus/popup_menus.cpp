// TOPICPOPUP and FOLDERPOPUP: the folder window's popup menus on the right button, over
// the topic list and elsewhere on the window. Each has one popup, the menu shown.
#include "resources/menus/menu_list.h"

namespace tarn {

// The items to show are one level down, in popups[0].items, unlike TOOLPOPUP, whose popups are the
// items themselves. The number 0 is shared with the other popup menus, so only the name tells them
// apart.
const MenuResource& topicPopupResource() {
    // Each command here has a text of its own, so menuItemText does not go to the command table
    // for this menu, and a text changed there does not show up here.
    static const MenuResource menu{
        "TOPICPOPUP",
        0,
        {menuPopup("Topics", {menuCommand(108, "&Open Topic"),
                              menuCommand(107, "&Add Topic..."),
                              menuCommand(110, "&Rename..."),
                              menuCommand(109, "&Delete"),
                              menuSeparator(),
                              menuCommand(24326, "&Find..."),
                              menuCommand(24328, "Find &Next"),
                              menuCommand(151, "Select Topics &Containing Text..."),
                              menuSeparator(),
                              menuCommand(135, "Copy Topic &Name"),
                              menuCommand(24321, "Copy Topic Con&tents"),
                              menuCommand(147, "Copy ~&JUMP Statement"),
                              menuCommand(148, "Copy ~R&EF Statement"),
                              menuSeparator(),
                              menuCommand(111, "&Print..."),
                              menuCommand(117, "&Save As Text..."),
                              menuSeparator(),
                              menuCommand(191, "Folder &Properties..."),
                              menuCommand(149, "Show &List Status"),
                              menuCommand(122, "Show Folder in TRN&Viewer")})},
    };
    return menu;
}

// These three commands also end the topic popup, with the same texts. The two lists are written
// out separately, so a change to one has to be made in the other if they are to stay alike.
const MenuResource& folderPopupResource() {
    static const MenuResource menu{
        "FOLDERPOPUP",
        0,
        {menuPopup("Folder", {menuCommand(191, "Folder &Properties..."),
                              menuCommand(149, "Show &List Status"),
                              menuCommand(122, "Show Folder in TRN&Viewer")})},
    };
    return menu;
}

} // namespace tarn
