#pragma once

#include <QObject>
#include <QPointer>

// The program-wide busy state: the wait cursor and cancellable long operations. While
// waitCursorShown or longOperationRunning is set, handlers that would change data do
// nothing; they are the only guard against re-entrance through event pumping.
namespace tarn {

extern bool waitCursorShown;
extern bool longOperationRunning;
// Set by Escape in the frame, a topic list or an editor, or by the progress dialog's
// Cancel button; seen by the next pollLongOperation.
extern bool cancelRequested;
// The modeless dialog of the running long operation, registered by whoever makes it.
extern QPointer<QObject> progressDialog;

// The wait cursor shows or a long operation runs: handlers that change data do nothing.
inline bool programBusy() {
    return waitCursorShown || longOperationRunning;
}

void beginWaitCursor();
void endWaitCursor();
void flushPaintMessages();
void flushAllMessages();
void enableFrame(bool enable);

// Starts a long operation: shows text in the status bar, as given or inside text 145
// ("Press ESC to cancel operation: ...").
void beginLongOperation(const char* text, bool asGiven = false);
// Dispatches pending events; true when the operation was cancelled (it is then ended).
bool pollLongOperation();
// Ends the long operation: clears the flags and the status bar, destroys progressDialog.
void endLongOperation();

} // namespace tarn
