#pragma once

#include "core/font_choice.h"
#include "core/general_options.h"

#include <functional>

namespace tarn {

// GENOPTIONS, the general options dialog, through the dialog service: the tab size of
// text file editors (2 to 16, message 138 otherwise and the dialog comes back), their
// font through the font picker (defaultFont when none is set), the five check boxes,
// help context 302. True and options changed on OK; false and nothing changed on Cancel.
void registerGeneralOptionsDialog();
bool runGeneralOptionsDialog(GeneralOptions& options, const FontChoice& defaultFont,
                             const std::function<void(int context)>& help);

} // namespace tarn
