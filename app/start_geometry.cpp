/*
 * Picks the frame's first rectangle and show command from saved values and the screen size, with
 * no state of its own.
 */
#include "app/start_geometry.h"

namespace tarn {

FrameRectangle startingRectangle(const SavedFrameState& saved, int screenWidth, int screenHeight) {
    if (saved.x != 0 || saved.y != 0 || saved.width != 0 || saved.height != 0)
        return {saved.x, saved.y, saved.width, saved.height};
    // Both comparisons are strict and must both hold: a 1024 x 600 screen fails here and gets 640
    // x 480.
    if (screenWidth > 800 && screenHeight > 600)
        return {0, 0, 800, 600};
    if (screenWidth > 640 && screenHeight > 480)
        return {0, 0, 640, 480};
    return {0, 0, screenWidth, screenHeight};
}

int adjustShowCommand(int showCommand, bool notMaximized) {
    if (showCommand == showCommandShow && notMaximized)
        return showCommandNormal;
    if (!notMaximized && showCommand != showCommandMinimized)
        return showCommandMaximized;
    return showCommand;
}

} // namespace tarn
