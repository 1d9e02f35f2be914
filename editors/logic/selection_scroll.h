#pragma once

// The editor's own scrolling when a selection is set: a selection whose first line
// lies below the view scrolls up until that line is the last visible one; one above
// the view scrolls down until it is the first. Lines are counted from 0.
namespace tarn {

// The first visible line after setting a selection that starts on selectionLine.
int firstVisibleLineFor(int selectionLine, int firstVisibleLine, int visibleLines);

} // namespace tarn
