// The frame's bars and options: Toolbar (193), Statusbar (194), General Desktop Options
// (190) and the toolbar's refresh after commands.
#include "app/organizer_frame.h"

#include "app/frame_bars.h"
#include "app/general_options_dialog.h"
#include "app/toolbar.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/status_text.h"
#include "editors/text_view_window.h"
#include "qtservices/editor_font.h"
#include "qtservices/private_message.h"

namespace tarn {
namespace {

constexpr std::uint16_t fontNotCreatedText = 125;
constexpr const char* defaultTextFace = "Courier New";
constexpr int defaultTextPoints = 10;

} // namespace

TToolBar* TOrganizerFrame::toolBar() const {
    return bars ? bars->toolbar() : nullptr;
}

TStatusBar* TOrganizerFrame::frameStatusBar() const {
    return bars ? bars->statusBar() : nullptr;
}

void TOrganizerFrame::RefreshButtons() {
    if (TToolBar* toolbar = toolBar())
        toolbar->RefreshButtons();
}

void TOrganizerFrame::dispatchCommand(int id) {
    // A menu selection clears the status line first.
    if (!programBusy())
        SetStatusText("%s", "");
    // The command may destroy the frame, for instance by closing it. The guarded pointer is then
    // null, and the refresh that would touch a dead object is skipped.
    QPointer<TOrganizerFrame> self(this);
    TOrganizerFrameBase::dispatchCommand(id);
    if (self)
        RefreshButtons();
}

// Flips the flag in the program's general options and lets the bars lay themselves out again from
// it. An id other than framecmd::toolbar counts as the status bar. Without bars the flag still
// changes.
void TOrganizerFrame::toggleBar(int id) {
    GeneralOptions& options = generalOptions();
    std::uint16_t& hidden =
        id == framecmd::toolbar ? options.toolbarHidden : options.statusBarHidden;
    // A nonzero value counts as hidden, so 1 becomes 0 and 0 becomes 1.
    hidden = hidden ? 0 : 1;
    if (bars)
        bars->layOut();
}

QFont TOrganizerFrame::makeTextFileFont(const GeneralOptions& options, int failureText,
                                        bool sameFaceFirst) {
    return makeEditorFont(
        TLogFont::fromBytes(options.editorFont.data()),
        createPointFont(this, QString::fromLatin1(defaultTextFace), defaultTextPoints, 400),
        failureText, sameFaceFirst);
}

void TOrganizerFrame::generalOptionsCommand() {
    // The dialog works on a copy, and the old values are kept so that the steps below can tell
    // what changed and update just that.
    const GeneralOptions before = generalOptions();
    GeneralOptions edited = before;
    const FontChoice defaultFont{defaultTextFace, defaultTextPoints};
    if (!runGeneralOptionsDialog(edited, defaultFont,
                                 [this](int context) { showHelpContext(context); }))
        return;
    // Stored before the windows are told, so that code reading generalOptions() during the updates
    // finds the new values.
    generalOptions() = edited;
    const bool fontChanged = edited.editorFont != before.editorFont;
    if (fontChanged) {
        textFont = makeTextFileFont(edited, fontNotCreatedText, false);
        TTextViewWindow::setSharedFont(textFont);
        setFontOfKind(textWindowKind, textFont);
    }
    // Runs for a new font too, even when the tab size stays the same. A change from 4 to 8 with
    // the same font skips the block above and runs just this one.
    if (fontChanged || edited.tabSize != before.tabSize) {
        TTextViewWindow::setSharedTabSize(edited.tabSize);
        setTabSizeOfKind(textWindowKind, edited.tabSize);
    }
    // The folder windows get the message only when this one flag differs; the other check boxes
    // cause no window update here.
    if (edited.hasFlag(flagNoPathInFolderTitles) != before.hasFlag(flagNoPathInFolderTitles))
        sendToKind(folderWindowKind, setCaptionMessage);
}

} // namespace tarn
