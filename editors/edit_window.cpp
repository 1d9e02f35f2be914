/*
 * Routes edit commands to the text control and runs searches and conversions on its text. A search
 * command refreshes the window's fields from the program-wide ones, may let a dialog change them,
 * then drives the search loop through an adapter over the control. Conversions put their result in
 * with one insertion, so Undo can take it back. Two position forms meet here: a line break counts
 * one in the widget form and two in the CR LF form.
 */
#include "editors/edit_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "editors/editor_control.h"
#include "editors/find_replace_dialog.h"
#include "editors/logic/case_conversion.h"
#include "editors/logic/edit_commands.h"
#include "editors/logic/paragraph_conversion.h"
#include "editors/logic/text_positions.h"
#include "editors/logic/text_search.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>

namespace tarn {
namespace {

// Texts of the string table used here.
constexpr int memoryShortageMessage = 5;
constexpr int notFoundMessage = 80;
constexpr int warningTitleMessage = 95;
constexpr int replaceQuestionMessage = 146;
constexpr int searchReplaceTitleMessage = 148;
constexpr int notWordWrappedMessage = 223;
constexpr int forcedBreakMessage = 224;
constexpr int embeddedBlanksMessage = 225;
constexpr int searchingMessage = 239;

// A QPointer turns null when its window is destroyed, so a closed window is never returned or
// matched later.
QPointer<TEditWindow>& lastSearched() {
    static QPointer<TEditWindow> window;
    return window;
}

QString fromAnsi(const std::string& ansi) {
    return QString::fromStdString(ansiToUtf8(ansi));
}

// The search loop's view of an editor window.
class EditorSearchTarget : public SearchLoopTarget {
public:
    explicit EditorSearchTarget(TEditorControl& editor) : editor_(editor) {}

    // Raw text has one character for each widget position, so match offsets serve as selection
    // positions unchanged.
    QString text() const override { return editor_.document()->toRawText(); }
    int selectionEnd() const override { return editor_.textCursor().selectionEnd(); }
    void selectMatch(int start, int end) override { editor_.setWidgetSelection(start, end); }
    void replaceSelection(const QString& replacement) override {
        editor_.InsertText(replacement, false);
    }
    int askReplace(int matchStart) override {
        const QString raw = editor_.document()->toRawText();
        // The match start is a widget position, while screenTopOfPosition takes a CR LF one:
        // position 10 after two line breaks becomes 12.
        nextMessageTop = std::int16_t(editor_.screenTopOfPosition(toCrLfPosition(raw, matchStart)));
        return askYesNoCancel(loadText(searchReplaceTitleMessage), "%s",
                              loadText(replaceQuestionMessage));
    }
    bool cancelled() override { return pollLongOperation(); }
    // The stretch from the first match to the end of the last one becomes the text with
    // every match replaced, put in with one InsertText: one copy of the text instead of
    // one per match, and one Undo restores the whole stretch. When the result would pass
    // the text limit the loop replaces one by one, cutting as each insertion does.
    bool replaceMatches(const std::vector<int>& starts, int length,
                        const QString& replacement) override {
        // The starts must be non-empty, ascending and not overlapping. With matches at 4 and 10,
        // length 3 and a replacement of 5 characters, the stretch runs from 4 to 13 and becomes 9
        // + 2 * 2 = 13 characters long.
        const QString raw = editor_.document()->toRawText();
        const int first = starts.front();
        const int end = starts.back() + length;
        // Written through the buffer: appending two pieces per match costs more than
        // the rest of the edit.
        QString stretch(qsizetype(end - first) +
                            qsizetype(starts.size()) * (replacement.size() - length),
                        Qt::Uninitialized);
        QChar* to = stretch.data();
        const QChar* text = raw.constData();
        int from = first;
        // Each pass copies the gap before a match, then the replacement. The first gap is empty
        // and nothing follows the last match, so the buffer is filled exactly: 0 + 5 + 3 + 5 = 13.
        for (int start : starts) {
            to = std::copy(text + from, text + start, to);
            to = std::copy(replacement.cbegin(), replacement.cend(), to);
            from = start + length;
        }
        // Counted like the limit, a line break as two. The stretch's old length is swapped for the
        // new: 100 - 9 + 13 = 104, which a limit of 103 refuses before the text is touched.
        const int newLength = crLfLength(raw) -
                              crLfLength(QStringView(raw).mid(first, end - first)) +
                              crLfLength(stretch);
        if (newLength > editor_.textLimit())
            return false;
        editor_.InsertTextOver(first, end, stretch);
        return true;
    }

private:
    TEditorControl& editor_;
};

// Asks the paragraph conversion's questions over the editor.
class EditorParagraphQuestions : public ParagraphQuestions {
public:
    EditorParagraphQuestions(TEditorControl& editor, int selectionStart, QString selection)
        : editor_(editor), start_(selectionStart), selection_(std::move(selection)) {}

