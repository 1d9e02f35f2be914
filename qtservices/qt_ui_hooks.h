#pragma once

class QWidget;

namespace tarn {

// Fills the hooks of core/ui_hooks.h for the Qt windows over frame: event pumping, the
// wait cursor while the mouse is over the frame, enabling the frame and destroying the
// progress dialog. The status-bar hook is left to the status bar.
void installQtUiHooks(QWidget* frame);

} // namespace tarn
