#pragma once

#include "editors/mdi_edit_child.h"
#include "mdi/window_placement.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <string>
#include <vector>

namespace tarn {

class TFolderWindow;
class VTopic;

// Command numbers of the topic editor window (those it shares with the folder window
// are in folder_window.h).
namespace topiccmd {
inline constexpr int locateInFolder = 152;
inline constexpr int goToFolder = 153;
inline constexpr int discardChanges = 163;
inline constexpr int wordWrap = 130;
inline constexpr int autoIndent = 131;
inline constexpr int saveTopic = 24333;
} // namespace topiccmd

// The topic editor (kind 1, class "TarnTopic", menu and keys OrgeditMenu): the text of
// one topic of a folder, read from and written to the folder's text store. It is
// registered under its text-store name (a working file, or "~" and a number while the
// text is only in the folder file), reports its window and caret to the topic's record,
// and carries out the topic commands through its folder window. Dropped topics and
// files become jump statements in the text.
//
// A double click on a jump statement in the text follows it.
class TTopicEditWindow : public PVMDIEditChild {
    Q_OBJECT
public:
    // The largest text, as the edit control counts it, plus one.
    static constexpr std::uint32_t maxTopicTextSize = 32767;

    // textStoreName: the topic's working file, or empty for a new "~" name. The folder's
    // remembered window place and caret are taken unless ignoreCaret drops the caret.
    TTopicEditWindow(TFolderWindow& folder, VTopic& topic, const QString& caption,
                     const std::string& textStoreName, bool wordWrap, bool autoIndent,
                     const QFont& font, int tabSize, bool ignoreCaret);
    ~TTopicEditWindow() override;

    // False when the window could not be registered; the creator deletes it then.
    bool created() const { return created_; }
    // The place to open at (invalid: the frame's choice).
    QRect initialRect() const { return initialRect_; }

    QString windowClassName() const override { return QStringLiteral("TarnTopic"); }
    // A new window's size: 64 average characters by 16 lines of the topic font.
    QSize sizeHint() const override;
    bool setupWindow() override;

    TFolderWindow& folder() const { return folder_; }
    // The topic's key (null after discard).
    VTopic* topic() const { return topic_; }
    const std::string& textStoreName() const { return textStoreName_; }
    bool wordWrap() const { return wordWrap_; }
    bool autoIndent() const { return autoIndent_; }
    const QString& caption() const { return caption_; }

    // The open topic editors of a folder (not owned), from the registry.
    static std::vector<TTopicEditWindow*> EditorsOfFolder(const TFolderWindow* folder);

    // After the folder renamed the topic: the new caption (and key, when given).
    void renamed(VTopic* topic, const QString& caption);
    // A selection to restore after loading (CR LF positions).
    void setCaret(int start, int end);
    // The clipboard is pasted at the end of the text after loading.
    void setPasteOnSetup() { pasteOnSetup_ = true; }
    // Switches word wrap, keeping text, selection, place and modified flag.
    void setWordWrap(bool on);

    // A stored rectangle (in the MDI client) applied to the open editor: a minimized or
    // maximized window takes it when it is next restored, any other moves there now.
    void applyRect(const QRect& rect);
    // Where the window shows when minimized, (-1, -1) for where the frame puts it. Taken
    // from the topic's record when the folder remembers topic windows, applied whenever
    // the window is minimized, followed when the minimized window moves, and stored in
    // the record when the window closes while the folder keeps its desktop.
    QPoint iconPosition() const { return iconPos_; }

    // Save Topic: writes a changed text to the working file.
    bool saveTopic();
    // For the text store: the text reaches a working file (a text still in the folder
    // file always), and with close the window closes.
    bool writeForStore(bool close);
    // The topic is being deleted: the window goes without a question and leaves the
    // topic alone from now on.
    void discard();

    // The folder's file: the topic's text lives in a working file of its own.
    std::string documentPath() const override;
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    bool handleCommand(int id) override;
    qintptr sendMessage(int message, quintptr wParam, qintptr lParam) override;
    bool canClose() override;
    void activated() override;

    bool readText() override;
    bool writeText() override;
    // Files dropped on the edit control: a file jump statement for each.
    bool filesDropped(const QList<QUrl>& files) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isWordWrapped() const override { return wordWrap_; }
    void updateCaption() override;
    JournalTarget journalTarget() override;
    // The folder-wide search: a search started here clears every folder's hand-over
    // mark; at the end of the text a search handed over by the folder goes back to it.
    void searchStarted() override;
    void noFurtherMatch() override;
    bool folderSearchRunning() const override;
    // The jump statement at the caret: a topic of this folder, or a file or text target.
    bool followJumpAtCaret(int caret, Qt::KeyboardModifiers modifiers) override;

private:
    bool setTextStoreName(const std::string& name);
    bool saveChangesQuery();
    void reportClosingState();
    void reportRectangle();
    void placeIcon();
    QRect currentRect() const;
    void insertDroppedTopics(quintptr wParam, qintptr lParam);
    void pushJumpPlace();
    void toggleWordWrap();
    void toggleAutoIndent();
    void applyWrapMode();

    TFolderWindow& folder_;
    VTopic* topic_;
    QString caption_;
    std::string textStoreName_;
    QFont font_;
    int tabSize_;
    bool wordWrap_;
    bool autoIndent_;
    bool noConfirmSave_;
    bool created_ = false;
    bool pasteOnSetup_ = false;
    bool watchingSubWindow_ = false;
    bool placingIcon_ = false;
    QRect lastRect_;    // null: none reported yet
    QRect pendingRect_; // applied when next restored to normal size
    QRect initialRect_;
    QPoint iconPos_ = noIconPosition;
    int caretStart_ = 0;
    int caretEnd_ = 0;
};

} // namespace tarn
