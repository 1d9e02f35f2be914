// TOOLPOPUP and TOOLEDPOPUP: the two submenus every TarnMenu carries. Their entries are
// the pop-up menus' items (not a menu bar's popups).
#include "resources/menus/menu_list.h"

namespace tarn {

const MenuResource& toolPopupResource() {
    static const MenuResource menu{
        "TOOLPOPUP",
        0,
        {menuCommand(900), menuCommand(901), menuCommand(902), menuCommand(903)},
    };
    return menu;
}

const MenuResource& toolEditPopupResource() {
    static const MenuResource menu{
        "TOOLEDPOPUP",
        0,
        {menuCommand(24325), menuSeparator(), menuCommand(24320), menuCommand(24321),
         menuCommand(24322), menuCommand(24323), menuSeparator(), menuCommand(132), menuSeparator(),
         menuPopup("TarnMenu...", toolPopupResource().popups), menuSeparator(), menuCommand(122)},
    };
    return menu;
}

} // namespace tarn
