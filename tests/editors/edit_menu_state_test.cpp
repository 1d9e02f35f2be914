/*
 * Checks the rule that turns a few facts about the editor into the enabled state of the Edit menu
 * items, starting from default facts and changing a few at a time.
 */
#include "editors/logic/edit_menu_state.h"

#include "editors/logic/edit_commands.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using namespace editcmd;

TEST(EditMenuState, EachItemFollowsItsCondition) {
    // With default facts all the listed items are off, so an item enabled further down owes it to
    // a fact set there.
    EditMenuFacts none;
    const EditMenuStates off = editMenuState(none);
    for (int id : {undo, cut, copy, paste, deleteSelection, clearAll, selectAll,
                   convertIntoParagraph, lowerCase, upperCase})
        EXPECT_FALSE(isEnabled(off, id)) << id;

    EditMenuFacts sel;
    sel.hasSelection = true;
    sel.textEmpty = false;
    const EditMenuStates s = editMenuState(sel);
    for (int id : {cut, copy, deleteSelection, convertIntoParagraph, lowerCase, upperCase, clearAll,
                   selectAll})
        EXPECT_TRUE(isEnabled(s, id)) << id;
    EXPECT_FALSE(isEnabled(s, paste));
    EXPECT_FALSE(isEnabled(s, undo));

    EditMenuFacts clip;
    clip.clipboardHasText = true;
    clip.canUndo = true;
    const EditMenuStates c = editMenuState(clip);
    EXPECT_TRUE(isEnabled(c, paste));
    EXPECT_TRUE(isEnabled(c, undo));
    // The text is still empty by default here, so there is nothing to select.
    EXPECT_FALSE(isEnabled(c, selectAll));
    EXPECT_FALSE(isEnabled(c, find)); // not covered by the rule
}

} // namespace
} // namespace tarn
