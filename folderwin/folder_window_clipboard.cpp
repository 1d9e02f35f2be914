// The folder window's clipboard commands and popup menus: Copy Topic Contents (24321),
// Paste New Topic Contents (24322, Add Topic in paste mode), and TOPICPOPUP and
// FOLDERPOPUP on the right button.
#include "folderwin/folder_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "folderwin/logic/folder_menu_state.h"
#include "folderwin/topic_list_box.h"
#include "resources/menu_resources.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace tarn {
namespace {

constexpr int textCopyContentsTitle = 192;
constexpr int textIncludeNames = 194;
constexpr const char* topicPopupName = "TOPICPOPUP";
constexpr const char* folderPopupName = "FOLDERPOPUP";

// The default button of the question whether to include topic names: the answer given
// last time in this run (Yes at first).
int& includeNamesDefault() {
    // One value for the whole process, shared by the folder windows. Handing it out by reference
    // lets copyContentsCommand() both read the default button and store the new answer through the
    // same call.
    static int answer = answerYes;
    return answer;
}

} // namespace

// ---- Copy Topic Contents ----

void TFolderWindow::copyContentsCommand() {
    if (!loaded_ || programBusy())
        return;
    // Everything that can stop the command, from an empty selection to Cancel to editors that
    // don't hand in their text, comes before the wait cursor, so these early returns have no
    // cursor to restore.
    const std::vector<int> selected = list_->selectedItems();
    if (selected.empty())
        return;
    bool names = false;
    // A single topic is copied without asking and without its name, since names stays false.
    if (selected.size() >= 2) {
        const int answer =
            askYesNoCancelWithDefault(includeNamesDefault(), loadText(textCopyContentsTitle), "%s",
                                      loadText(textIncludeNames));
        if (answer == answerCancel)
            return;
        // Stored after the Cancel test, so the remembered default is Yes or No and Cancel leaves
        // the earlier answer in place.
        includeNamesDefault() = answer;
        names = answer == answerYes;
    }
    // What the editors show is the topics' current text.
    if (!handInEditorTexts())
        return;
    beginWaitCursor();
    std::string text;
    bool complete = true;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const VTopic* key = list_->topicAt(selected[i]);
        if (!key || !key->info)
            continue;
        if (names) {
            text += key->name();
            text += "\r\n\r\n";
        }
        std::string body;
        if (!readTopicText(*key->info, document_->folderFile(), document_->fileName(), body)) {
            complete = false;
            break;
        }
        text += body;
        // With names, topics A and B give "A", a blank line, A's text, a blank line, "B", a blank
        // line, B's text, and nothing is added after the last one. Without names the texts follow
        // one another with no separator.
        if (names && i + 1 < selected.size())
            text += "\r\n\r\n";
    }
    // Ended before the result is tested, so a failed read restores the cursor too. In that case
    // the clipboard keeps its old content rather than getting part of the topics.
    endWaitCursor();
    if (!complete)
        return;
    QString clip = QString::fromStdString(ansiToUtf8(text));
    clip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(clip);
}

// ---- Popup menus ----

void TFolderWindow::rightButtonPressed(QPoint pos) {
    if (programBusy() || !loaded_ || list_->itemCount() == 0)
        return;
    showPopupMenu(list_->viewport()->mapToGlobal(pos), true);
}

void TFolderWindow::showPopupMenu(QPoint globalPos, bool overList) {
    // A reference to the member pointer: the menu built below is stored in topicPopup_ or
    // folderPopup_ and used again at the next opening.
    QMenu*& menu = overList ? topicPopup_ : folderPopup_;
    if (!menu) {
        const MenuResource* resource =
            findMenuResource(overList ? topicPopupName : folderPopupName);
        if (!resource || resource->popups.empty()) {
            showListStatus();
            return;
        }
        const MenuItemResource& popup = resource->popups.front();
        menu = new QMenu(QString::fromUtf8(popup.text), this);
        menu->setObjectName(QString::fromUtf8(overList ? topicPopupName : folderPopupName));
        for (const MenuItemResource& item : popup.items) {
            if (item.type == MenuItemResource::Type::separator) {
                menu->addSeparator();
                continue;
            }
            if (item.type != MenuItemResource::Type::command)
                continue;
            QAction* action = menu->addAction(QString::fromUtf8(menuItemText(item)));
            const int id = item.id;
            // The id is kept in the action as well as in the closure, because the enabling loop
            // below reads it back from there.
            action->setData(id);
            // The commands go to this folder window once the menu has closed.
            connect(action, &QAction::triggered, this, [this, id] {
                QMetaObject::invokeMethod(
                    this, [this, id] { runCommand(id); }, Qt::QueuedConnection);
            });
        }
    }
    QMdiSubWindow* window = subWindow();
    QMdiArea* area = window ? window->mdiArea() : nullptr;
    if (area && area->activeSubWindow() != window)
        activateSelf();
    const int count = list_->itemCount();
    const int selected = list_->selectedCount();
    // Done at each opening, as the menu outlives the call while the topic count and the selection
    // change in between.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            action->setEnabled(topicPopupItemEnabled(action->data().toInt(), count, selected));
    menu->popup(globalPos);
}

} // namespace tarn
