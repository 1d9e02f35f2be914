// FrameMenu (MENU 2, its Window popup at position 2) and the accelerator table
// FrameMenu (ACCELERATORS 1), which also carries the folder windows' keys.
#include "resources/menus/menu_list.h"
#include "resources/menus/shared_popups.h"

namespace tarn {

// Window has to remain the third popup, which is position 2 counted from 0; a popup inserted
// before it would move it. The menu is built on the first call and lives until the program ends,
// so the pointer kept by menuResources() stays valid.
const MenuResource& frameMenuResource() {
    // The menu's number, 2, and the number of the table below, 1, are separate series. What the
    // two have in common is the name, so "FrameMenu" finds the menu through findMenuResource and
    // the table through findAcceleratorResource.
    static const MenuResource menu{
        "FrameMenu",
        2,
        {
            menuPopup("&File", {menuCommand(101), menuCommand(102), textFilePopup(),
                                menuSeparator(), menuCommand(24340)}),
            optionsPopup(),
            windowPopup(),
            helpPopup(),
        }};
    return menu;
}

// The same key can mean another command in another table: Ctrl+S is 103 here but 24333 in the
// editors' tables, and Ctrl+P is 111 here but 112 there. A key changed here therefore leaves the
// editor windows as they were.
const AcceleratorResource& frameAccelerators() {
    // For displayedKey the order matters only among the keys of one command. Command 103 has
    // Alt+F12 before Ctrl+S, yet Ctrl+S is shown because it is Ctrl with a letter. Command 112 has
    // just Ctrl+Shift+F12, which is shown as the fallback, and 250 likewise shows Alt+M.
    static const AcceleratorResource table{"FrameMenu",
                                           1,
                                           {
                                               {Qt::CTRL | Qt::Key_O, 102},
                                               {Qt::ALT | Qt::Key_M, 250},
                                               {Qt::Key_Insert, 107},
                                               {Qt::ALT | Qt::Key_Up, 137},
                                               {Qt::ALT | Qt::Key_Down, 138},
                                               {Qt::Key_Delete, 109},
                                               {Qt::ALT | Qt::Key_Home, 139},
                                               {Qt::ALT | Qt::Key_F12, 103},
                                               {Qt::CTRL | Qt::Key_S, 103},
                                               {Qt::ALT | Qt::Key_End, 140},
                                               {Qt::CTRL | Qt::Key_R, 110},
                                               {Qt::CTRL | Qt::Key_P, 111},
                                               {Qt::CTRL | Qt::Key_N, 101},
                                               {Qt::CTRL | Qt::SHIFT | Qt::Key_F12, 112},
                                               {Qt::Key_F3, 24328},
                                               {Qt::Key_F2, 149},
                                               {Qt::Key_F8, 151},
                                               {Qt::CTRL | Qt::Key_F, 24326},
                                               {Qt::CTRL | Qt::Key_T, 113},
                                               {Qt::CTRL | Qt::Key_L, 136},
                                               {Qt::CTRL | Qt::Key_C, 24321},
                                               {Qt::CTRL | Qt::Key_V, 24322},
                                               {Qt::CTRL | Qt::Key_A, 132},
                                               {Qt::Key_F11, 24338},
                                               {Qt::Key_F10, 210},
                                               {Qt::Key_F6, 142},
                                               {Qt::Key_F7, 143},
                                               {Qt::CTRL | Qt::Key_E, 122},
                                               {Qt::CTRL | Qt::Key_J, 260},
                                           }};
    return table;
}

} // namespace tarn
