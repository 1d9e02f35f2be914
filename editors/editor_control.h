#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QMimeData;

namespace tarn {

class TEditWindow;

// The edit control of every editor window (control id 4084). The widget counts one
// position per line break; every position that leaves this class (selection, caret,
// insertion range) counts a line break as two characters (CR LF), as stored files
// and the jump chain expect. Texts go in and out as Unicode; the Windows-1252 form of
// the topic model is converted at this boundary (setAnsiText, ansiText).
class TEditorControl : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int controlIdNumber = 4084;
    // The control's default text limit in CR LF characters (maxFileSize - 1).
    static constexpr int defaultTextLimit = 32766;

    explicit TEditorControl(TEditWindow* window, QWidget* parent = nullptr);

    // The editor window this control reports to (right clicks, drops, activation).
    TEditWindow* editWindow() const { return window_; }

    // Whole text. setText converts CR LF (and lone CR) to line breaks; a text longer
    // than the limit is cut and message 92 is shown. The modified flag is cleared,
    // the undo history is dropped and the caret goes to 0.
    void setText(const QString& text);
    // A text longer than the limit, shown whole and read-only: nothing can change it,
    // and an attempt to is answered with reason. setText makes the control editable
    // again. The modified flag is cleared and the caret goes to 0.
    void setWholeTextReadOnly(const QString& text, const QString& reason);
    // True while the control shows a text it could not hold for editing.
    bool holdsTextBeyondLimit() const { return !readOnlyReason_.isEmpty(); }
    // The text with CR LF line ends.
    QString crLfText() const;
    // The text as the widget counts it: "\n" line breaks, every other character kept
    // (toPlainText() would turn no-break spaces into blanks).
    QString widgetText() const;
    // The same for Windows-1252 texts of the topic model. ansiText counts in *lost the
    // characters that Windows-1252 cannot hold (they become '?'); callers that must not
    // lose them check nonAnsiCount() first and tell the user.
    void setAnsiText(std::string_view ansi);
    std::string ansiText(int* lost = nullptr) const;
    // Number of characters in the text that Windows-1252 cannot hold.
    int nonAnsiCount() const;

    // Length in CR LF characters; the limit applies to this length.
    int textLength() const;
    void setTextLimit(int limit);
    int textLimit() const { return limit_; }

    bool isModified() const;
    void setModified(bool modified);

    // Selection in CR LF positions (EM_GETSEL, EM_SETSEL). setSelection scrolls by
    // the editor's rule (the selection's line becomes the last visible line when it
    // lies below the view; with TryFix2 the caret is simply scrolled into view).
    int selectionStart() const;
    int selectionEnd() const;
    // The end of the selection where the caret stands (after a Shift+click, the click).
    int caretPosition() const;
    void setSelection(int start, int end);
    // The same in widget positions (used by the window's own commands).
    void setWidgetSelection(int start, int end);
    QString selectedPlainText() const; // line breaks as "\n"
    bool hasSelection() const { return textCursor().hasSelection(); }

    // The program's one way of putting made-up text into the editor: replaces the
    // selection, keeps what it replaced for Undo (a second Undo redoes). With
    // splitLines, "\n" pieces are entered with a typed Enter between them so that
    // auto indent applies. Text beyond the limit is cut and message 92 shown.
    void InsertText(const QString& text, bool splitLines);
    // The same over the widget range start..end without selecting it first (a range of
    // many lines is costly to show as a selection), unsplit.
    void InsertTextOver(int start, int end, const QString& text);
    // Range of the last insertion, in CR LF positions.
    int insertStart() const;
    int insertEnd() const;
    bool ownUndo() const { return ownUndo_; }

    // The control's commands (ids 24320..24325).
    void cutCommand();
    void copyCommand();
    void pasteCommand();
    void deleteCommand();
    void clearAllCommand();
    void undoCommand();
    // True when Undo has something to do (the widget's undo or the own undo).
    bool canUndo() const;

    void setAutoIndent(bool on) { autoIndent_ = on; }
    bool autoIndent() const { return autoIndent_; }

    // Ctrl+Y / Ctrl+F10: deletes the caret's line with its line break.
    void deleteCaretLine();

    // The text broken into the lines as displayed (wrapped line ends included),
    // without line-break characters.
    QStringList displayedLines() const;

    // Screen y of the top of the line holding position (CR LF), for placing a question
    // beside a match.
    int screenTopOfPosition(int position) const;

    // Called on every mouse movement over a control (the toolbar clears its hint).
    static void setMouseMoveHook(std::function<void()> hook);

signals:
    // Typed, pasted or dropped text holds characters that Windows-1252 cannot hold.
    void nonAnsiTextEntered();
    // The text limit was reached (message 92 has been shown).
    void textLimitReached();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void dropEvent(QDropEvent* event) override;

private:
    void onContentsChange(int position, int removed, int added);
    void typeEnter();
    void replaceSelectionLimited(const QString& text);
    // Replaces the cursor's selection (selectedLength CR LF characters), cut at the
    // limit; the cursor becomes the widget's.
    void replaceLimited(QTextCursor& cursor, const QString& text, int selectedLength);
    // Scrolls by the editor's rule so that the line holding the widget position shows.
    void scrollToLineOf(int position);
    void insertOver(QTextCursor cursor, const QString& text, bool splitLines);
    int limitedLength() const;
    int roomFor(int selectedLength) const;
    void reportTextLimit();
    void loadWidgetText(const QString& widgetText);
    // True (after telling why) when the text may not be changed.
    bool editRefused();
    int visualLineOf(int widgetPosition) const;
    void trimToLimit();

    TEditWindow* window_;
    int limit_ = defaultTextLimit;
    bool autoIndent_ = false;
    // Last insertion (widget positions) and what it replaced.
    int insertStart_ = 0;
    int insertEnd_ = 0;
    QString replacedText_;
    bool hasReplacedText_ = false;
    bool ownUndo_ = false;
    // Set while InsertText edits the text (its edits keep ownUndo); loading_ while
    // setText replaces the whole text.
    int ownEdit_ = 0;
    bool loading_ = false;
    bool trimPending_ = false;
    // The part of the text that came in past the limit (widget positions).
    int trimFrom_ = 0;
    int trimTo_ = 0;
    bool tryFix2_ = false;
    // Why the text cannot be edited; empty while it can.
    QString readOnlyReason_;
    // Set while InsertTextOver edits: the view scrolls to the caret before it moves.
    bool scrollBeforeCaret_ = false;
    // A left press withheld because it activated the window.
    bool pressWithheld_ = false;
    QPointF withheldPos_;
    QPointF withheldGlobalPos_;
    Qt::KeyboardModifiers withheldModifiers_;
};

} // namespace tarn
