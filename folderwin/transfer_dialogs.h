#pragma once

#include "folderwin/logic/transfer_options.h"

// The dialogs of importing, exporting and dropping files: IMPORTOPTIONS, EXPORTOPTIONS
// and DROPASK, asked for through the dialog service.
namespace tarn {

inline constexpr const char* importOptionsResource = "IMPORTOPTIONS";
inline constexpr const char* exportOptionsResource = "EXPORTOPTIONS";
inline constexpr const char* dropAskResource = "DROPASK";

// Control ids of the options dialogs (the fields of TImportOptions and TExportOptions).
namespace transferfield {
inline constexpr int delimiter = 101;
inline constexpr int joinLines = 102;
inline constexpr int appendDuplicates = 103;
inline constexpr int breakLines = 102;
inline constexpr int breakColumn = 103;
inline constexpr int noTopicName = 104;
inline constexpr int blankAround = 105;
inline constexpr int dashLine = 106;
} // namespace transferfield

// DROPASK's buttons.
inline constexpr int dropImportButton = 101;
inline constexpr int dropLinksButton = 102;

// Registers the Qt widgets of the three dialogs; called once at start-up.
void registerTransferDialogs();

// IMPORTOPTIONS over options: true on OK with a delimiter line (text 180 otherwise, and
// the dialog again); options then hold the dialog's fields.
bool runImportOptionsDialog(TImportOptions& options);
// EXPORTOPTIONS over options: true on OK with a valid column when breaking is on (text
// 139 otherwise, and the dialog again, the focus on the column).
bool runExportOptionsDialog(TExportOptions& options);

enum class DropChoice { importFiles, insertLinks, cancel };
DropChoice runDropAskDialog();

} // namespace tarn
