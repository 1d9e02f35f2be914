#include "editors/editor_control.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "editors/edit_window.h"
#include "editors/logic/auto_indent.h"
#include "editors/logic/selection_scroll.h"
#include "editors/logic/text_positions.h"
#include "qtservices/qt_dialog_service.h"

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <new>

namespace tarn {
namespace {

// Message 92: the text reached the control's limit.
constexpr int textTooLargeMessage = 92;

std::function<void()>& mouseMoveHook() {
    static std::function<void()> hook;
    return hook;
}

// The font with text shaping left out where the script does not need it: the texts are
// Latin, where shaping only adds kerning and ligatures, and laying out a long line with
// it costs several times as much.
QFont unshaped(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// True when the widget text can be held in Windows-1252. Most texts are plain ASCII
// with line breaks, which is checked without converting them.
bool widgetTextFitsAnsi(QStringView text) {
    bool plain = true;
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        plain &= units[i] < 0x80 || units[i] == u'\u2029';
    if (plain)
        return true;
    QString copy = text.toString();
    copy.replace(QChar::ParagraphSeparator, u'\n');
    return fitsAnsi(copy.toStdString());
}

// The widget's selected text with "\n" line breaks.
QString plainSelection(const QTextCursor& cursor) {
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// The document's text with "\n" line breaks and every other character kept (unlike
// toPlainText, which turns no-break spaces into blanks); a pasted line separator
// counts as a line break.
QString widgetTextOf(const QTextDocument* document) {
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

bool isCtrl(const QKeyEvent* e) {
    return (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
           Qt::ControlModifier;
}

// Counts a scope of the control's own edits.
class Scope {
public:
    explicit Scope(int& counter) : counter_(counter) { ++counter_; }
    ~Scope() { --counter_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    int& counter_;
};

} // namespace

TEditorControl::TEditorControl(TEditWindow* window, QWidget* parent)
    : QPlainTextEdit(parent), window_(window) {
    setControlId(this, controlIdNumber);
    setObjectName(QStringLiteral("editControl"));
    // The selection stays visible when the control loses the focus (ES_NOHIDESEL is
    // the widget's normal behaviour); a right press is the editor window's business.
    setContextMenuPolicy(Qt::NoContextMenu);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    tryFix2_ = readFlag(keyTryFix2);
    setFont(unshaped(font()));
    connect(document(), &QTextDocument::contentsChange, this, &TEditorControl::onContentsChange);
}

void TEditorControl::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // Whatever font the editor is given is laid out without needless shaping.
    if (event->type() == QEvent::FontChange && !(font().styleStrategy() & QFont::PreferNoShaping))
        setFont(unshaped(font()));
}

void TEditorControl::setMouseMoveHook(std::function<void()> hook) {
    mouseMoveHook() = std::move(hook);
}

// ---- Whole text ----

void TEditorControl::setText(const QString& text) {
    QString widgetText = toWidgetText(text);
    const bool tooLong = crLfLength(widgetText) > limit_;
    if (tooLong)
        widgetText.truncate(toWidgetPosition(widgetText, limit_));
    readOnlyReason_.clear();
    setReadOnly(false);
    loadWidgetText(widgetText);
    if (tooLong)
        reportTextLimit();
}

void TEditorControl::setWholeTextReadOnly(const QString& text, const QString& reason) {
    readOnlyReason_ = reason.isEmpty() ? QString::fromUtf8(loadText(textTooLargeMessage)) : reason;
    setReadOnly(true);
    loadWidgetText(toWidgetText(text));
}

void TEditorControl::loadWidgetText(const QString& widgetText) {
    loading_ = true;
    setPlainText(widgetText);
    loading_ = false;
    ownUndo_ = false;
    hasReplacedText_ = false;
    replacedText_.clear();
    insertStart_ = insertEnd_ = 0;
    document()->clearUndoRedoStacks();
    setModified(false);
    moveCursor(QTextCursor::Start);
}

bool TEditorControl::editRefused() {
    if (readOnlyReason_.isEmpty())
        return false;
    errorBox("%s", readOnlyReason_.toUtf8().constData());
    return true;
}

QString TEditorControl::widgetText() const {
    return widgetTextOf(document());
}

QString TEditorControl::crLfText() const {
    return toCrLfText(document()->toRawText());
}

void TEditorControl::setAnsiText(std::string_view ansi) {
    setText(QString::fromStdString(ansiToUtf8(ansi)));
}

std::string TEditorControl::ansiText(int* lost) const {
    return utf8ToAnsi(crLfText().toStdString(), lost);
}

int TEditorControl::nonAnsiCount() const {
    int lost = 0;
    utf8ToAnsi(widgetTextOf(document()).toStdString(), &lost);
    return lost;
}

int TEditorControl::textLength() const {
    return crLfLength(document()->toRawText());
}

void TEditorControl::setTextLimit(int limit) {
    limit_ = limit;
}

bool TEditorControl::isModified() const {
    return document()->isModified();
}

void TEditorControl::setModified(bool modified) {
    document()->setModified(modified);
}

// ---- Selection ----

int TEditorControl::selectionStart() const {
    return toCrLfPosition(document()->toRawText(), textCursor().selectionStart());
}

int TEditorControl::selectionEnd() const {
    return toCrLfPosition(document()->toRawText(), textCursor().selectionEnd());
}

int TEditorControl::caretPosition() const {
    return toCrLfPosition(document()->toRawText(), textCursor().position());
}

void TEditorControl::setSelection(int start, int end) {
    const QString raw = document()->toRawText();
    setWidgetSelection(toWidgetPosition(raw, start), toWidgetPosition(raw, end));
}

void TEditorControl::setWidgetSelection(int start, int end) {
    const int length = document()->characterCount() - 1;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    QScrollBar* bar = verticalScrollBar();
    const int firstVisible = bar->value();
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    if (tryFix2_) {
        ensureCursorVisible();
        return;
    }
    // The editor's own rule: the line of the selection's start decides.
    const int lineHeight = std::max(1, fontMetrics().height());
    const int visible = std::max(1, viewport()->height() / lineHeight);
    bar->setValue(firstVisibleLineFor(visualLineOf(std::min(start, end)), firstVisible, visible));
}

int TEditorControl::visualLineOf(int position) const {
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return 0;
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine inBlock = layout->lineForTextPosition(position - block.position());
        if (inBlock.isValid())
            line += inBlock.lineNumber();
    }
    return line;
}

QString TEditorControl::selectedPlainText() const {
    return plainSelection(textCursor());
}

// ---- Insertion and own undo ----

// Room left for an insertion replacing selectedLength characters, counted as textLength()
// counts them (a line break two, a character outside the Basic Multilingual Plane one).
int TEditorControl::roomFor(int selectedLength) const {
    return std::max(0, limit_ - (textLength() - selectedLength));
}

void TEditorControl::replaceSelectionLimited(const QString& widgetText) {
    QTextCursor cursor = textCursor();
    replaceLimited(cursor, widgetText, crLfLength(cursor.selectedText()));
}

void TEditorControl::replaceLimited(QTextCursor& cursor, const QString& widgetText,
                                    int selectedLength) {
    const int room = roomFor(selectedLength);
    QString piece = widgetText;
    const bool cut = crLfLength(piece) > room;
    if (cut)
        piece.truncate(toWidgetPosition(piece, room));
    cursor.insertText(piece);
    if (scrollBeforeCaret_)
        scrollToLineOf(cursor.position());
    setTextCursor(cursor);
    if (cut)
        reportTextLimit();
}

void TEditorControl::scrollToLineOf(int position) {
    QScrollBar* bar = verticalScrollBar();
    const int lineHeight = std::max(1, fontMetrics().height());
    const int visible = std::max(1, viewport()->height() / lineHeight);
    bar->setValue(firstVisibleLineFor(visualLineOf(position), bar->value(), visible));
}

void TEditorControl::InsertText(const QString& text, bool splitLines) {
    insertOver(textCursor(), text, splitLines);
}

void TEditorControl::InsertTextOver(int start, int end, const QString& text) {
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
    cursor.setPosition(std::clamp(end, 0, document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    // The view's updates are held while the caret moves: the view is first scrolled to
    // the caret's line, which then needs only the lines of that view laid out instead
    // of every line between the old view and the caret. The paint lays out the rest.
    QWidget* view = viewport();
    const bool updating = view->updatesEnabled();
    view->setUpdatesEnabled(false);
    scrollBeforeCaret_ = true;
    insertOver(cursor, text, false);
    scrollBeforeCaret_ = false;
    view->setUpdatesEnabled(updating);
}

void TEditorControl::insertOver(QTextCursor cursor, const QString& text, bool splitLines) {
    if (editRefused())
        return;
    Scope own(ownEdit_);
    replacedText_.clear();
    hasReplacedText_ = cursor.hasSelection();
    // Without a copy of what is replaced, Undo falls back to the widget's own undo.
    bool keptCopy = true;
    if (hasReplacedText_) {
        try {
            replacedText_ = plainSelection(cursor);
        } catch (const std::bad_alloc&) {
            hasReplacedText_ = false;
            keptCopy = false;
        }
    }
    insertStart_ = cursor.selectionStart();
    const int selectedLength =
        keptCopy ? crLfLength(replacedText_) : crLfLength(cursor.selectedText());

    QTextCursor group(document());
    group.beginEditBlock();
    const QString widgetText = toWidgetText(text);
    if (splitLines && !widgetText.isEmpty()) {
        const QStringList pieces = widgetText.split(u'\n', Qt::SkipEmptyParts);
        replaceLimited(cursor, pieces.isEmpty() ? QString() : pieces.first(), selectedLength);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            typeEnter();
            replaceSelectionLimited(pieces[i]);
        }
    } else {
        replaceLimited(cursor, widgetText, selectedLength);
    }
    group.endEditBlock();
    ownUndo_ = keptCopy;
    insertEnd_ = textCursor().position();
    ensureCursorVisible();
}

int TEditorControl::insertStart() const {
    return toCrLfPosition(document()->toRawText(), insertStart_);
}

int TEditorControl::insertEnd() const {
    return toCrLfPosition(document()->toRawText(), insertEnd_);
}

void TEditorControl::undoCommand() {
    if (editRefused())
        return;
    if (!ownUndo_) {
        undo();
        return;
    }
    const QString restore = hasReplacedText_ ? replacedText_ : QString();
    setWidgetSelection(insertStart_, insertEnd_);
    InsertText(restore, false);
    // The restored text is selected; Undo again puts the insertion back.
    setWidgetSelection(insertStart_, insertEnd_);
}

bool TEditorControl::canUndo() const {
    return ownUndo_ || document()->isUndoAvailable();
}

void TEditorControl::onContentsChange(int position, int removed, int added) {
    Q_UNUSED(removed);
    if (loading_)
        return;
    if (ownEdit_ == 0) {
        // Any other change makes the remembered insertion range meaningless.
        ownUndo_ = false;
        hasReplacedText_ = false;
        replacedText_.clear();
    }
    if (added <= 0)
        return;
    const QString raw = document()->toRawText();
    const qsizetype from = std::clamp<qsizetype>(position, 0, raw.size());
    if (!widgetTextFitsAnsi(
            QStringView(raw).mid(from, std::min<qsizetype>(added, raw.size() - from))))
        emit nonAnsiTextEntered();
    // Every way in is checked before it inserts; this catches whatever is left.
    if (crLfLength(raw) > limit_) {
        trimFrom_ = position;
        trimTo_ = position + added;
        if (!trimPending_) {
            trimPending_ = true;
            QTimer::singleShot(0, this, &TEditorControl::trimToLimit);
        }
    }
}

void TEditorControl::trimToLimit() {
    trimPending_ = false;
    const QString raw = document()->toRawText();
    if (crLfLength(raw) <= limit_)
        return;
    // The excess is taken from the end of what came in, so the text that was there
    // before stays.
    const int excess = crLfLength(raw) - limit_;
    const int to = std::clamp(trimTo_, 0, int(raw.size()));
    const int from = std::clamp(trimFrom_, 0, to);
    const QStringView added = QStringView(raw).mid(from, to - from);
    QTextCursor cursor(document());
    // A text that was past the limit already loses only what came in, never its own end.
    const int keep = std::max(0, crLfLength(added) - excess);
    cursor.setPosition(from + toWidgetPosition(added, keep));
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    reportTextLimit();
}

void TEditorControl::reportTextLimit() {
    errorBox("%s\n\n"
             "This editor holds at most %d characters (a line break counts as two); "
             "what did not fit was not added.",
             loadText(textTooLargeMessage), limit_);
    emit textLimitReached();
}

// ---- Commands ----

void TEditorControl::cutCommand() {
    if (editRefused())
        return;
    ownUndo_ = false;
    hasReplacedText_ = false;
    cut();
}

void TEditorControl::copyCommand() {
    copy();
}

void TEditorControl::pasteCommand() {
    if (editRefused())
        return;
    ownUndo_ = false;
    hasReplacedText_ = false;
    paste();
}

void TEditorControl::deleteCommand() {
    if (editRefused())
        return;
    ownUndo_ = false;
    hasReplacedText_ = false;
    textCursor().removeSelectedText();
}

void TEditorControl::clearAllCommand() {
    if (editRefused())
        return;
    ownUndo_ = false;
    hasReplacedText_ = false;
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
}

void TEditorControl::deleteCaretLine() {
    if (editRefused())
        return;
    const LineDeletion d = caretLineDeletion(widgetTextOf(document()), textCursor().position());
    QTextCursor cursor(document());
    cursor.setPosition(d.start);
    cursor.setPosition(d.end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(std::min(d.caretAfter, document()->characterCount() - 1));
    setTextCursor(cursor);
}

// Enter as a typed character: the line break and, with auto indent, the indentation.
void TEditorControl::typeEnter() {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    setTextCursor(cursor);
    const QString indent =
        autoIndent_ ? autoIndentation(widgetTextOf(document()), cursor.position()) : QString();
    replaceSelectionLimited(u'\n' + indent);
    cursor = textCursor();
    cursor.endEditBlock();
}

QStringList TEditorControl::displayedLines() const {
    QStringList lines;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out when it is not yet
        const QTextLayout* text = block.layout();
        if (!text || text->lineCount() == 0) {
            lines << block.text();
            continue;
        }
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

int TEditorControl::screenTopOfPosition(int position) const {
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(toWidgetPosition(document()->toRawText(), position), 0,
                                  document()->characterCount() - 1));
    return viewport()->mapToGlobal(cursorRect(cursor).topLeft()).y();
}

// ---- Events ----

void TEditorControl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Escape && longOperationRunning) {
        cancelRequested = true;
        return;
    }
    if (isCtrl(event) && !(mods & Qt::ShiftModifier) && (key == Qt::Key_Y || key == Qt::Key_F10)) {
        deleteCaretLine();
        return;
    }
    if (event->matches(QKeySequence::Undo) ||
        (key == Qt::Key_Backspace && mods == Qt::AltModifier)) {
        undoCommand();
        return;
    }
    // The edit control has one Undo, which redoes when repeated; no separate redo.
    if (event->matches(QKeySequence::Redo))
        return;
    if (event->matches(QKeySequence::Cut) || (key == Qt::Key_Delete && mods == Qt::ShiftModifier)) {
        cutCommand();
        return;
    }
    if (event->matches(QKeySequence::Copy) ||
        (key == Qt::Key_Insert && mods == Qt::ControlModifier)) {
        copyCommand();
        return;
    }
    if (event->matches(QKeySequence::Paste) ||
        (key == Qt::Key_Insert && mods == Qt::ShiftModifier)) {
        pasteCommand();
        return;
    }
    const QString typed = event->text();
    // The first character, not its first UTF-16 unit: a surrogate is never printable.
    const bool printable =
        !typed.isEmpty() && QChar::isPrint(typed.toUcs4().value(0)) && !isCtrl(event);
    const bool editingKey = printable || typed == u"\t" || key == Qt::Key_Return ||
                            key == Qt::Key_Enter || key == Qt::Key_Backspace ||
                            key == Qt::Key_Delete;
    if (editingKey && editRefused())
        return;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        ownUndo_ = false;
        typeEnter();
        ensureCursorVisible();
        return;
    }
    if (printable) {
        ownUndo_ = false;
        const int selected = crLfLength(textCursor().selectedText());
        if (crLfLength(typed) > roomFor(selected)) {
            reportTextLimit();
            return;
        }
    } else if (typed == u"\t" &&
               crLfLength(typed) > roomFor(crLfLength(textCursor().selectedText()))) {
        reportTextLimit();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TEditorControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (window_ && window_->rightButtonPressed(event))
            return;
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton && window_) {
        pressWithheld_ = false;
        const std::int16_t marker = window_->activationMarker();
        if (marker != -9 && marker != 0) {
            // The click that activated the window does not move the caret.
            window_->setActivationMarker(0);
            pressWithheld_ = true;
            withheldPos_ = event->position();
            withheldGlobalPos_ = event->globalPosition();
            withheldModifiers_ = event->modifiers();
            return;
        }
        if (marker == -9)
            window_->setActivationMarker(0);
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TEditorControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // While the program is busy a double click is ignored entirely.
    if (programBusy())
        return;
    if (pressWithheld_ && event->button() == Qt::LeftButton) {
        pressWithheld_ = false;
        QMouseEvent press(QEvent::MouseButtonPress, withheldPos_, withheldGlobalPos_,
                          Qt::LeftButton, Qt::LeftButton, withheldModifiers_);
        QPlainTextEdit::mousePressEvent(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, withheldPos_, withheldGlobalPos_,
                            Qt::LeftButton, Qt::NoButton, withheldModifiers_);
        QPlainTextEdit::mouseReleaseEvent(&release);
    }
    if (window_ && event->button() == Qt::LeftButton && window_->doubleClicked(event))
        return;
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void TEditorControl::mouseMoveEvent(QMouseEvent* event) {
    if (mouseMoveHook())
        mouseMoveHook()();
    QPlainTextEdit::mouseMoveEvent(event);
}

bool TEditorControl::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasUrls() || QPlainTextEdit::canInsertFromMimeData(source);
}

void TEditorControl::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && window_) {
        bool allFiles = !data->urls().isEmpty();
        for (const QUrl& url : data->urls())
            allFiles = allFiles && url.isLocalFile();
        if (allFiles) {
            if (window_->filesDropped(data->urls()))
                event->acceptProposedAction();
            else
                event->ignore();
            return;
        }
    }
    QPlainTextEdit::dropEvent(event);
}

void TEditorControl::insertFromMimeData(const QMimeData* source) {
    if (editRefused())
        return;
    if (!source->hasText())
        return;
    replaceSelectionLimited(toWidgetText(source->text()));
    ensureCursorVisible();
}

} // namespace tarn
