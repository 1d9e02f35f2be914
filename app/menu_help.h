#pragma once

#include <string>

namespace tarn {

// The help context that F1 on a highlighted menu item opens: 375 for the recent files,
// 376 for the list of open windows (items "&" and a digit), otherwise the command id
// plus 5000, or plus 6000 or 7000 for the commands whose help differs by the menu shown
// (currentKind: the kind whose menu is installed, -1 for the frame's own).
int menuHelpContext(int id, const std::string& itemText, int currentKind);

} // namespace tarn
