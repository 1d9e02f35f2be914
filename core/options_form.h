#pragma once

#include "core/general_options.h"

#include <map>
#include <string>

// The general options dialog GENOPTIONS as fields by control id (what the dialog
// service carries), and the rules both options dialogs share.
namespace tarn {

namespace genoptions {
inline constexpr const char* resource = "GENOPTIONS";
inline constexpr const char* title = "General Desktop Options";
inline constexpr int fontButton = 101;
inline constexpr int tabSize = 102;
inline constexpr int restoreDesktop = 103;
inline constexpr int noReorderConfirmation = 104;
inline constexpr int noMoveConfirmation = 105;
inline constexpr int noPathInTitles = 106;
inline constexpr int noSaveConfirmation = 107;
inline constexpr int helpButton = 998;
// The font the dialog holds (FontChoice::toField), not a control of the resource.
inline constexpr int font = 1101;
inline constexpr int helpContext = 302;
} // namespace genoptions

// Reads a tab size entry: a number from 2 to 16. Otherwise shows "Invalid tabsize.
// Allowed range is 2 to 16." (message 138) and gives false; an empty entry too.
bool readTabSizeEntry(const std::string& text, int& size);

// The fields that fill GENOPTIONS: the tab size as "%d", the check boxes, the font.
std::map<int, std::string> generalOptionsFields(const GeneralOptions& options);
// Stores the dialog's tab size, font and check boxes; false (options unchanged) after
// message 138 when the tab size is not acceptable.
bool readGeneralOptionsFields(const std::map<int, std::string>& fields, GeneralOptions& options);

} // namespace tarn
