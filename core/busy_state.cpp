/*
 * Holds the program-wide busy flags and passes their visible effects on to the interface hooks; a
 * hook that is not set is skipped. A long operation goes from beginLongOperation through repeated
 * pollLongOperation calls to endLongOperation, which the poll calls itself once it sees
 * cancelRequested.
 */
#include "core/busy_state.h"

#include "core/messages.h"
#include "core/ui_hooks.h"

namespace tarn {

bool waitCursorShown = false;
bool longOperationRunning = false;
bool cancelRequested = false;
QPointer<QObject> progressDialog;

namespace {
constexpr std::uint16_t cancelHintText = 145;
} // namespace

void beginWaitCursor() {
    flushPaintMessages();
    waitCursorShown = true;
    if (uiHooks().setWaitCursor)
        uiHooks().setWaitCursor(true);
}

void endWaitCursor() {
    if (uiHooks().setWaitCursor)
        uiHooks().setWaitCursor(false);
    // The flag is not counted: one end undoes any number of begins.
    waitCursorShown = false;
}

void flushPaintMessages() {
    if (uiHooks().pumpPaintEvents)
        uiHooks().pumpPaintEvents();
}

void flushAllMessages() {
    if (uiHooks().pumpAllEvents)
        uiHooks().pumpAllEvents();
}

void enableFrame(bool enable) {
    if (uiHooks().enableFrame)
        uiHooks().enableFrame(enable);
}

void beginLongOperation(const char* text, bool asGiven) {
    cancelRequested = false;
    const char* shown = asGiven ? text : formatText(cancelHintText, text ? text : "");
    if (uiHooks().showStatusText)
        uiHooks().showStatusText(shown ? shown : "");
    longOperationRunning = true;
}

bool pollLongOperation() {
    // Must come before the test, because the key press or click that sets cancelRequested arrives
    // through these events.
    flushAllMessages();
    if (!cancelRequested)
        return false;
    endLongOperation();
    return true;
}

void endLongOperation() {
    cancelRequested = false;
    longOperationRunning = false;
    if (QObject* dialog = progressDialog.data()) {
        // Cleared before the dialog goes, so that code run by its destruction no longer finds it
        // here and cannot destroy it again.
        progressDialog.clear();
        if (uiHooks().destroyProgressDialog)
            uiHooks().destroyProgressDialog(dialog);
        else
            delete dialog;
    }
    if (uiHooks().showStatusText)
        uiHooks().showStatusText(std::string());
}

} // namespace tarn
