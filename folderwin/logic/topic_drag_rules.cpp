/*
 * Turns plain facts about a drag, such as the pointer's distance, what lies beneath it and the
 * keys held, into decisions on starting, feedback, scrolling and the drop. The functions keep no
 * state and touch no window: the caller gathers the facts for each call and carries out the
 * answer.
 */
#include "folderwin/logic/topic_drag_rules.h"

#include <cstdlib>

namespace tarn {

bool dragThresholdPassed(int dx, int dy) {
    // Both limits are exclusive: 20 across with 10 down starts nothing, 21 across does.
    return std::abs(dx) > dragThresholdX || std::abs(dy) > dragThresholdY;
}

DragFeedback dragFeedback(DragTarget target, bool ctrl, bool shift, bool multi) {
    DragFeedback feedback;
    switch (target) {
    case DragTarget::outside:
        return feedback;
    case DragTarget::otherFolder:
        // Ctrl is tested first, so Ctrl together with Shift still links.
        if (ctrl) {
            feedback.cursor = DragCursor::link;
            return feedback;
        }
        if (!shift) {
            feedback.cursor = multi ? DragCursor::multiNotePlus : DragCursor::notePlus;
            feedback.copyStatus = true;
            return feedback;
        }
        break;
    default:
        break;
    }
    feedback.cursor = multi ? DragCursor::multiNote : DragCursor::note;
    return feedback;
}

const char* dragCursorName(DragCursor cursor) {
    switch (cursor) {
    case DragCursor::arrow:
        return nullptr;
    case DragCursor::note:
        return "NOTE_CURSOR";
    case DragCursor::multiNote:
        return "MULTNOTE_CURSOR";
    case DragCursor::notePlus:
        return "NOTP_CURSOR";
    case DragCursor::multiNotePlus:
        return "MULTNOTP_CURSOR";
    case DragCursor::link:
        return "LINK_CURSOR";
    }
    return nullptr;
}

AutoScroll autoScrollFor(const DragZones& z, bool userOrder) {
    if (!z.insideFolderWindow || !userOrder)
        return AutoScroll::off;
    // With a list from 130 to 380 in a window from 100 to 400, pointer position 380 scrolls down,
    // 379 does not scroll and 129 scrolls up.
    if (z.pointerY >= z.listBottom && z.pointerY < z.windowBottom)
        return AutoScroll::down;
    if (z.pointerY >= z.windowTop && z.pointerY < z.listTop)
        return AutoScroll::up;
    return AutoScroll::off;
}

DropAction dropActionFor(DragTarget target, bool userOrder, bool anySelected) {
    switch (target) {
    case DragTarget::otherFolder:
    case DragTarget::editor:
        return anySelected ? DropAction::sendToTarget : DropAction::nothing;
    case DragTarget::thisList:
        // The selection plays no part here: a sorted list refuses even when nothing is selected.
        return userOrder ? DropAction::reorder : DropAction::refuseSorted;
    default:
        return DropAction::nothing;
    }
}

} // namespace tarn
