#pragma once

#include "resources/menu_resources.h"

// Popups that several menus carry alike: the frame's Text File, Options, Window and Help
// popups. The child menus show them in their own places. Also the editors' common keys.
namespace tarn {

MenuItemResource textFilePopup();
MenuItemResource optionsPopup();
MenuItemResource windowPopup();
MenuItemResource helpPopup();

// The keys both editor tables carry (the text file editor's and the topic editor's).
std::vector<AcceleratorEntry> editorKeys();
// Entries followed by more entries.
std::vector<AcceleratorEntry> withKeys(std::vector<AcceleratorEntry> first,
                                       const std::vector<AcceleratorEntry>& more);

} // namespace tarn
