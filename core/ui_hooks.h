#pragma once

#include <functional>
#include <string>

class QObject;

// What the headless services need from the windows. The window side fills these at
// start-up (the Qt platform library, the status bar); an empty hook does nothing, so
// the command-line tool and headless tests run without windows.
namespace tarn {

struct UiHooks {
    // Dispatches every pending event.
    std::function<void()> pumpAllEvents;
    // Dispatches pending paint events only.
    std::function<void()> pumpPaintEvents;
    // Shows the hourglass (true) or the arrow (false) when the mouse is over the frame.
    std::function<void(bool wait)> setWaitCursor;
    // Enables or disables input to the frame.
    std::function<void(bool enable)> enableFrame;
    // Shows a text (UTF-8) in the status bar; an empty text clears it.
    std::function<void(const std::string& text)> showStatusText;
    // Destroys the progress dialog of a long operation; empty: the object is deleted.
    std::function<void(QObject* dialog)> destroyProgressDialog;
};

UiHooks& uiHooks();

} // namespace tarn
