#pragma once

#include "core/font_choice.h"

#include <functional>

namespace tarn {

struct TFolderHeader;

// TARNOPTIONS, the options of one folder, through the dialog service: title, tab size,
// font and points, how topics open, the new topic prefix, long date, restore desktop,
// no topic window on add, no backup; help context 390. neverSaved: the folder has no
// file yet (the title shows "Untitled" and is not asked). True and header changed on
// OK; false and nothing changed on Cancel.
void registerFolderOptionsDialog();
bool runFolderOptionsDialog(TFolderHeader& header, bool neverSaved, const FontChoice& defaultFont,
                            const std::function<void(int context)>& help);

} // namespace tarn
