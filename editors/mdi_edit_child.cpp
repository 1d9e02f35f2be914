/*
 * Joins a file-backed editor window to the command interface of an MDI child and decides what a
 * double click does. The frame asks handlesCommand and commandState about an id, and runCommand
 * passes it to the editor window's own dispatcher. A double click is offered first to the virtual
 * followJumpAtCaret, then to the line selection. Both jump helpers push the place being left
 * before the target is opened, so that the chain holds the old place by then.
 */
#include "editors/mdi_edit_child.h"

#include "mdi/frame_services.h"
#include "core/ansi_text.h"
#include "editors/editor_control.h"
#include "editors/logic/edit_commands.h"
#include "jumps/jump_chain.h"
#include "jumps/jump_target.h"
#include "jumps/line_selection.h"
#include "jumps/statement_parser.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <algorithm>
#include <array>

namespace tarn {
namespace {

// TarnMenu's commands: its own (900 to 903) and its items (904 on).
constexpr int firstTarnMenuCommand = 900;
constexpr int lastTarnMenuCommand = 9999;

constexpr std::array editorCommands = {
    editcmd::cut,
    editcmd::copy,
    editcmd::paste,
    editcmd::deleteSelection,
    editcmd::clearAll,
    editcmd::undo,
    editcmd::find,
    editcmd::replace,
    editcmd::findNext,
    editcmd::selectAll,
    editcmd::convertIntoParagraph,
    editcmd::upperCase,
    editcmd::lowerCase,
    filecmd::save,
    filecmd::saveAs,
    filecmd::print,
    filecmd::insertDateTime,
    filecmd::insertDate,
    filecmd::wordCountAll,
    filecmd::checkSpelling,
    filecmd::searchHelp,
    filecmd::tarnMenuPopup,
};

} // namespace

PVMDIEditChild::PVMDIEditChild(QWidget* parent, const QString& fileName, std::uint32_t maxFileSize)
    : TFileEditWindow(parent, fileName, maxFileSize) {
    // Kind 0 stands only until a derived constructor sets its own, as TTextViewWindow does.
    setChildKind(0);
}

PVMDIEditChild::~PVMDIEditChild() = default;

bool PVMDIEditChild::handlesCommand(int id) const {
    // Ids in this range are claimed only while the hook is set; without it they must be in the
    // table like any other id.
    if (id >= firstTarnMenuCommand && id <= lastTarnMenuCommand && fileEditHooks().tarnMenuCommand)
        return true;
    return std::find(editorCommands.begin(), editorCommands.end(), id) != editorCommands.end();
}

CommandState PVMDIEditChild::commandState(int id) const {
    const EditMenuStates states = editMenuState();
    // The menu states answer only for the ids they list, so an id absent from them is put to
    // commandEnabled instead.
    const bool covered = std::any_of(states.begin(), states.end(),
                                     [id](const auto& state) { return state.first == id; });
    return {covered ? tarn::isEnabled(states, id) : commandEnabled(id), false};
}

void PVMDIEditChild::runCommand(int id) {
    handleCommand(id);
}

bool PVMDIEditChild::canClose() {
    return TFileEditWindow::canClose();
}

void PVMDIEditChild::activated() {
    markActivated();
}

void PVMDIEditChild::setEditorFont(const QFont& font) {
    editor()->setFont(font);
}

// The distance is measured with the font in force now, so set the font first; setEditorFont does
// not recompute it. An average width of 7 and a tab size of 8 give a stop every 56 units.
void PVMDIEditChild::setTabSize(int tabSize) {
    tabSize_ = tabSize;
    // One tab stop every tab size times four dialog units: tab size average characters.
    editor()->setTabStopDistance(QFontMetricsF(editor()->font()).averageCharWidth() * tabSize);
}

bool PVMDIEditChild::doubleClicked(QMouseEvent* event) {
    // The first click left the caret where the user clicked (with Shift, at the end of
    // the selection it extended).
    const int caret = editor()->caretPosition();
    if (followJumpAtCaret(caret, event->modifiers()))
        return true;
    // The caret counts a line break as two characters, so it must be paired with the CR LF text
    // and not with the widget's text.
    const auto line = lineSelectionAtCaret(editor()->crLfText(), caret);
    if (!line)
        return false;
    editor()->setSelection(line->first, line->second);
    return true;
}

// The default follows nothing, which lets the double click go on to the line selection.
bool PVMDIEditChild::followJumpAtCaret(int, Qt::KeyboardModifiers) {
    return false;
}

void PVMDIEditChild::jumpFromPlace(const std::string& placeFile, const std::string& placeTarget,
                                   int caret, const std::string& target,
                                   const std::string& baseFile) {
    TFrameServices& frame = frameServices();
    if (frame.pushJump)
        frame.pushJump(placeFile, placeTarget, TJumpInfo::caretPlace, std::int16_t(caret));
    if (frame.followJumpTarget)
        frame.followJumpTarget(target, baseFile);
}

void PVMDIEditChild::followStatement(const JumpStatement& statement, const std::string& folderFile,
                                     const std::string& topicName,
                                     const std::function<void(const std::string&)>& openTopic) {
    const int caret = editor()->selectionEnd();
    // Topic texts are Windows-1252; names and paths travel on as UTF-8.
    const std::string argument = ansiToUtf8(statement.argument);
    // A topic jump pushes its place here and leaves by openTopic; the other kinds go through
    // jumpFromPlace, which does its own push, so each path records the place once.
    if (statement.kind == StatementKind::topicJump) {
        if (frameServices().pushJump)
            frameServices().pushJump(folderFile, topicName, TJumpInfo::caretPlace,
                                     std::int16_t(caret));
        openTopic(argument);
        return;
    }
    const std::string base = beginsWithDrive(folderFile) ? folderFile : std::string();
    jumpFromPlace(folderFile, topicName, caret, argument, base);
}

void PVMDIEditChild::closeEvent(QCloseEvent* event) {
    // Once the close has been agreed the event is accepted directly, without running the base's
    // handler again.
    if (closeAgreed())
        event->accept();
    else
        TFileEditWindow::closeEvent(event);
}

} // namespace tarn
