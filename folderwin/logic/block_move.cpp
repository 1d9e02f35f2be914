/*
 * Plans the move of selected list items as one block without touching the list itself. A move
 * command is first turned into a target index, then the target into a new order for the affected
 * span. Both steps read the selection's ends from the vector, so it must be ascending.
 */
#include "folderwin/logic/block_move.h"

#include <algorithm>

namespace tarn {

bool BlockMove::changesOrder() const {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != first + int(i))
            return true;
    return false;
}

// With 5 items and 1 and 3 selected, up gives 0 and down gives 4. With 0 and 2 selected, up gives
// -1, although the block has a gap.
int moveSelectionTarget(MoveKind kind, const std::vector<int>& selected, int count) {
    if (selected.empty())
        return -1;
    const int first = selected.front();
    const int last = selected.back();
    switch (kind) {
    case MoveKind::up:
        return first > 0 ? first - 1 : -1;
    case MoveKind::down:
        return last + 1 < count ? last + 1 : -1;
    case MoveKind::toTop:
        return first != 0 ? 0 : -1;
    case MoveKind::toBottom:
        return last + 1 != count ? count - 1 : -1;
    }
    return -1;
}

// With 1 and 4 selected and target 2, the span is 1 to 4, the order 2, 1, 4, 3 and blockStart 2. A
// target of -1 must be stopped by the caller, as it would widen the span to -1.
BlockMove planBlockMove(const std::vector<int>& selected, int target) {
    BlockMove move;
    if (selected.empty())
        return move;
    const int first = selected.front();
    const int last = selected.back();
    const int spanFirst = std::min(first, target);
    const int spanLast = std::max(last, target);
    move.first = spanFirst;
    move.order.reserve(std::size_t(spanLast - spanFirst + 1));

    // The unselected items of [from, to] in their order.
    auto next = selected.begin();
    // The cursor into the selection only moves forward, so one pass over the range is enough.
    auto addUnselected = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            while (next != selected.end() && *next < i)
                ++next;
            if (next == selected.end() || *next != i)
                move.order.push_back(i);
        }
    };
    auto addBlock = [&] {
        move.blockStart = spanFirst + int(move.order.size());
        move.order.insert(move.order.end(), selected.begin(), selected.end());
    };

    if (target < first) {
        addBlock();
        addUnselected(target, last);
    } else if (target > last) {
        addUnselected(first, target);
        addBlock();
    } else {
        addUnselected(first, target);
        addBlock();
        next = selected.begin();
        addUnselected(target + 1, last);
    }
    return move;
}

} // namespace tarn
