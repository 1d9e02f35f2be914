#pragma once

#include "platform/dialog_service.h"

#include <optional>
#include <string>

// Where the file dialogs start, and the directory they remember between runs.
namespace tarn {

// The directory a file dialog starts in: that of the document it is asked for
// (documentPath, empty for none or an untitled one), else the directory a file dialog
// of the program was last used in (LastDialogDirectory of the settings file), else the
// user's documents directory, else the home directory. A directory that does not exist,
// or lies in the settings or the data directory, is passed over; empty when none is left.
std::string fileDialogStartDirectory(const std::string& documentPath);

// Remembers the directory of a file chosen in a file dialog, unless it lies in the
// settings or the data directory.
void rememberFileDialogChoice(const std::string& chosenPath);

// Runs an "OPENFILE" or "SAVEFILE" request through the dialog service: a request
// without a start directory gets fileDialogStartDirectory(documentPath), a proposed
// name whose directory is passed over keeps only its file name, and the first chosen
// file of a dialog ended with OK is remembered.
DialogResult runFileDialog(DialogRequest request, const std::string& documentPath);

// The name field of a file dialog ended with OK (empty when it has none; several
// chosen files one a line); nothing when the dialog ended otherwise.
std::optional<std::string> chosenFileName(const DialogResult& result);

} // namespace tarn
