#pragma once

#include <vector>

// Moving the selected items of a list as one block: where the move commands put the
// block, and the new order of the part of the list that changes.
namespace tarn {

// The move commands of the topic list (their numbers are the commands' kinds).
enum class MoveKind { up = 0, down = 1, toTop = 2, toBottom = 3 };

// The target index that the command hands to a block move, or -1 when the block is at
// that end already (or nothing is selected). selected is ascending.
int moveSelectionTarget(MoveKind kind, const std::vector<int>& selected, int count);

// The new order of the span first .. first + order.size() - 1: order[i] is the old index
// of the item that comes to position first + i. Items outside the span keep their place.
struct BlockMove {
    int first = 0;
    int blockStart = 0; // new index of the first selected item
    std::vector<int> order;

    bool empty() const { return order.empty(); }
    // Some item comes to another place (an empty plan, or one that leaves every item
    // where it was, changes nothing).
    bool changesOrder() const;
};

// The selected items (ascending, not empty) placed in their relative order as one
// contiguous block at target:
// - before the selection: the block starts at target, the unselected items from there
//   to the last selected one follow it;
// - after the selection: the block ends at target, the unselected items between the
//   first selected one and target come before it;
// - inside the selection's span: the unselected items up to target, the block, then the
//   unselected items after target up to the last selected one.
// Empty for an empty selection.
BlockMove planBlockMove(const std::vector<int>& selected, int target);

} // namespace tarn
