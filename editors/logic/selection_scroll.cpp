/*
 * Moves the view no further than the selection's line needs.
 */
#include "editors/logic/selection_scroll.h"

namespace tarn {

int firstVisibleLineFor(int selectionLine, int firstVisibleLine, int visibleLines) {
    if (visibleLines < 1)
        visibleLines = 1;
    if (selectionLine >= firstVisibleLine + visibleLines)
        return selectionLine - visibleLines + 1;
    if (selectionLine < firstVisibleLine)
        return selectionLine;
    return firstVisibleLine;
}

} // namespace tarn
