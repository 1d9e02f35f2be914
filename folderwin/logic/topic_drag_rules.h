#pragma once

// The rules of dragging topics out of a topic list: when a drag starts, which cursor
// and status text show over which window, when the list scrolls by itself, and what a
// drop does.
namespace tarn {

// A drag starts once the pointer is more than 20 pixels away from the press across or
// more than 10 pixels up or down.
inline constexpr int dragThresholdX = 20;
inline constexpr int dragThresholdY = 10;
bool dragThresholdPassed(int dx, int dy);

// What lies under the pointer.
enum class DragTarget {
    outside,         // no window of this program
    thisList,        // the list the topics come from
    ownFolderWindow, // the list's own folder window, outside the list
    otherFolder,     // another folder window or another topic list
    editor,          // an editor window (or its edit control)
    programWindow,   // any other window of this program
};

enum class DragCursor { arrow, note, multiNote, notePlus, multiNotePlus, link };

struct DragFeedback {
    DragCursor cursor = DragCursor::arrow;
    bool copyStatus = false; // show the "drop here to copy" status text (else none)
};

// Over another folder: Ctrl links, else without Shift it copies (the copy cursor and
// status text); a move (Shift), an editor and the program's other windows show the
// plain note cursor; outside the program the arrow. multi: two or more topics dragged.
DragFeedback dragFeedback(DragTarget target, bool ctrl, bool shift, bool multi);

// The resource name of a drag cursor ("NOTE_CURSOR", ...); null for the arrow.
const char* dragCursorName(DragCursor cursor);

enum class AutoScroll { off, up, down };

// Vertical positions in one coordinate system. While dragging in user order with the
// pointer inside the folder window: below the list scrolls down, above it up. off
// means the drag cursor is computed instead.
struct DragZones {
    int pointerY = 0;
    bool insideFolderWindow = false;
    int windowTop = 0, windowBottom = 0; // the folder window, bottom exclusive
    int listTop = 0, listBottom = 0;     // the list, bottom exclusive
};
AutoScroll autoScrollFor(const DragZones& zones, bool userOrder);

enum class DropAction {
    nothing,
    sendToTarget, // post the topic-drop message to the window under the pointer
    reorder,      // move the selection onto the item under the pointer
    refuseSorted, // tell that reordering is not allowed on a sorted list
};

// anySelected: at least one topic is selected when the button goes up.
DropAction dropActionFor(DragTarget target, bool userOrder, bool anySelected);

} // namespace tarn
