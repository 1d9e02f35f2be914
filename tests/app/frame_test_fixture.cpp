/*
 * Builds the surroundings a window test runs in and takes them down again: folder and text files
 * in a scratch directory, a scripted dialog service in place of the real one, and a shown frame.
 * Tests then open documents or dispatch commands, and the helpers run the event loop until the
 * window they want is ready or the wait times out. The window helpers dereference the frame, so
 * started() or an assignment to the frame comes before them. Taking down closes the windows while
 * the script still answers, and checks last that the script was used up.
 */
#include "frame_test_fixture.h"

#include "mdi/frame_services.h"
#include "core/busy_state.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "folder_builder.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "qtservices/desktop_opener.h"
#include "test_environment.h"

#include <QTest>

namespace tarn::test {

std::string writeFolderWithTexts(const std::string& directory, const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& topics) {
    FolderFileDescription description;
    for (const auto& [topic, text] : topics)
        description.addTopic(topic, text);
    const std::string path = directory + "/" + name;
    writeFile(path, buildFolderFile(description));
    return path;
}

std::string writeFolder(const std::string& directory, const std::string& name,
                        const std::vector<std::string>& topics) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& topic : topics)
        texts.emplace_back(topic, "text of " + topic + "\r\n");
    return writeFolderWithTexts(directory, name, texts);
}

std::string writeText(const std::string& directory, const std::string& name,
                      const std::string& text) {
    const std::string path = directory + "/" + name;
    writeFile(path, text);
    return path;
}

// The kind is compared before the cast because static_cast does not check the object's real type.
TTopicEditWindow* currentTopicEditor(TOrganizerFrame& frame) {
    TMdiChild* child = frame.currentChild();
    return child && child->childKind() == topicWindowKind ? static_cast<TTopicEditWindow*>(child)
                                                          : nullptr;
}

QStringList listedTopicNames(TFolderWindow* window) {
    TTopicListBox& list = window->topicList();
    QStringList names;
    for (int i = 0; i < list.itemCount(); ++i) {
        std::string name;
        list.GetItemText(i, name);
        names << QString::fromStdString(name);
    }
    return names;
}

void FrameTestFixture::passFirstRunOfVersion() {
    bool first = false;
    checkVersionName(first);
}

void FrameTestFixture::prepare(const std::string& scratchPrefix) {
    // These flags are globals that outlast a test, so one that stopped halfway could leave them
    // set for the next; -1 means that no caret position is pending.
    waitCursorShown = longOperationRunning = cancelRequested = false;
    caretPositionToApply = -1;
    dialogs.reset();
    // QFAIL returns from this lambda alone: the failure is recorded, but the test function that
    // caused the dialog runs on.
    dialogs.setFailureHandler(
        [](const std::string& failure) { QFAIL(("unexpected dialog: " + failure).c_str()); });
    scope = std::make_unique<ScopedDialogService>(&dialogs);
    work = makeScratchDirectory(scratchPrefix);
}

void FrameTestFixture::finish() {
    setDesktopOpener({});
    // Null when the test made no frame, as those do that check plain functions.
    if (frame) {
        // Whatever is still open closes without questions.
        for (int kind = 0; kind < 3; ++kind)
            for (TMdiChild* child : frame->childrenOfKind(kind))
                child->shutDown();
        // Runs the event loop briefly, so that what shutDown() queued is handled while the frame
        // still exists.
        QTest::qWait(1);
        frame.reset();
    }
    // Released after the frame, so that a dialog shown while closing still reaches the script.
    scope.reset();
    QVERIFY2(dialogs.satisfied(), dialogs.report().c_str());
}

void FrameTestFixture::recordDesktopOpens() {
    handedToDesktop.clear();
    setDesktopOpener([this](const QUrl& url) {
        // Records the address and reports it as opened. The lambda holds this fixture, which is
        // why finish() replaces the opener.
        handedToDesktop << url;
        return true;
    });
}

TOrganizerFrame& FrameTestFixture::started(int width, int height) {
    frame = std::make_unique<TOrganizerFrame>();
    frame->resize(width, height);
    frame->show();
    if (!QTest::qWaitFor([this] { return frame->startupComplete(); }))
        qFatal("the frame's start-up did not complete");
    return *frame;
}

TFolderWindow* FrameTestFixture::folderWindow(int index) const {
    auto children = frame->childrenOfKind(folderWindowKind);
    // Null past the end lets a test poll for a window that has yet to be made.
    return index < int(children.size()) ? static_cast<TFolderWindow*>(children[index]) : nullptr;
}

TFolderWindow* FrameTestFixture::newestFolderWindow() const {
    auto children = frame->childrenOfKind(folderWindowKind);
    return children.empty() ? nullptr : static_cast<TFolderWindow*>(children.back());
}

TFolderWindow* FrameTestFixture::loadedNewestFolderWindow() const {
    // The window is looked up again at each poll, as it may not exist at the first.
    const auto loaded = [this] { return newestFolderWindow() && newestFolderWindow()->loaded(); };
    return QTest::qWaitFor(loaded) ? newestFolderWindow() : nullptr;
}

TFolderWindow* FrameTestFixture::opened(const std::string& path) {
    if (!frame->openDocument(path, {}, 0, false))
        return nullptr;
    return loadedNewestFolderWindow();
}

TFolderWindow* FrameTestFixture::newFolder() {
    frame->dispatchCommand(framecmd::newFolder);
    return loadedNewestFolderWindow();
}

void FrameTestFixture::select(TFolderWindow* window, std::initializer_list<int> items) {
    window->topicList().deselectAll();
    for (int item : items)
        window->topicList().setItemSelected(item, true);
}

TTopicEditWindow* FrameTestFixture::openTopic(const std::string& folder,
                                              const std::string& topic) {
    if (!frame->openDocument(folder, topic, 0, false))
        return nullptr;
    // The caption tells the wanted editor from another active one, and the viewport's height shows
    // that it has been laid out, not just created.
    if (!QTest::qWaitFor([this, &topic] {
            return currentEditor() && currentEditor()->caption() == QString::fromStdString(topic) &&
                   currentEditor()->editor()->viewport()->height() > 60;
        }))
        return nullptr;
    return currentEditor();
}

void FrameTestFixture::expectError(const std::string& text) {
    dialogs.expect(ScriptedAnswer{"ERRORMSG", 1, {}, text, {}});
}

} // namespace tarn::test
