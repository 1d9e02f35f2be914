#pragma once

// The keyboard rules of the topic list: what a key press does, given the list's and
// the program's state.
namespace tarn {

enum class ListKey { enter, escape, space, up, down, shiftOrCtrl, other };

struct ListKeyState {
    bool busy = false;          // the wait cursor shows or a long operation runs
    bool longOperation = false; // a cancellable long operation runs
    bool dragging = false;
    bool shift = false;
    int selectedCount = 0;
    int firstSelected = -1;
    int count = 0;
};

enum class ListKeyAction {
    openSelection,          // as a double click does
    cancelThenDefault,      // request the long operation's cancellation, then default
    ignore,                 // the key does nothing
    updateDragCursor,       // Shift or Ctrl changed while dragging
    deselectAllThenDefault, // an arrow key leaves a multiple selection
    defaultProcessing,
};

ListKeyAction listKeyAction(ListKey key, const ListKeyState& state);

} // namespace tarn
