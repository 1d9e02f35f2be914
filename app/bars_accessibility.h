#pragma once

// What screen readers see of the frame's bars: the toolbar as a tool bar whose
// buttons are named by their help texts and can be pressed, the status bar as a
// status bar. Installed once, before the bars are made.
namespace tarn {

void installBarsAccessibility();

} // namespace tarn
