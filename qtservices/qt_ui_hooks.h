#pragma once

#include <functional>

class QWidget;

namespace tarn {

// Fills the hooks of core/ui_hooks.h for the Qt windows over frame: event pumping, the
// wait cursor while the mouse is over the frame, enabling the frame and destroying the
// progress dialog. The status-bar hook is left to the status bar. Once startupComplete
// answers true, the frame shows the hourglass whenever the pointer is over it while the
// wait cursor is on, also when the pointer comes in after the wait began.
void installQtUiHooks(QWidget* frame, std::function<bool()> startupComplete = {});

} // namespace tarn
