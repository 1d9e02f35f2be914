#pragma once

#include "core/font_choice.h"
#include "folder/folder_header.h"

#include <map>
#include <string>

// The folder options dialog TARNOPTIONS as fields by control id: what fills it from a
// folder header and how its answer goes back into the header.
namespace tarn {

namespace tarnoptions {
inline constexpr const char* resource = "TARNOPTIONS";
inline constexpr const char* title = "Options for this TarnFolder";
inline constexpr int folderTitle = 101;
inline constexpr int openAtLastPosition = 102;
inline constexpr int fontButton = 103;
inline constexpr int tabSize = 104;
inline constexpr int openOnTop = 105;
inline constexpr int restoreDesktop = 106;
inline constexpr int openCascaded = 107;
inline constexpr int prefixNone = 108;
inline constexpr int prefixDate = 109;
inline constexpr int prefixDateTime = 110;
inline constexpr int noOpenOnAdd = 111;
inline constexpr int longDate = 112;
inline constexpr int noBackup = 113;
inline constexpr int helpButton = 998;
// The font the dialog holds (FontChoice::toField), not a control of the resource.
inline constexpr int font = 1101;
// "1" while the folder has never been saved: the title shows "Untitled", disabled.
inline constexpr int titleLocked = 1102;
inline constexpr int helpContext = 390;
inline constexpr int maxTitleLength = 40;
inline constexpr const char* untitled = "Untitled";
} // namespace tarnoptions

// The fields that fill TARNOPTIONS. neverSaved: the folder has no file yet.
std::map<int, std::string> folderOptionsFields(const TFolderHeader& header, bool neverSaved);
// Stores the answer in the header: false (header unchanged) after message 138 when the
// tab size is not acceptable. Turning Restore desktop on while NoRestoreFolder is set in
// the settings file shows message 421 (and is stored all the same).
bool readFolderOptionsFields(const std::map<int, std::string>& fields, TFolderHeader& header);

// The font of a folder header, and the header with another font and its point size.
FontChoice folderEditorFont(const TFolderHeader& header);
void setFolderEditorFont(TFolderHeader& header, const FontChoice& font);

} // namespace tarn
