/*
 * Decides what a key press does from the key and a snapshot of the list's state, changing nothing
 * itself; the tests run in order and the first match wins.
 */
#include "folderwin/logic/topic_list_keys.h"

namespace tarn {

ListKeyAction listKeyAction(ListKey key, const ListKeyState& s) {
    if (key == ListKey::enter)
        return s.busy ? ListKeyAction::ignore : ListKeyAction::openSelection;
    if (key == ListKey::escape && s.longOperation)
        return ListKeyAction::cancelThenDefault;
    // Enter and a cancelling Escape have returned above, so a long operation swallows whatever key
    // is left.
    if (s.longOperation || key == ListKey::space)
        return ListKeyAction::ignore;
    if (key == ListKey::shiftOrCtrl)
        return s.dragging ? ListKeyAction::updateDragCursor : ListKeyAction::defaultProcessing;
    if (s.shift || (key != ListKey::up && key != ListKey::down))
        return ListKeyAction::defaultProcessing;
    if (s.selectedCount >= 2)
        return ListKeyAction::deselectAllThenDefault;
    if (key == ListKey::up && s.firstSelected == 0)
        return ListKeyAction::ignore;
    // In an empty list without a selection, -1 == 0 - 1 would match, so firstSelected >= 0 is
    // tested too.
    if (key == ListKey::down && s.firstSelected >= 0 && s.firstSelected == s.count - 1)
        return ListKeyAction::ignore;
    return ListKeyAction::defaultProcessing;
}

} // namespace tarn
