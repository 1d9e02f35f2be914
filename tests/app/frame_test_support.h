#pragma once

#include "app/organizer_frame.h"

#include <memory>

// The frame in window tests: started offscreen, and closed with whatever is still open.
namespace tarn {
class TFolderWindow;
}

namespace tarn::test {

// A frame shown offscreen whose start-up has completed (a start-up that does not
// complete ends the test program).
std::unique_ptr<TOrganizerFrame> startFrame();
// The frame's folder window at index (in the order they were made), or null.
TFolderWindow* folderWindowAt(TOrganizerFrame& frame, int index = 0);
// Closes every child without questions, then the frame.
void closeFrame(std::unique_ptr<TOrganizerFrame>& frame);

} // namespace tarn::test
