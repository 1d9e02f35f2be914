#pragma once

#include "app/organizer_frame.h"
#include "platform/scripted_dialog_service.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QList>
#include <QStringList>
#include <QUrl>

namespace tarn {
class TFolderWindow;
class TTopicEditWindow;
} // namespace tarn

namespace tarn::test {

// A folder file with these topics and texts; its path.
std::string writeFolderWithTexts(const std::string& directory, const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& topics);
// The same with the text "text of NAME" for each topic.
std::string writeFolder(const std::string& directory, const std::string& name,
                        const std::vector<std::string>& topics);
std::string writeText(const std::string& directory, const std::string& name,
                      const std::string& text);

// The active child when it is a topic editor, else null.
TTopicEditWindow* currentTopicEditor(TOrganizerFrame& frame);
// The names the folder window's list shows, in list order.
QStringList listedTopicNames(TFolderWindow* window);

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
    // The folder window made last, or null.
    TFolderWindow* newestFolderWindow() const;
    // Waits for the folder window made last to load; it, or null if none loads.
    TFolderWindow* loadedNewestFolderWindow() const;
    TTopicEditWindow* currentEditor() const { return currentTopicEditor(*frame); }
    // A folder window for the file, loaded; null if none loads.
    TFolderWindow* opened(const std::string& path);
    // A folder window for a new folder, loaded; null if none loads.
    TFolderWindow* newFolder();
    // Exactly these items of the window's list selected.
    static void select(TFolderWindow* window, std::initializer_list<int> items);
    // The folder file opened, and its topic in an editor that shows its text; null if not.
    TTopicEditWindow* openTopic(const std::string& folder, const std::string& topic);
    // The next dialog is an error box whose body contains the text; it is closed with OK.
    void expectError(const std::string& text);
    // Puts an opener in the desktop's place that records what it is given in
    // handedToDesktop, so nothing leaves the test; finish() gives the desktop's back.
    void recordDesktopOpens();

    ScriptedDialogService dialogs;
    QList<QUrl> handedToDesktop;
    std::unique_ptr<TOrganizerFrame> frame;
    std::string work;

private:
    std::unique_ptr<ScopedDialogService> scope;
};

} // namespace tarn::test
