#include "editors/text_view_window.h"

#include "core/general_options.h"
#include "editors/editor_control.h"
#include "editors/logic/text_search.h"
#include "qtservices/private_message.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <optional>

namespace tarn {
namespace {

constexpr int menuWindowPopupPosition = 5;
constexpr qsizetype maxPendingFindText = 63;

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
    setChildKind(textWindowKind);
    loadKindMenu("TextViewMenu", menuWindowPopupPosition);
    editor()->setAutoIndent(autoIndent);
    editor()->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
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
    if (sharedFont())
        setEditorFont(*sharedFont());
    setTabSize(sharedTabSize());
    if (selectionStart_ != -1)
        editor()->setSelection(selectionStart_, selectionEnd_);
    if (!pendingFindText_.isEmpty())
        postPrivateMessage(this, pendingSearchMessage);
    return true;
}

void TTextViewWindow::setInitialSelection(int start, int end) {
    selectionStart_ = start;
    selectionEnd_ = end;
}

void TTextViewWindow::setPendingFindText(const QString& text) {
    pendingFindText_ = text.left(maxPendingFindText);
}

bool TTextViewWindow::handlesCommand(int id) const {
    return id == textcmd::close || PVMDIEditChild::handlesCommand(id);
}

void TTextViewWindow::runCommand(int id) {
    if (id == textcmd::close) {
        if (QWidget* window = subWindow())
            window->close();
        return;
    }
    PVMDIEditChild::runCommand(id);
}

qintptr TTextViewWindow::sendMessage(int message, quintptr wParam, qintptr lParam) {
    if (message != saveMessage)
        return PVMDIEditChild::sendMessage(message, wParam, lParam);
    if (isNewFile())
        activateInFrame();
    editor()->setModified(true);
    return save() ? 0 : 1;
}

bool TTextViewWindow::event(QEvent* event) {
    if (event->type() == PrivateMessageEvent::eventType()) {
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
    if (found < 0)
        return;
    editor()->setWidgetSelection(found, found + int(pendingFindText_.size()));
    pendingFindText_.clear();
}

void TTextViewWindow::closeEvent(QCloseEvent* event) {
    PVMDIEditChild::closeEvent(event);
    if (event->isAccepted() && !fileName().isEmpty() && fileEditHooks().addRecentFile)
        fileEditHooks().addRecentFile(fileName());
}

} // namespace tarn