    bool trimEmbeddedSpacing(int offset, int length) override {
        // Offsets refer to the CR LF text given to the conversion. In "a", line break, "bc" the b
        // has offset 3 there but widget position 2, so with a selection starting at 50 it lies at
        // 52.
        const int from = start_ + toWidgetPosition(selection_, offset);
        const int to = start_ + toWidgetPosition(selection_, offset + length);
        editor_.setWidgetSelection(from, to);
        // ask is true for Yes alone, so Cancel declines the spacing just as No does.
        spacingDeclined_ = !ask(embeddedBlanksMessage);
        return !spacingDeclined_;
    }
    // No to the spacing question: the spacing stays selected for the user to check.
    bool spacingDeclined() const { return spacingDeclined_; }
    bool forceParagraphBreak() override { return ask(forcedBreakMessage); }

private:
    static bool ask(int message) {
        const std::string title = formatText(warningTitleMessage, applicationName);
        return askYesNoCancel(title.c_str(), "%s", loadText(message)) == answerYes;
    }

    TEditorControl& editor_;
    int start_;
    QString selection_; // widget form
    bool spacingDeclined_ = false;
};

} // namespace

TEditWindow::TEditWindow(QWidget* parent)
    : QWidget(parent), editor_(new TEditorControl(this, this)) {
    setFocusProxy(editor_);
    copyEditorSearchFields(programSearchSettings(), search_);
}

TEditWindow::~TEditWindow() = default;

TEditWindow* TEditWindow::lastWindowSearched() {
    return lastSearched().data();
}

// A 1 makes the control withhold the next left press, so the activating click leaves the caret
// alone. A -9 is kept, and that press then moves the caret as usual.
void TEditWindow::markActivated() {
    if (activationMarker_ != -9)
        activationMarker_ = 1;
}

void TEditWindow::takeSearchSettings(const TSearchSettings& settings) {
    copyEditorSearchFields(settings, search_);
}

// ---- Commands ----

bool TEditWindow::handleCommand(int id) {
    namespace cmd = editcmd;
    switch (id) {
    case cmd::selectAll:
        this->selectAll();
        return true;
    case cmd::copy:
        editor_->copyCommand();
        return true;
    default:
        break;
    }
    // An unknown id must return false even while the program is busy, so it is sorted out first. A
    // command added to the switch below must be listed here too.
    const bool known =
        id == cmd::cut || id == cmd::paste || id == cmd::deleteSelection || id == cmd::clearAll ||
        id == cmd::undo || id == cmd::find || id == cmd::replace || id == cmd::findNext ||
        id == cmd::convertIntoParagraph || id == cmd::upperCase || id == cmd::lowerCase;
    if (!known)
        return false;
    // Commands that change the text are ignored while the program is busy, except Find
    // Next: a folder-wide search hands its search to the editor with it while its long
    // operation runs. A Find Next typed during this window's own search is ignored.
    if (id == cmd::findNext ? searching_ : programBusy())
        return true;
    switch (id) {
    case cmd::cut:
        editor_->cutCommand();
        break;
    case cmd::paste:
        editor_->pasteCommand();
        break;
    case cmd::deleteSelection:
        editor_->deleteCommand();
        break;
    case cmd::clearAll:
        editor_->clearAllCommand();
        break;
    case cmd::undo:
        editor_->undoCommand();
        break;
    case cmd::find:
        findCommand();
        break;
    case cmd::replace:
        replaceCommand();
        break;
    case cmd::findNext:
        findNextCommand();
        break;
    case cmd::convertIntoParagraph:
        convertIntoParagraphCommand();
        break;
    case cmd::upperCase:
        upperCaseCommand();
        break;
    case cmd::lowerCase:
        lowerCaseCommand();
        break;
    default:
        break;
    }
    return true;
}

EditMenuStates TEditWindow::editMenuState() const {
    EditMenuFacts facts;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    facts.clipboardHasText = clip && clip->hasText() && !clip->text().isEmpty();
    facts.hasSelection = editor_->hasSelection();
    facts.canUndo = editor_->canUndo();
    facts.textEmpty = editor_->document()->isEmpty();
    return tarn::editMenuState(facts);
}

void TEditWindow::selectAll() {
    editor_->selectAll();
}

void TEditWindow::findCommand() {
    searchDialog(false);
}

void TEditWindow::replaceCommand() {
    searchDialog(true);
}

void TEditWindow::searchDialog(bool replace) {
    copyEditorSearchFields(programSearchSettings(), search_);
    // On false no search runs and the fields are not copied back, but searchStarted is still
    // called.
    if (!runSearchDialog(search_, replace, this)) {
        searchStarted();
        return;
    }
    search_.replaceMode = replace ? 1 : 0;
    copyEditorSearchFields(search_, programSearchSettings());
    lastSearched() = this;
    searchStarted();
    flushAllMessages();
    runSearch();
}

void TEditWindow::findNextCommand() {
    copyEditorSearchFields(programSearchSettings(), search_);
    // Runs at once unless that could replace unprompted in a window where the search was not
    // started. With replaceMode set, no prompt and window A last searched, Find Next in window B
    // opens the Replace dialog, while in A it runs. A folder-wide search also goes straight on.
    if (!search_.findText.empty() && (search_.replaceMode == 0 || search_.promptOnReplace != 0 ||
                                      lastSearched() == this || folderSearchRunning())) {
        runSearch();
        return;
    }
    searchDialog(search_.replaceMode != 0);
}

void TEditWindow::runSearch() {
    SearchRequest request;
    request.findText = fromAnsi(search_.findText);
    request.replaceText = fromAnsi(search_.replaceText);
    request.caseSensitive = search_.caseSensitive();
    request.replace = search_.replaceMode != 0;
    request.replaceAll = search_.replaceAll != 0;
    request.promptOnReplace = search_.promptOnReplace != 0;
    if (request.findText.isEmpty())
        return;
    beginLongOperation(loadText(searchingMessage));
    EditorSearchTarget target(*editor_);
    // While this is set handleCommand swallows Find Next, so that command cannot enter the loop a
    // second time.
    searching_ = true;
    const SearchOutcome outcome = runSearchLoop(target, request);
    searching_ = false;
    replacedInRun_ = outcome.replacements > 0;
    // A cancel seen by the poll has ended the operation already; ending twice is harmless.
    endLongOperation();
    if (outcome.memoryShortage)
        errorBox("%s", loadText(memoryShortageMessage));
    if (outcome.missed)
        noFurtherMatch();
}

void TEditWindow::searchStarted() {}

// After an unprompted Replace All that replaced something, running out of matches is the normal
// finish and shows no message; with nothing replaced, the box names the text.
void TEditWindow::noFurtherMatch() {
    const bool silentReplaceAll = search_.replaceMode != 0 && search_.replaceAll != 0 &&
                                  search_.promptOnReplace == 0 && replacedInRun_;
    if (silentReplaceAll)
        return;
    const std::string text = ansiToUtf8(search_.findText);
    infoBox(applicationName, loadText(notFoundMessage), text.c_str());
}

bool TEditWindow::folderSearchRunning() const {
    return false;
}

bool TEditWindow::isWordWrapped() const {
    return editor_->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TEditWindow::upperCaseCommand() {
    convertCase(true);
}

void TEditWindow::lowerCaseCommand() {
    convertCase(false);
}

// The insertion keeps a copy of the replaced selection, so one Undo brings the old case back. The
// caret ends after the text, with nothing selected.
void TEditWindow::convertCase(bool upper) {
    if (!editor_->hasSelection())
        return;
    beginWaitCursor();
    const QString selected = editor_->selectedPlainText();
    editor_->InsertText(upper ? ansiUpper(selected) : ansiLower(selected), false);
    endWaitCursor();
}

void TEditWindow::convertIntoParagraphCommand() {
    if (!editor_->hasSelection())
        return;
    if (!isWordWrapped()) {
        const std::string title = formatText(warningTitleMessage, applicationName);
        if (askYesNoCancel(title.c_str(), "%s", loadText(notWordWrappedMessage)) != answerYes)
            return;
    }
    beginWaitCursor();
    const QTextCursor cursor = editor_->textCursor();
    // Kept as numbers because the spacing question moves the selection while the conversion runs.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QString selected = editor_->selectedPlainText();
    EditorParagraphQuestions questions(*editor_, start, selected);
    const std::optional<QString> converted =
        convertIntoParagraph(toCrLfText(selected), questions, forcedBreakParagraphSize);
    if (converted) {
        // The former selection again; the converted text replaces it (so Undo restores it).
        editor_->setWidgetSelection(start, end);
        editor_->InsertText(*converted, false);
        // insertStart and insertEnd count in CR LF form, as setSelection expects;
        // setWidgetSelection would land too far along after a line break.
        editor_->setSelection(editor_->insertStart(), editor_->insertEnd());
    } else if (!questions.spacingDeclined()) {
        // Given up for another reason: a question may have moved the selection, so the former one
        // is put back.
        editor_->setWidgetSelection(start, end);
    }
    endWaitCursor();
}

// ---- Hooks and events ----

bool TEditWindow::rightButtonPressed(QMouseEvent*) {
    return false;
}

bool TEditWindow::filesDropped(const QList<QUrl>&) {
    // False makes the control ignore a drop of local files; their paths are not inserted as text.
    return false;
}

bool TEditWindow::doubleClicked(QMouseEvent*) {
    return false;
}

void TEditWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bool minimized = false;
    // Under a minimized ancestor the control keeps its former geometry, so the text is not laid
    // out again for that size.
    for (const QWidget* w = this; w && !minimized; w = w->parentWidget())
        minimized = w->isMinimized(); // the MDI sub-window or the frame
    if (!minimized) {
        // The control's border lies just outside the visible area.
        editor_->setGeometry(-1, -1, width() + 2, height() + 2);
    }
    // Set even when minimized: the next left press in the control then moves the caret instead of
    // being withheld as the activating click.
    activationMarker_ = -9;
}

void TEditWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    editor_->setFocus();
}

} // namespace tarn
