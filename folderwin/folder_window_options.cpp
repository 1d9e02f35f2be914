// Desktop Options for This TarnFolder (191): the folder options dialog on a copy of the
// header, and what the window does with the answer.
#include "folderwin/folder_window.h"

#include "folder/folder_options_form.h"
#include "folderwin/folder_options_dialog.h"
#include "folderwin/topic_edit_window.h"
#include "qtservices/font_picker.h"

#include <QMdiSubWindow>
#include <QStyle>

namespace tarn {
namespace {

constexpr std::uint16_t fontNotCreatedText = 125;

// How topic windows open: 0 cascaded, 1 at their last position, 2 on top of the last.
int placementMode(const TFolderHeader& header) {
    if (header.openAtLastPosition != 0)
        return 1;
    return header.openOnTop != 0 ? 2 : 0;
}

} // namespace

// The dialog works on a copy of the header, so leaving it without accepting changes nothing in the
// document. After an accepted change the old header is compared with the new one, and the open
// editors are touched only for the settings that differ.
void TFolderWindow::folderOptionsCommand() {
    TFolderHeader edited = document_->header();
    const FontChoice defaultFont = choiceOf(editorFont_);
    if (!runFolderOptionsDialog(edited, document_->untitled(), defaultFont,
                                [this](int context) { showHelp(context); }))
        return;
    // This has to be a copy taken before the header is overwritten below; a reference would then
    // show the new values, and the comparisons that follow would find no difference.
    const TFolderHeader before = document_->header();
    if (edited.bytes() == before.bytes())
        return;
    document_->header() = edited;
    document_->setModified();
    // New folders start with this folder's options.
    newFolderDefaults() = edited.defaults();
    const std::vector<TTopicEditWindow*> editors = TTopicEditWindow::EditorsOfFolder(this);
    if (!(folderEditorFont(edited) == folderEditorFont(before))) {
        // The font is made once, after the new header is stored, and then handed to each open
        // editor of this folder.
        createEditorFont(fontNotCreatedText);
        for (TTopicEditWindow* editor : editors)
            editor->setEditorFont(editorFont_);
    }
    if (edited.tabSize != before.tabSize)
        for (TTopicEditWindow* editor : editors)
            editor->setTabSize(tabSize());
    updateCaption();
    if (placementMode(edited) != placementMode(before))
        rearrangeTopicEditors();
}

// Places the folder's open editors by the current mode. In mode 2 with a usable last rectangle
// they all get that same rectangle.
void TFolderWindow::rearrangeTopicEditors() {
    const TFolderHeader& header = document_->header();
    const int mode = placementMode(header);
    int place = 0;
    for (TTopicEditWindow* editor : TTopicEditWindow::EditorsOfFolder(this)) {
        QMdiSubWindow* window = editor->subWindow();
        // Icons and maximized windows keep their state, and they use up no place in the cascade.
        if (!window || window->isMinimized() || window->isMaximized())
            continue;
        // Stays null for an editor without a topic or topic info; mode 1 then cascades that
        // window, as it does one whose record holds no position.
        const TTopicRecord* record =
            editor->topic() && editor->topic()->info ? &editor->topic()->info->record : nullptr;
        QRect rect;
        if (mode == 1 && record && record->windowPositionSet())
            rect =
                QRect(record->windowX, record->windowY, record->windowWidth, record->windowHeight);
        else if (mode == 2 && !header.lastTopicRect.isNotSet() && header.lastTopicRect.width > 0 &&
                 header.lastTopicRect.height > 0)
            rect = QRect(header.lastTopicRect.x, header.lastTopicRect.y, header.lastTopicRect.width,
                         header.lastTopicRect.height);
        else {
            // Cascaded: each one caption height further down and right.
            const int step =
                window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
            // The size is kept and only the corner moves. With a caption height of 20 the corners
            // run from 0,0 to 140,140, and the ninth cascaded window starts at 0,0 again.
            rect = QRect(QPoint(place * step, place * step), window->size());
            place = (place + 1) % 8;
        }
        window->setGeometry(rect);
    }
}

} // namespace tarn
