/*
 * Shows a text file in an MDI child window with word wrap, auto-indent, links that can be followed
 * and a search that can be set up in advance. The initial selection and the pending search text
 * are stored first and take effect in setupWindow, which also applies the font and tab size shared
 * by these windows. Positions come in two countings: CR LF positions for links, jumps and saved
 * state, and widget positions for searches in the widget's text. On an accepted close, hooks
 * receive the file name and the window.
 */
#include "editors/text_view_window.h"

#include "app/logic/dsk_file.h"
#include "mdi/window_placement.h"

#include "core/general_options.h"
#include "editors/editor_control.h"
#include "editors/logic/text_search.h"
#include "jumps/html_link.h"
#include "jumps/jump_chain.h"
#include "jumps/jump_target.h"
#include "mdi/frame_services.h"
#include "qtservices/private_message.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <optional>

namespace tarn {
namespace {

constexpr int menuWindowPopupPosition = 5;
constexpr qsizetype maxPendingFindText = 63;

// Empty until a font is set, in which case a window keeps the font it has. The shared font is read
// in setupWindow, so setting it does not change windows already set up.
std::optional<QFont>& sharedFont() {
    static std::optional<QFont> font;
    return font;
}

int& sharedTabSize() {
    static int size = defaultTabSize;
    return size;
}

} // namespace

TTextViewWindow::TTextViewWindow(QWidget* parent, const QString& fileName, bool wordWrap,
                                 bool autoIndent)
    : PVMDIEditChild(parent, fileName), wordWrap_(wordWrap) {
    // Replaces the kind 0 that the base constructor has just set.
    setChildKind(textWindowKind);
    loadKindMenu("TextViewMenu", menuWindowPopupPosition);
    editor()->setAutoIndent(autoIndent);
    applyWordWrap();
}

TTextViewWindow::~TTextViewWindow() = default;

void TTextViewWindow::setSharedFont(const QFont& font) {
    sharedFont() = font;
}

void TTextViewWindow::setSharedTabSize(int tabSize) {
    sharedTabSize() = tabSize;
}

bool TTextViewWindow::setupWindow() {
    if (!PVMDIEditChild::setupWindow())
        return false;
    // The font goes before the tab size because setTabSize measures the tab distance with the
    // editor's current font.
    if (sharedFont())
        setEditorFont(*sharedFont());
    setTabSize(sharedTabSize());
    // A start of -1 means that no selection was asked for.
    if (selectionStart_ != -1)
        editor()->setSelection(selectionStart_, selectionEnd_);
    // The search is posted rather than run here, so it takes place when event() receives the
    // message.
    if (!pendingFindText_.isEmpty())
        postPrivateMessage(this, pendingSearchMessage);
    return true;
}

// Call this before setupWindow, which is where the stored positions are applied; they are CR LF
// positions.
void TTextViewWindow::setInitialSelection(int start, int end) {
    selectionStart_ = start;
    selectionEnd_ = end;
}

bool TTextViewWindow::reportDesktopState(TDskFile& record) {
    // Without a file name there is nothing to reopen, so the record is left unchanged.
    if (fileName().isEmpty())
        return false;
    QMdiSubWindow* window = subWindow();
    const QRect rect = normalWindowRect(window);
    const QPoint icon = iconPosition(window);
    record.path = fileName().toStdString();
    record.x = std::int16_t(rect.x());
    record.y = std::int16_t(rect.y());
    record.width = std::int16_t(rect.width());
    record.height = std::int16_t(rect.height());
    record.selectionStart = std::int16_t(editor()->selectionStart());
    record.selectionEnd = std::int16_t(editor()->selectionEnd());
    record.isFolder = 0;
    record.minimized = window && window->isMinimized() ? 1 : 0;
    record.iconX = std::int16_t(icon.x());
    record.iconY = std::int16_t(icon.y());
    record.wordWrap = wordWrap_ ? 1 : 0;
    record.autoIndent = autoIndent() ? 1 : 0;
    return true;
}

// Set this before setupWindow, which posts the search only if the text is not empty. A longer text
// is cut, and the search then looks for its first 63 characters.
void TTextViewWindow::setPendingFindText(const QString& text) {
    pendingFindText_ = text.left(maxPendingFindText);
}

bool TTextViewWindow::autoIndent() const {
    return editor()->autoIndent();
}

bool TTextViewWindow::handlesCommand(int id) const {
    switch (id) {
    case textcmd::close:
    case textcmd::goBack:
    case textcmd::reloadHtmlInBrowser:
    case textcmd::wordWrap:
    case textcmd::autoIndent:
    case textcmd::copyHtmlLink:
        return true;
    default:
        return PVMDIEditChild::handlesCommand(id);
    }
}

CommandState TTextViewWindow::commandState(int id) const {
    switch (id) {
    case textcmd::goBack: {
        const TFrameServices& frame = frameServices();
        // A missing callback counts as an empty chain, so Go Back is disabled then.
        const bool chainEmpty = !frame.jumpChainEmpty || frame.jumpChainEmpty();
        return {!chainEmpty && !fileName().isEmpty(), false};
    }
    case textcmd::reloadHtmlInBrowser:
    case textcmd::copyHtmlLink:
        return {isHtmPage(), false};
    case textcmd::wordWrap:
        return {true, wordWrap_};
    case textcmd::autoIndent:
        return {true, autoIndent()};
    case textcmd::close:
        return {true, false};
    default:
        return PVMDIEditChild::commandState(id);
    }
}

void TTextViewWindow::runCommand(int id) {
    switch (id) {
    case textcmd::close:
        // The enclosing subwindow is closed, not just this widget inside it.
        if (QWidget* window = subWindow())
            window->close();
        return;
    case textcmd::goBack:
        if (frameServices().goBack)
            frameServices().goBack();
        return;
    case textcmd::reloadHtmlInBrowser:
        reloadHtmlInBrowser();
        return;
    case textcmd::wordWrap:
        toggleWordWrap();
        return;
    case textcmd::autoIndent:
        toggleAutoIndent();
        return;
    case textcmd::copyHtmlLink:
        copyHtmlLink();
        return;
    default:
        PVMDIEditChild::runCommand(id);
    }
}

void TTextViewWindow::toggleWordWrap() {
    wordWrap_ = !wordWrap_;
    // The option follows the latest toggle, while other open windows keep their own wordWrap_.
    generalOptions().wordWrap = wordWrap_ ? 1 : 0;
    applyWordWrap();
    editor()->setFocus();
}

// With word wrap the lines break at the window edge and there is no horizontal scrolling.
// The control keeps its text, selection, modified state, font and tab stops.
void TTextViewWindow::applyWordWrap() {
    editor()->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor()->setHorizontalScrollBarPolicy(wordWrap_ ? Qt::ScrollBarAlwaysOff
                                                     : Qt::ScrollBarAsNeeded);
}

void TTextViewWindow::toggleAutoIndent() {
    // The editor holds the only copy of this state, so it is read from there and no member has to
    // be kept in step.
    const bool on = !autoIndent();
    editor()->setAutoIndent(on);
    generalOptions().autoIndent = on ? 1 : 0;
}

bool TTextViewWindow::isHtmPage() const {
    return isHtmPageName(fileName());
}

void TTextViewWindow::reloadHtmlInBrowser() {
    // The text is saved first because the jump passes on only a file name; if the save fails,
    // nothing is opened.
    if (!isHtmPage() || !save())
        return;
    // The page goes to the desktop as a jump to an outside file would.
    const std::string file = fileName().toStdString();
    if (frameServices().followJumpTarget)
        frameServices().followJumpTarget(file, file);
}

void TTextViewWindow::copyHtmlLink() {
    if (isHtmPage())
        QGuiApplication::clipboard()->setText(MakeHtmlLinkText(displayName()));
}

bool TTextViewWindow::followJumpAtCaret(int caret, Qt::KeyboardModifiers modifiers) {
    const std::optional<QString> link = FindHtmlLinkAtCaret(editor()->crLfText(), caret);
    if (!link)
        return false;
    const std::string file = fileName().toStdString();
    QString value = *link;
    // For "#top" the search looks for "top" with its quotes, so that "topic" in quotes does not
    // match.
    if (value.startsWith(u'#')) {
        // A place in this text: its name in quotes, as NAME="..." holds it.
        const QString place = u'"' + value.mid(1) + u'"';
        // The search runs in the widget's text, so found is a widget position and must go to
        // setWidgetSelection; caret stays a CR LF position for the jump chain.
        const int found = findInText(editor()->widgetText(), 0, place, false);
        if (found >= 0) {
            if (frameServices().pushJump)
                frameServices().pushJump(file, openTextWindowTopic, TJumpInfo::caretPlace,
                                         std::int16_t(caret));
            editor()->setWidgetSelection(found, found);
            return true;
        }
        // With no such place in the text, the selection collapses to the caret and the quoted name
        // goes on as the value of an ordinary jump.
        editor()->setSelection(caret, caret);
        value = place;
    }
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // The file serves both as the place being left and as the base from which the target is
    // followed.
    jumpFromPlace(file, openTextWindowTopic, caret,
                  htmlLinkJumpTarget(value, *link, fileName(), shift), file);
    return true;
}

qintptr TTextViewWindow::sendMessage(int message, quintptr wParam, qintptr lParam) {
    if (message != saveMessage)
        return PVMDIEditChild::sendMessage(message, wParam, lParam);
    // Save All writes only a changed text: writing an unchanged one could only lose what
    // the editor does not show (the bytes after a Ctrl+Z).
    if (!editor()->isModified())
        return 0;
    if (isNewFile())
        activateInFrame();
    return save() ? 0 : 1;
}

bool TTextViewWindow::event(QEvent* event) {
    if (event->type() == PrivateMessageEvent::eventType()) {
        // Every private message is consumed here, but only the pending search has an effect.
        if (static_cast<PrivateMessageEvent*>(event)->message() == pendingSearchMessage)
            runPendingSearch();
        return true;
    }
    return PVMDIEditChild::event(event);
}

void TTextViewWindow::runPendingSearch() {
    if (pendingFindText_.isEmpty())
        return;
    const int found = findInText(editor()->widgetText(), 0, pendingFindText_, false);
    // After a miss the text stays pending, so another search message would look for it again.
    if (found < 0)
        return;
    // Case folding keeps lengths, so the match is as long as the sought text: 4 characters found
    // at 10 select 10 to 14. The text is cleared only after its size has been used.
    editor()->setWidgetSelection(found, found + int(pendingFindText_.size()));
    pendingFindText_.clear();
}

void TTextViewWindow::resizeEvent(QResizeEvent* event) {
    PVMDIEditChild::resizeEvent(event);
    // The selection is set again so that the caret stays in view.
    const QTextCursor cursor = editor()->textCursor();
    // QTextCursor counts in widget positions, so they go back without conversion.
    editor()->setWidgetSelection(cursor.anchor(), cursor.position());
    editor()->viewport()->update();
}

void TTextViewWindow::closeEvent(QCloseEvent* event) {
    // The base decides first, so a refused close adds no recent file and records no state.
    PVMDIEditChild::closeEvent(event);
    if (!event->isAccepted() || fileName().isEmpty())
        return;
    FileEditHooks& hooks = fileEditHooks();
    if (hooks.addRecentFile)
        hooks.addRecentFile(fileName());
    if (hooks.recordDesktopState)
        hooks.recordDesktopState(this);
}

} // namespace tarn
