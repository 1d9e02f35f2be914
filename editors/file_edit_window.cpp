/*
 * Ties an edit control to a named file: reads the file into the control, sets the window title
 * from the name, and turns command numbers, shortcut keys and right clicks into actions. The
 * constructor sets the control's limit and connects the document's signals but loads nothing;
 * setupWindow does that later through the virtual readText. Shortcut keys end in handleCommand,
 * which tries the menu hook, then its own cases, then the base class. The file name and its cached
 * display form must change together, since title and messages use both. The hooks and the
 * right-click setting are shared by all these windows.
 */
#include "editors/file_edit_window.h"

#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/logic/date_text.h"
#include "editors/logic/edit_commands.h"
#include "editors/logic/file_caption.h"
#include "editors/logic/text_positions.h"
#include "editors/logic/word_count.h"
#include "mdi/mdi_child.h"

#include <QAction>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTimer>
#include <optional>

namespace tarn {
namespace {

constexpr std::uint16_t textTooLarge = 6;
constexpr std::uint16_t textCannotOpen = 26;
constexpr std::uint16_t textWordCount = 203;
// The arguments must follow this order and type: a char pointer to the name, then a size_t for the
// byte count.
constexpr const char* hiddenAfterCtrlZ =
    "File \"%s\" holds an end-of-file mark (Ctrl+Z) followed by %zu more bytes. This "
    "editor shows only the text before the mark; saving the file would drop those bytes.";

// Empty means the flag has not been read yet. If setRightClickShowsTarnMenu runs first, the value
// is already there and the flag is never read.
std::optional<bool>& rightClickSetting() {
    static std::optional<bool> setting;
    return setting;
}

// Keep the result in a variable while its constData() is in use; the pointer dies with the byte
// array.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

} // namespace

FileEditHooks& fileEditHooks() {
    static FileEditHooks hooks;
    return hooks;
}

TFileEditWindow::TFileEditWindow(QWidget* parent, const QString& fileName,
                                 std::uint32_t maxFileSize)
    : TEditWindow(parent), fileName_(fileName), maxFileSize_(maxFileSize),
      journalTimer_(new QTimer(this)) {
    // The limit is one less than the refused size: 32767 gives 32766, the control's own default.
    editor()->setTextLimit(int(maxFileSize_) - 1);
    journalTimer_->setSingleShot(true);
    journalTimer_->setInterval(journalDelay);
    connect(journalTimer_, &QTimer::timeout, this, &TFileEditWindow::writeJournal);
    connect(editor()->document(), &QTextDocument::contentsChanged, this,
            &TFileEditWindow::textChangedForJournal);
    connect(editor()->document(), &QTextDocument::modificationChanged, this,
            &TFileEditWindow::modificationChanged);
    if (fileEditHooks().ownAccelerators)
        installAccelerators();
}

TFileEditWindow::~TFileEditWindow() {
    // The control goes after this part of the window: it must not call back into it.
    disconnect(editor()->document(), nullptr, this, nullptr);
    removeJournal();
}

QString TFileEditWindow::windowClassName() const {
    return QStringLiteral("TRFILEWIND");
}

// Asks the virtual class name, so a derived window gets its own answer. While this class's
// constructor or destructor runs, the call resolves to the version here and both tests give false.
bool TFileEditWindow::isTextFileEditor() const {
    return windowClassName() == QLatin1String("TarnView");
}

bool TFileEditWindow::isTopicEditor() const {
    return windowClassName() == QLatin1String("TarnTopic");
}

void TFileEditWindow::setFileName(const QString& fileName) {
    fileName_ = fileName;
    // Must be emptied before updateCaption, which would otherwise show the cached long form of the
    // previous file.
    displayName_.clear();
    updateCaption();
}

// Looked up on first use and then kept. While long names are not in use nothing is cached, so a
// later call tries again.
QString TFileEditWindow::displayName() const {
    if (displayName_.isEmpty() && !fileName_.isEmpty() && longNamesInUse())
        displayName_ = QString::fromStdString(displayPath(fileName_.toStdString()));
    return displayName_.isEmpty() ? fileName_ : displayName_;
}

void TFileEditWindow::updateCaption() {
    if (isTopicEditor())
        return;
    const QString caption =
        textFileCaption(fileName_, fileName_.isEmpty() ? QString() : displayName());
    setTitleWithMarker(this, caption, editor()->isModified());
    emit captionChanged(caption);
}

// Kept out of the constructor because readText is virtual and must reach the derived window's
// version. An untitled window succeeds at once and stays marked as new.
bool TFileEditWindow::setupWindow() {
    updateCaption();
    flushPaintMessages();
    if (fileName_.isEmpty())
        return true;
    // Runs before the read, so the hook is called for a file that then fails to load as well.
    if (isTextFileEditor() && fileEditHooks().removeRecentFile)
        fileEditHooks().removeRecentFile(fileName_);
    beginWaitCursor();
    const bool loaded = readText();
    endWaitCursor();
    if (!loaded) {
        fileName_.clear();
        displayName_.clear();
        status_ = discardedStatus;
        hide();
    }
    return loaded;
}

// Every check comes before the control, format_ or isNewFile_ is touched, so a false return leaves
// the window's text and format as they were.
bool TFileEditWindow::readText() {
    const QByteArray name = utf8(displayName());
    // The size is judged in the editor's own unit for the file's encoding, so that any
    // text the editor holds, saved in either encoding, opens again.
    const int limit = editor()->textLimit();
    TextFileBytes file = readTextFileBytes(fileName_, editorFileSizeBound(limit));
    if (file.status == TextFileStatus::CannotOpen) {
        errorBox(loadText(textCannotOpen), fileKindWord(FileKind::text), name.constData());
        return false;
    }
    if (file.status == TextFileStatus::TooLarge || exceedsEditorLimit(file.bytes, limit)) {
        errorBox(loadText(textTooLarge), name.constData());
        return false;
    }
    // Only a view into file.bytes, so file has to stay alive and unchanged until the bytes are
    // decoded.
    std::string_view bytes = file.bytes;
    if (isTextFileEditor())
        bytes = cutAtCtrlZ(bytes);
    // A mark that ends the file is the old end-of-file convention; anything after it is
    // text the user cannot see here and would lose by saving.
    if (const std::size_t hidden = file.bytes.size() - bytes.size(); hidden > 1)
        warningBox(hiddenAfterCtrlZ, name.constData(), hidden - 1);
    DecodedText decoded = decodeTextFile(bytes);
    // A file within the byte limit can still pass the control's limit once every line
    // break counts as CR LF; cutting it would lose its end at the next save.
    if (crLfLength(decoded.text) > limit) {
        errorBox(loadText(textTooLarge), name.constData());
        return false;
    }
    editor()->setText(decoded.text);
    format_ = decoded.format;
    isNewFile_ = false;
    editor()->setModified(false);
    editor()->setSelection(0, 0);
    return true;
}

// True means the number was dealt with, not that the action succeeded: the results of save and
// saveAs are dropped. The hook comes first, so a number it claims never reaches the cases below.
bool TFileEditWindow::handleCommand(int id) {
    if (fileEditHooks().tarnMenuCommand && fileEditHooks().tarnMenuCommand(this, id))
        return true;
    switch (id) {
    case filecmd::save:
        // While the program is busy the command is swallowed, not passed to the base class.
        // Printing, counting and help have no such check.
        if (!programBusy())
            save();
        return true;
    case filecmd::saveAs:
        if (!programBusy())
            saveAs();
        return true;
    case filecmd::print:
        printCommand();
        return true;
    case filecmd::insertDateTime:
        if (!programBusy())
            insertDateTimeCommand();
        return true;
    case filecmd::insertDate:
        if (!programBusy())
            insertDateCommand();
        return true;
    case filecmd::wordCountAll:
        wordCountCommand();
        return true;
    case filecmd::searchHelp:
        searchHelpCommand();
        return true;
    // Claimed without doing anything, in line with commandEnabled, which reports this one number
    // as disabled.
    case filecmd::checkSpelling:
        return true;
    case filecmd::tarnMenuPopup:
        tarnMenuPopupCommand();
        return true;
    default:
        return TEditWindow::handleCommand(id);
    }
}

bool TFileEditWindow::commandEnabled(int id) const {
    return id != filecmd::checkSpelling;
}

void TFileEditWindow::insertDateCommand() {
    const bool longDate = generalOptions().useLongDateFormat != 0;
    // Replaces the selection, if there is one, and goes in unsplit, so auto indent does not apply.
    editor()->InsertText(dateInsertText(QDate::currentDate(), longDate), false);
}

void TFileEditWindow::insertDateTimeCommand() {
    const bool longDate = generalOptions().useLongDateFormat != 0;
    // Read at each insertion, unlike the right-click flag, so a changed setting counts the next
    // time.
    const bool timeOnly = readFlag(keyInsertTimeOnly);
    editor()->InsertText(dateTimeInsertText(QDateTime::currentDateTime(), longDate, timeOnly),
                         false);
}

void TFileEditWindow::wordCountCommand() {
    // Counts the whole text, not the selection. Raw text keeps no-break spaces and separates
    // paragraphs with U+2029 instead of a line feed, so countWords has to cope with both.
    const WordCount count = countWords(editor()->document()->toRawText());
    infoBox(applicationName, loadText(textWordCount), count.words, count.characters);
}

void TFileEditWindow::printCommand() {
    if (fileEditHooks().printText)
        fileEditHooks().printText(this, printTitle(titleShown(this, false)));
}

bool TFileEditWindow::searchHelpCommand() {
    return fileEditHooks().searchHelp ? fileEditHooks().searchHelp() : true;
}

void TFileEditWindow::tarnMenuPopupCommand() {
    if (fileEditHooks().openTarnMenuPopup)
        fileEditHooks().openTarnMenuPopup(this, mapToGlobal(QPoint(width() / 2, height() / 8)));
}

bool TFileEditWindow::rightClickShowsTarnMenu() {
    if (!rightClickSetting())
        rightClickSetting() = !readFlag(keyNoSwitchEditRightClick);
    return *rightClickSetting();
}

void TFileEditWindow::setRightClickShowsTarnMenu(bool on) {
    rightClickSetting() = on;
}

// True means the press is used up; false leaves it to the edit control. During a long operation it
// is swallowed before the window can be activated.
bool TFileEditWindow::rightButtonPressed(QMouseEvent* event) {
    if (longOperationRunning)
        return true;
    activateInFrame();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // Shift reverses the setting. With the setting on, a plain click opens the popup and Shift
    // gives the control's handling; with it off, the two swap.
    if (shift == rightClickShowsTarnMenu())
        return false; // the edit control's own right-click handling
    if (fileEditHooks().openTarnMenuPopup)
        fileEditHooks().openTarnMenuPopup(this, event->globalPosition().toPoint());
    return true;
}

// Climbs to the nearest enclosing MDI subwindow and stops there, activating it only if it is not
// already active. The window itself is then activated if top-level, or raised among its siblings.
void TFileEditWindow::activateInFrame() {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) {
            if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
                area->setActiveSubWindow(sub);
            break;
        }
    }
    if (isWindow())
        activateWindow();
    else
        raise();
}

