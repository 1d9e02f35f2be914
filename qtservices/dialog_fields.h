#pragma once

#include <map>
#include <string>

class QWidget;

namespace tarn {

// Puts texts into the controls of dialog by their ids: line and text edits take the text,
// check and radio buttons "1" (checked) or "0", spin boxes a number, combo boxes their
// current text, labels their text; lists their items one a line (tree lists their rows,
// columns separated by tabs), coming back as the index of the current one (-1: none). Ids without a control are ignored.
void putDialogFields(QWidget* dialog, const std::map<int, std::string>& fields);

// The contents of every input control of dialog that carries an id, in the same forms.
std::map<int, std::string> takeDialogFields(QWidget* dialog);

} // namespace tarn
