#pragma once

#include <utility>
#include <vector>

namespace tarn {

// What the Edit popup's state depends on, gathered by the editor window.
struct EditMenuFacts {
    bool clipboardHasText = false;
    bool hasSelection = false;
    bool canUndo = false; // the control's own undo or the editor's own undo
    bool textEmpty = true;
};

// Command id and whether it is enabled, for every item the rule covers.
using EditMenuStates = std::vector<std::pair<int, bool>>;

// Paste needs clipboard text; Cut, Copy, Delete, Convert into Paragraph, Lower and
// Upper Case a selection; Undo something to undo; Select All and Clear All a text.
EditMenuStates editMenuState(const EditMenuFacts& facts);

// The state of one id in the list; false when the id is not covered.
bool isEnabled(const EditMenuStates& states, int id);

} // namespace tarn
