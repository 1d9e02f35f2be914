#pragma once

#include "app/start_geometry.h"

class QWidget;

namespace tarn {

// Gives a top-level window the rectangle as its window rectangle, border and title
// included. The window system tells the size of the border and title only once the
// window is shown and decorated, so the inner size is set again when they become known,
// as long as nothing else has resized the window or changed its state meanwhile.
void placeWindowRectangle(QWidget* window, const FrameRectangle& rectangle);

} // namespace tarn
