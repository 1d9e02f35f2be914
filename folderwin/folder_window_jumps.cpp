// The folder window's view of the jumps that lead to a topic: Jumps to This Topic, and
// the question that carries a rename along to them.
#include "folderwin/folder_window.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "core/paths.h"
#include "editors/editor_control.h"
#include "editors/logic/text_positions.h"
#include "folder/collation.h"
#include "folderwin/jumps_to_topic_dialog.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "jumps/jumps_to_topic.h"
#include "mdi/frame_services.h"

#include <map>

namespace tarn {
namespace {

constexpr int textSelectOnlyOne = 58;
constexpr int textChangeJumpsToo = 2601;
constexpr int textOtherFoldersNotChanged = 2602;
constexpr int textJumpsNotChanged = 2603;
// Rows of other folders named in the message; the rest are counted.
constexpr std::size_t rowsInMessage = 20;

// The texts of a folder window's open topic editors, searched and changed where they
// stand.
class EditorTexts : public TOpenTopicTexts {
public:
    explicit EditorTexts(TFolderWindow& window) : window_(window) {}

    const std::string* editorText(std::string_view topic) override {
        TTopicEditWindow* editor = editorOf(topic);
        if (!editor)
            return nullptr;
        std::string& text = texts_[std::string(topic)];
        text = editor->editor()->ansiText();
        return &text;
    }

    bool editInEditor(std::string_view topic, const std::vector<TextEdit>& edits) override {
        TTopicEditWindow* editor = editorOf(topic);
        if (!editor || edits.empty())
            return false;
        // One insertion over the span from the first edit to the last, made from the
        // editor's own text, so that characters the folder's encoding cannot hold stay
        // as they are and one Undo takes the whole change back.
        TEditorControl& control = *editor->editor();
        const QString widget = control.widgetText();
        const int spanStart = toWidgetPosition(widget, edits.front().start);
        const int spanEnd = toWidgetPosition(widget, edits.back().end);
        QString replacement;
        int from = spanStart;
        for (const TextEdit& edit : edits) {
            const int start = toWidgetPosition(widget, edit.start);
            replacement += widget.mid(from, start - from);
            replacement += QString::fromStdString(ansiToUtf8(edit.replacement));
            from = toWidgetPosition(widget, edit.end);
        }
        control.InsertTextOver(spanStart, spanEnd, replacement);
        return true;
    }

private:
    TTopicEditWindow* editorOf(std::string_view topic) const {
        const VTopic* key = window_.document().topics().findKey(topic);
        return key ? window_.editorOf(*key) : nullptr;
    }

