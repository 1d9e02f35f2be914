#pragma once

#include "editors/logic/search_dialog_fields.h"
#include "editors/logic/search_settings.h"

// The folder window's Search (1000) and Replace (1001) dialogs, asked for through the
// dialog service (resources and control ids in search_dialog_fields.h), and how
// their controls carry the search settings.
namespace tarn {

enum class FolderSearchDialog {
    find,    // Find: dialog 1000
    replace, // Replace: dialog 1001
    select,  // Select Topics Containing Text: dialog 1000 without the start-at-first box
             // (the request leaves control 102 out; the dialog then hides it)
};

// Runs the dialog over settings. On OK with a non-empty search text the settings take
// the dialog's fields and the result is true: box 102 is on when the bit value 2 of
// searchFlags is clear and sets that bit back (not in the select variant), box 4088
// sets the bit value 1. Otherwise the settings stay as they were.
bool runFolderSearchDialog(TSearchSettings& settings, FolderSearchDialog kind);

} // namespace tarn
