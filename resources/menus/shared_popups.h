#pragma once

#include "resources/menu_resources.h"

// Popups that several menus carry alike: the frame's Text File, Options, Window and Help
// popups. The child menus show them in their own places.
namespace tarn {

MenuItemResource textFilePopup();
MenuItemResource optionsPopup();
MenuItemResource windowPopup();
MenuItemResource helpPopup();

} // namespace tarn
