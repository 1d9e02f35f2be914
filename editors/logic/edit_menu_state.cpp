/*
 * Turns the window's facts into a list of command and state pairs, which isEnabled searches from
 * the front.
 */
#include "editors/logic/edit_menu_state.h"

#include "editors/logic/edit_commands.h"

namespace tarn {

EditMenuStates editMenuState(const EditMenuFacts& facts) {
    using namespace editcmd;
    const bool sel = facts.hasSelection;
    const bool text = !facts.textEmpty;
    // find, replace and findNext have no entry, so isEnabled answers false for them whatever the
    // facts are.
    return {{undo, facts.canUndo},
            {cut, sel},
            {copy, sel},
            {paste, facts.clipboardHasText},
            {deleteSelection, sel},
            {clearAll, text},
            {selectAll, text},
            {convertIntoParagraph, sel},
            {lowerCase, sel},
            {upperCase, sel}};
}

bool isEnabled(const EditMenuStates& states, int id) {
    for (const auto& [command, enabled] : states)
        if (command == id)
            return enabled;
    return false;
}

} // namespace tarn
