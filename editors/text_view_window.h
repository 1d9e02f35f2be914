#pragma once

#include "editors/mdi_edit_child.h"

#include <QFont>

namespace tarn {

// Command numbers of the text file editor window.
namespace textcmd {
inline constexpr int close = 105;
inline constexpr int goBack = 120;
inline constexpr int reloadHtmlInBrowser = 121;
inline constexpr int wordWrap = 130;
inline constexpr int autoIndent = 131;
inline constexpr int copyHtmlLink = 162;
} // namespace textcmd

// The text file editor (kind 2, class "TarnView", menu and keys TextViewMenu): a plain
// text or HTML file in an MDI child. After loading it takes the shared font and tab size,
// its initial selection and its pending search; Save All makes it save even an unchanged
// text; closing puts the file on the recently used list and its state in the desktop
// list. A double click on an HTML link follows it.
class TTextViewWindow : public PVMDIEditChild {
    Q_OBJECT
public:
    TTextViewWindow(QWidget* parent, const QString& fileName, bool wordWrap, bool autoIndent);
    ~TTextViewWindow() override;

    QString windowClassName() const override { return QStringLiteral("TarnView"); }
    bool setupWindow() override;

    // Applied after loading: the selection in CR LF positions (-1: none), and a text
    // searched for (at most 63 characters are kept).
    void setInitialSelection(int start, int end);
    void setPendingFindText(const QString& text);
    const QString& pendingFindText() const { return pendingFindText_; }

    bool wordWrap() const { return wordWrap_; }
    bool autoIndent() const;

    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;
    // The desktop's record: file, place, minimized state and icon, selection, word wrap
    // and auto indent; false for an untitled window.
    bool reportDesktopState(TDskFile& record) override;
    std::string documentPath() const override { return fileName().toStdString(); }
    // Save All: saves even an unchanged text; nonzero when saving failed.
    qintptr sendMessage(int message, quintptr wParam, qintptr lParam) override;

    // Word Wrap and Auto Indent; each becomes the default for new text file editors.
    void toggleWordWrap();
    void toggleAutoIndent();
    // The HTML commands, for files whose names end in ".HTM".
    void reloadHtmlInBrowser();
    void copyHtmlLink();

    // The font and tab size all text file editors share (the frame sets them).
    static void setSharedFont(const QFont& font);
    static void setSharedTabSize(int tabSize);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool isWordWrapped() const override { return wordWrap_; }
    // An HTML link at the caret: a place in this text, a page for this editor, or a file
    // or address for the desktop.
    bool followJumpAtCaret(int caret, Qt::KeyboardModifiers modifiers) override;

private:
    void runPendingSearch();
    void applyWordWrap();
    bool isHtmPage() const;

    bool wordWrap_;
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
    QString pendingFindText_;
};

} // namespace tarn