void TFileEditWindow::installAccelerators() {
    struct Accelerator {
        QKeySequence key;
        int command;
    };
    // The edit commands' keys too (Ctrl+A, Ctrl+Y and the control's own keys are handled
    // by the edit control).
    const Accelerator accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F), editcmd::find},
        {QKeySequence(Qt::Key_F3), editcmd::findNext},
        {QKeySequence(Qt::Key_F7), editcmd::convertIntoParagraph},
        {QKeySequence(Qt::Key_F4), filecmd::insertDate},
        {QKeySequence(Qt::Key_F5), filecmd::insertDateTime},
        {QKeySequence(Qt::Key_F6), filecmd::wordCountAll},
        {QKeySequence(Qt::CTRL | Qt::Key_P), filecmd::print},
        {QKeySequence(Qt::ALT | Qt::Key_M), filecmd::tarnMenuPopup},
    };
    for (const Accelerator& accelerator : accelerators) {
        auto* action = new QAction(this);
        action->setShortcut(accelerator.key);
        // Limits the key to focus in this window or its children, so the same keys in several open
        // editors do not become ambiguous.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Copied by value into the lambda, because the accelerator table is gone by the time a key
        // is pressed.
        const int command = accelerator.command;
        connect(action, &QAction::triggered, this, [this, command] { handleCommand(command); });
        addAction(action);
    }
}

} // namespace tarn
