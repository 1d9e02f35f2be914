#pragma once

#include "tarnmenu/logic/tarn_menu_model.h"

#include <string>

namespace tarn {

// The menu as an indented outline in UTF-8, one entry a line, four blanks a level:
// "904  Dear" for an item with its command number, "----" for a separator,
// "== column 2 ==" where a column begins, a submenu's title followed by its entries
// ("&Edit..." and "&TarnMenu..." with the commands of TOOLEDPOPUP and TOOLPOPUP).
std::string tarnMenuOutline(const TarnMenuModel& model);

} // namespace tarn
