#include "resources/menus/shared_popups.h"

namespace tarn {

MenuItemResource textFilePopup() {
    return menuPopup("Text &File...", {menuCommand(114), menuCommand(113)});
}

MenuItemResource optionsPopup() {
    return menuPopup("&Options",
                     {menuCommand(190), menuCommand(196), menuCommand(197), menuSeparator(),
                      menuCommand(193), menuCommand(194), menuCommand(198)});
}

MenuItemResource windowPopup() {
    return menuPopup("&Window",
                     {menuCommand(24336), menuCommand(212), menuCommand(24337), menuCommand(24335),
                      menuSeparator(), menuCommand(24338), menuCommand(210), menuCommand(211),
                      menuSeparator(), menuCommand(214), menuCommand(213)});
}

MenuItemResource helpPopup() {
    return menuPopup("&Help", {menuCommand(230), menuCommand(241), menuCommand(236),
                               menuCommand(235), menuCommand(237), menuCommand(234),
                               menuCommand(231), menuSeparator(), menuCommand(233)});
}

} // namespace tarn
