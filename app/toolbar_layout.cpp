/*
 * Slot positions are not stored: toolbarSlotRect adds up the steps of the slots before it in its
 * row, and toolbarSlotAt picks a row by y and tests x against those same rectangles, so hits
 * follow the layout.
 */
#include "app/toolbar_layout.h"

#include "resources/toolbar_slots.h"

namespace tarn {
namespace {

constexpr int rowGap = 4;
// This is (58 - 44 - 4) / 2 = 5, so the second row starts at 5 + 22 + 4 = 31 and its last pixel
// line is 52.
constexpr int firstRowTop = (toolbarHeight - 2 * toolbarButtonHeight - rowGap) / 2;
constexpr int secondRowTop = firstRowTop + toolbarButtonHeight + rowGap;
constexpr int rowLeft = 8;
constexpr int buttonStep = 23;
constexpr int separatorStep = 12;
constexpr int lastHitY = 52;

int firstSlotOfRow(int slot) {
    return slot < toolbarFirstSecondRowSlot ? 0 : toolbarFirstSecondRowSlot;
}

} // namespace

QRect toolbarSlotRect(int slot) {
    if (slot < 0 || slot >= toolbarSlotCount)
        return {};
    const auto& table = toolbarSlots();
    int x = rowLeft;
    for (int i = firstSlotOfRow(slot); i < slot; ++i)
        x += table[i].separator() ? separatorStep : buttonStep;
    const int top = slot < toolbarFirstSecondRowSlot ? firstRowTop : secondRowTop;
    const int width = table[slot].separator() ? separatorStep : toolbarButtonWidth;
    return QRect(x, top, width, toolbarButtonHeight);
}

int toolbarSlotAt(QPoint point) {
    int first = 0;
    int last = toolbarFirstSecondRowSlot;
    if (point.y() < firstRowTop || point.y() > lastHitY)
        return -1;
    if (point.y() >= firstRowTop + toolbarButtonHeight) {
        first = toolbarFirstSecondRowSlot;
        last = toolbarSlotCount;
    }
    const auto& table = toolbarSlots();
    for (int slot = first; slot < last; ++slot) {
        if (table[slot].separator())
            continue;
        // Neighbouring buttons share a column and the lower slot wins: buttons starting at 8 and
        // 31 both cover x = 31, which goes to the first.
        const QRect rect = toolbarSlotRect(slot);
        if (point.x() >= rect.left() && point.x() <= rect.right())
            return slot;
    }
    return -1;
}

} // namespace tarn
