#pragma once

#include "editors/logic/search_dialog_fields.h"
#include "editors/logic/search_settings.h"

class QWidget;

// The editors' Find (resource 32528) and Replace (32529) dialogs.
namespace tarn {

inline constexpr const char* findDialogResource = "32528";
inline constexpr const char* replaceDialogResource = "32529";

// Registers the Qt widgets of the editor dialogs (Find, Replace and the input dialog)
// and of the folder window's Search and Replace (1000, 1001, which carry the boxes of
// search_dialog_fields.h as well) with the Qt dialog service; called once at start-up.
void registerEditorDialogs();

// Runs the Find or Replace dialog through the dialog service over the fields of an
// edit window's settings. True on Ok with a non-empty search text; the settings then
// hold the dialog's fields. Otherwise they are left as they were.
bool runSearchDialog(TSearchSettings& settings, bool replace, QWidget* owner);

} // namespace tarn