    TFolderWindow& window_;
    std::map<std::string, std::string> texts_;
};

struct FoundJump {
    TFolderWindow* window;
    IncomingJump jump;
};

// The jumps to topic of this folder's topic in the window's texts.
bool collectJumps(TFolderWindow& window, TIncomingJumpFinder& finder,
                  std::vector<FoundJump>& found) {
    EditorTexts texts(window);
    std::vector<IncomingJump> jumps;
    if (!findJumpsToTopic(window.document(), finder, &texts, jumps))
        return false;
    for (IncomingJump& jump : jumps)
        found.push_back({&window, std::move(jump)});
    return true;
}

// The jumps to topic from the other open folders ([~JUMPTRN and the like naming this
// folder's file).
bool collectJumpsOfOtherFolders(TFolderWindow& self, const std::string& topic,
                                std::vector<FoundJump>& found) {
    const std::string here = jumpFolderPath(self.document());
    if (here.empty())
        return true; // an untitled folder has no file for other folders to name
    for (TFolderWindow* other : TFolderWindow::allWindows()) {
        if (other == &self || !other->loaded())
            continue;
        TIncomingJumpFinder finder(topic, here, jumpFolderPath(other->document()));
        if (!collectJumps(*other, finder, found))
            return false;
    }
    return true;
}

QString utf8(const std::string& ansi) {
    return QString::fromStdString(ansiToUtf8(ansi));
}

QString folderLabel(const TFolderWindow& window) {
    return QString::fromStdString(displayPath(window.document().fileName(), true));
}

} // namespace

void TFolderWindow::jumpsToTopicCommand() {
    if (list_->selectedCount() != 1) {
        errorBox("%s", loadText(textSelectOnlyOne));
        return;
    }
    const VTopic* key = document_->topics().keyAt(list_->firstSelected());
    if (!key)
        return;
    const std::string topic(key->name());
    std::vector<FoundJump> found;
    TIncomingJumpFinder finder = jumpFinderFor(*document_, topic);
    if (!collectJumps(*this, finder, found) || !collectJumpsOfOtherFolders(*this, topic, found))
        return; // the reader has shown its message
    std::vector<JumpListRow> rows;
    rows.reserve(found.size());
    for (const FoundJump& row : found)
        rows.push_back({utf8(row.jump.sourceTopic), row.jump.line, utf8(row.jump.written),
                        row.window == this ? QString() : folderLabel(*row.window)});
    const int chosen = runJumpsToTopicDialog(utf8(topic), rows);
    if (chosen < 0)
        return;
    // The chosen statement opens selected in its topic's editor.
    const FoundJump& row = found[std::size_t(chosen)];
    TFolderWindow& window = *row.window;
    const int index = window.document().topics().listIndexOf(row.jump.sourceTopic);
    if (index < 0)
        return;
    window.topicList().selectOnlyAndShow(index);
    TTopicEditWindow* editor = window.openTopicEditor(index, true);
    if (!editor)
        return;
    editor->editor()->setSelection(row.jump.start, row.jump.end + (row.jump.linkTopic ? 0 : 1));
    if (frameServices().activateChild)
        frameServices().activateChild(editor);
    editor->editor()->setFocus();
}

bool TFolderWindow::carryRenameToJumps(const std::string& oldName, const std::string& newName) {
    if (sameTopicName(oldName, newName))
        return true; // jumps find topics without regard to case
    std::vector<FoundJump> here, elsewhere;
    TIncomingJumpFinder finder = jumpFinderFor(*document_, oldName);
    if (!collectJumps(*this, finder, here) ||
        !collectJumpsOfOtherFolders(*this, oldName, elsewhere))
        return false;
    if (!here.empty()) {
        const int answer = askYesNoCancel(applicationName, loadText(textChangeJumpsToo),
                                          int(here.size()), topicNameForMessage(oldName).c_str(),
                                          topicNameForMessage(newName).c_str());
        if (answer == answerCancel)
            return false;
        if (answer == answerNo)
            return true;
        std::vector<IncomingJump> jumps;
        for (FoundJump& found : here)
            jumps.push_back(std::move(found.jump));
        EditorTexts texts(*this);
        const JumpRewriteResult result = rewriteJumpsToTopic(*document_, jumps, newName, &texts);
        if (result.changed > 0)
            document_->setModified();
        // After a failed write (its message shown) the rename goes on when some texts
        // name the new name already, and nothing is renamed when none does.
        if (!result.ok && result.changed == 0)
            return false;
        if (result.unchanged > 0)
            infoBox(applicationName, loadText(textJumpsNotChanged), result.unchanged,
                    topicNameForMessage(oldName).c_str());
    }
    if (!elsewhere.empty()) {
        std::string listed;
        for (std::size_t i = 0; i < elsewhere.size() && i < rowsInMessage; ++i) {
            const FoundJump& row = elsewhere[i];
            listed += folderLabel(*row.window).toStdString() + ": " +
                      ansiToUtf8(row.jump.sourceTopic) + ", line " + std::to_string(row.jump.line) +
                      "\n";
        }
        if (elsewhere.size() > rowsInMessage)
            listed += "... and " + std::to_string(elsewhere.size() - rowsInMessage) + " more\n";
        infoBox(applicationName, loadText(textOtherFoldersNotChanged),
                topicNameForMessage(oldName).c_str(), listed.c_str());
    }
    return true;
}

} // namespace tarn
