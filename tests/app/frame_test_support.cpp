/*
 * Starts a frame for tests that do without the fixture class and closes it again. startFrame()
 * hands ownership to the caller, and closeFrame() shuts the children down, lets queued events run,
 * then destroys the frame and leaves the caller's pointer null.
 */
#include "frame_test_support.h"

#include "folderwin/folder_window.h"

#include <QTest>

namespace tarn::test {

std::unique_ptr<TOrganizerFrame> startFrame() {
    auto frame = std::make_unique<TOrganizerFrame>();
    frame->resize(800, 600);
    frame->show();
    if (!QTest::qWaitFor([&] { return frame->startupComplete(); }))
        qFatal("the frame's start-up did not complete");
    return frame;
}

TFolderWindow* folderWindowAt(TOrganizerFrame& frame, int index) {
    auto children = frame.childrenOfKind(folderWindowKind);
    return index < int(children.size()) ? static_cast<TFolderWindow*>(children[index]) : nullptr;
}

void closeFrame(std::unique_ptr<TOrganizerFrame>& frame) {
    if (!frame)
        return;
    for (int kind = 0; kind < 3; ++kind)
        for (TMdiChild* child : frame->childrenOfKind(kind))
            child->shutDown();
    QTest::qWait(1);
    frame.reset();
}

} // namespace tarn::test
