// The folder window's commands that copy, count and show, the list settings, the
// external viewer and saving.
#include "folderwin/folder_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "editors/logic/word_count.h"
#include "folderwin/logic/viewer_command.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "jumps/statement_texts.h"
#include "platform/registration_store.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <optional>
#include <string_view>

namespace tarn {
namespace {

constexpr int textWordCount = 193;
constexpr int textForceWordWrap = 210;
constexpr int textListStatus = 315;
constexpr int textViewerKey = 434;
constexpr int textNoViewer = 435;

QString fromAnsi(std::string_view text) {
    return QString::fromStdString(ansiToUtf8(text));
}

} // namespace

// ---- Copying names and statements ----

void TFolderWindow::copyTopicTexts(int command, const VTopic* only) {
    std::vector<const VTopic*> keys;
    if (only) {
        keys.push_back(only);
    } else {
        for (int index : list_->selectedItems())
            keys.push_back(list_->topicAt(index));
    }
    if (keys.empty())
        return;
    std::vector<std::string> entries;
    entries.reserve(keys.size());
    std::optional<std::string_view> refused; // the first name no statement can hold
    for (const VTopic* key : keys) {
        const std::string_view name = key->name();
        // A plain name is copied whatever it contains; the check applies only when the name has to
        // stand inside a statement.
        if (command != foldercmd::copyNames && !statementCanHold(name)) {
            // Only the first refused name is kept, so a selection with several of them still
            // brings one message.
            refused = refused ? refused : name;
            continue;
        }
        entries.push_back(command == foldercmd::copyJump        ? MakeJumpStatement(name)
                          : command == foldercmd::copyReference ? MakeRefStatement(name)
                                                                : std::string(name));
    }
    // A refusal does not stop the others: of three selected topics with one refused, the message
    // names that one and the other two are still copied.
    if (refused)
        refuseStatementFor(*refused);
    // When every name was refused the clipboard keeps what it held before.
    if (entries.empty())
        return;
    // Names are copied one a line like the statements: several each followed by CR LF.
    std::string text = joinCopiedStatements(entries);
    QString clip = fromAnsi(text);
    // The joined text separates lines with CR LF, while the text given to Qt's clipboard uses LF
    // alone.
    clip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(clip);
}

// ---- Word Count and List Status ----

void TFolderWindow::wordCountCommand() {
    // The editors hand in their texts first because the count reads each topic through
    // readTopicText and never looks at an editor. If that fails, nothing is counted.
    if (!loaded_ || !handInEditorTexts())
        return;
    long words = 0, characters = 0;
    beginWaitCursor();
    TTopicDictionary& topics = document_->topics();
    for (int index : list_->selectedItems()) {
        const VTopic* key = topics.keyAt(index);
        if (!key)
            continue;
        // The name counts along with the text: a two-word name over a text of 100 words adds 102
        // words.
        const WordCount name = countWords(fromAnsi(key->name()));
        std::string text;
        // An unreadable text ends the count. Its topic adds nothing, not even its name, and the
        // message shows the sums reached before it.
        if (!readTopicText(*key->info, document_->folderFile(), document_->fileName(), text))
            break;
        const WordCount body = countWords(fromAnsi(text));
        words += name.words + body.words;
        characters += name.characters + body.characters;
    }
    endWaitCursor();
    infoBox(applicationName, loadText(textWordCount), words, characters);
}

void TFolderWindow::showListStatus() {
    const int count = list_->itemCount();
    if (count == 0)
        return;
    const std::string file = document_->fileName();
    // The list counts rows from 0 and the message from 1, so a list scrolled to its very top
    // reports row 1 as its first.
    infoBox(applicationName, loadText(textListStatus), count, list_->GetTopIndex() + 1,
            list_->GetLastVisible() + 1, list_->selectedCount(), file.c_str());
}

// ---- Topic settings ----

void TFolderWindow::forceWordWrapCommand() {
    if (!allowsChanges())
        return;
    const int answer = askYesNoCancel(applicationName, loadText(textForceWordWrap),
                                      list_->selectedCount());
    // Yes switches word wrap on and No switches it off; any other answer leaves the topics and the
    // defaults alone.
    if (answer != answerYes && answer != answerNo)
        return;
    const bool on = answer == answerYes;
    document_->header().newTopicWordWrap = on ? 1 : 0;
    // The answer also becomes the setting for topics added later, here and in new folders,
    // whatever the selected topics had before.
    changeNewFolderDefaults([on](TFolderHeader& h) { h.newTopicWordWrap = on ? 1 : 0; });
    bool changed = false;
    TTopicDictionary& topics = document_->topics();
    for (int index : list_->selectedItems()) {
        VTopic* key = topics.keyAt(index);
        if (!key)
            continue;
        // An open topic is changed through its editor and a closed one in its record. Both are
        // compared first, so topics that already have the setting do not mark the folder as
        // modified.
        if (TTopicEditWindow* editor = editorOf(*key)) {
            if (editor->wordWrap() != on) {
                editor->setWordWrap(on);
                changed = true;
            }
        } else if ((key->info->record.wordWrap != 0) != on) {
            key->info->record.wordWrap = on ? 1 : 0;
            changed = true;
        }
    }
    if (changed)
        document_->setModified();
}

// Forgets the stored window positions of the selected topics. Windows that are open stay where
// they are; this marks the desktop as changed, not the folder's contents.
void TFolderWindow::resetToDefaultSizes() {
    TTopicDictionary& topics = document_->topics();
    for (int index : list_->selectedItems())
        if (TTopicRecord* record = topics.recordAt(index); record && record->windowPositionSet())
            record->clearWindowPosition();
    document_->setDesktopChanged();
    list_->viewport()->update();
}

// ---- List settings ----

void TFolderWindow::changeListFontSize(int delta) {
    TFolderHeader& header = document_->header();
    // A step past either limit is clamped back to the limit. At the largest size a delta of 1
    // therefore gives the same size, and the return below leaves the desktop unmarked.
    const int size = std::clamp<int>(header.listFontSize + delta, TFolderHeader::smallestListFont,
                                     TFolderHeader::largestListFont);
    if (size == header.listFontSize)
        return;
    header.listFontSize = std::int16_t(size);
    document_->setDesktopChanged();
    list_->setListFontPoints(size);
}

void TFolderWindow::toggleHorizontalScrolling() {
    // The list's own state decides the direction; the header only receives the result, for the
    // list to be set up the same way later.
    const bool on = !list_->hScrollEnabled();
    if (on)
        list_->EnableHScroll();
    else
        list_->DisableHScroll();
    document_->header().listHScroll = on ? 1 : 0;
    document_->setDesktopChanged();
}

void TFolderWindow::showTopicPopup() {
    // The right button with Shift at the middle of the list's upper quarter.
    rightButtonPressed(QPoint(list_->viewport()->width() / 2, list_->viewport()->height() / 4));
}

// ---- The external viewer ----

void TFolderWindow::showInViewer(const VTopic* topic) {
    if (document_->untitled() || !allowsChanges())
        return;
    const std::string key = std::string(loadText(textViewerKey)) + "\\command";
    const std::optional<std::string> command = TRegistrationStore().queryValue(key);
    // A missing registry entry, a command without a program and a program that is no existing file
    // all end as an empty value here, and so in the one message below.
    std::optional<std::string> program = command ? viewerProgramOf(*command) : std::nullopt;
    if (program && !QFileInfo(QString::fromStdString(*program)).isFile())
        program.reset();
    if (!program) {
        errorBox("%s", loadText(textNoViewer));
        return;
    }
    // The topic passed in comes first, then the first selected one. With neither, the name stays
    // empty and the viewer is given an empty topic name.
    std::string topicName;
    if (topic)
        topicName = topic->name();
    else if (list_->selectedCount() > 0)
        list_->GetItemText(list_->firstSelected(), topicName);
    // The file name and the topic name are copied while the window still holds its document, since
    // shutDown comes before the launch.
    const std::string file = document_->fileName();
    // The window has to agree to close before anything is started; a refusal leaves it open and
    // launches no viewer.
    if (!canClose())
        return;
    QStringList arguments;
    for (const std::string& argument : viewerArguments(file, ansiToUtf8(topicName)))
        arguments << QString::fromStdString(argument);
    shutDown();
    QProcess::startDetached(QString::fromStdString(*program), arguments,
                            QString::fromStdString(programDirectory()));
}

// ---- Saving ----

bool TFolderWindow::saveCommand() {
    if (!loaded_ || programBusy())
        return false;
    // Without a file name there is nothing to save over, so the first save of an untitled folder
    // takes the Save As path.
    if (document_->untitled())
        return document_->saveFolderAs();
    // The editors' texts have to reach the document before it is written. If one cannot be handed
    // in, the save is given up and the file is left alone.
    if (!handInEditorTexts())
        return false;
    return document_->saveFolder(document_->fileName(), true);
}

bool TFolderWindow::saveAsCommand() {
    if (!loaded_ || programBusy())
        return false;
    return document_->saveFolderAs();
}

} // namespace tarn
