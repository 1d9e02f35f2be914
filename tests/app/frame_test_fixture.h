#pragma once

#include "app/organizer_frame.h"
#include "platform/scripted_dialog_service.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarn {
class TFolderWindow;
}

namespace tarn::test {

// A folder file with these topics and texts; its path.
std::string writeFolderWithTexts(const std::string& directory, const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& topics);
// The same with the text "text of NAME" for each topic.
std::string writeFolder(const std::string& directory, const std::string& name,
                        const std::vector<std::string>& topics);
std::string writeText(const std::string& directory, const std::string& name,
                      const std::string& text);

// What the frame's window tests share: a scripted dialog service that fails the test on
// an unexpected dialog, a fresh scratch directory, and a started frame whose windows
// close without questions when the test is done. Call prepare() in init() and finish()
// in cleanup().
class FrameTestFixture {
protected:
    // The first run of a version opens the introduction; call once, before the tests.
    static void passFirstRunOfVersion();
    void prepare(const std::string& scratchPrefix);
    void finish();
    TOrganizerFrame& started(int width = 800, int height = 600);
    TFolderWindow* folderWindow(int index = 0) const;

    ScriptedDialogService dialogs;
    std::unique_ptr<TOrganizerFrame> frame;
    std::string work;

private:
    std::unique_ptr<ScopedDialogService> scope;
};

} // namespace tarn::test
