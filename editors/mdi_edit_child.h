#pragma once

#include "mdi/mdi_child.h"
#include "editors/file_edit_window.h"

#include <functional>
#include <string>

namespace tarn {
struct JumpStatement;
}

namespace tarn {

// The base of the editor children, topic windows (kind 1) and text windows (kind 2): a
// file-backed editor window with the MDI child's kind and command answers. It carries
// out the edit and file commands of its bases; a command that belongs to TarnMenu goes
// to TarnMenu first.
class PVMDIEditChild : public TFileEditWindow, public TMdiChild {
    Q_OBJECT
public:
    PVMDIEditChild(QWidget* parent, const QString& fileName,
                   std::uint32_t maxFileSize = standardMaxFileSize);
    ~PVMDIEditChild() override;

    const char* className() const override { return "PVMDIEditChild"; }
    QWidget* childWidget() override { return this; }
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;
    bool canClose() override;
    void activated() override;
    void setEditorFont(const QFont& font) override;
    void setTabSize(int tabSize) override;
    int tabSize() const override { return tabSize_; }

    // A double click in the text: what the editor kind follows at the caret, else the
    // line selection at a line's start, else the control's word selection.
    bool doubleClicked(QMouseEvent* event) override;

protected:
    void closeEvent(QCloseEvent* event) override;

    // Follows the jump or link a double click at the caret (a CR LF position) finds in
    // this kind of editor; true when there was one (the click is then done with).
    virtual bool followJumpAtCaret(int caret, Qt::KeyboardModifiers modifiers);
    // Records the place the user jumps from (its file, topic or "OPENTXTWIN", caret) on
    // the jump chain, then follows the target from the base file (a full path, or empty
    // for none).
    void jumpFromPlace(const std::string& placeFile, const std::string& placeTarget, int caret,
                       const std::string& target, const std::string& baseFile);
    // Follows a jump statement of a topic text (Windows-1252) from the topic's place (its
    // folder file and name in UTF-8, the caret at the end of the selection): a topic jump by
    // openTopic (the folder window's opening by name), a file or text jump from the folder file's
    // directory (none for a folder that was never saved).
    void followStatement(const JumpStatement& statement, const std::string& folderFile,
                         const std::string& topicName,
                         const std::function<void(const std::string& topic)>& openTopic);

private:
    int tabSize_ = 8;
};

} // namespace tarn
