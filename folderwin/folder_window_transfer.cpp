// The folder window's import and export commands: Import Topics from Text File (173),
// Import Whole Text Files as Topics (175), Export Selected Topics to Text File (172) and
// Save Selected Topics to Text File (117). The work is the headless import and export;
// the window asks the questions, shows the dialogs and keeps its list in step.
#include "folderwin/folder_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/file_dialog_directory.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folderwin/logic/topic_export.h"
#include "folderwin/logic/topic_import.h"
#include "folderwin/topic_list_box.h"
#include "folderwin/transfer_dialogs.h"
#include "platform/dialog_service.h"
#include "platform/file_dialog_request.h"

#include <QStringList>
#include <algorithm>

namespace tarn {
namespace {

constexpr int textMemoryShortage = 5;
constexpr int textImportTitle = 65;
constexpr int textExportTitle = 72;
constexpr int textJoinLines = 131;
constexpr int textWholeFilesTitle = 136;
constexpr int textTooManyFiles = 155;
constexpr int textIncludeNames = 194;
constexpr std::size_t nameBufferSize = 32767;
constexpr const char* textFileFilter = "Text Files (*.TXT)\n*.TXT\nAll Files (*.*)\n*";
constexpr const char* defaultPattern = "*.TXT";

struct FileChoice {
    bool chosen = false;
    std::vector<std::string> paths;
};

FileChoice chooseFiles(const char* resource, const std::string& title, const std::string& name,
                       const std::string& extension, unsigned flags,
                       const std::string& documentPath) {
    const DialogRequest request =
        filedialog::request(resource, title, name, textFileFilter, extension, flags);
    FileChoice choice;
    const std::optional<std::string> chosen = chosenFileName(runFileDialog(request, documentPath));
    if (!chosen)
        return choice;
    for (const QString& line : QString::fromStdString(*chosen).split(u'\n'))
        if (!line.trimmed().isEmpty())
            choice.paths.push_back(line.toStdString());
    choice.chosen = !choice.paths.empty();
    return choice;
}

std::string initialPattern(const TFolderHeader& header) {
    const std::string pattern = header.importPattern.str();
    return pattern.empty() ? defaultPattern : pattern;
}

} // namespace

// New topics of an import go into this window's list after the selection, shown as
// showAddProgress does.
class TFolderWindow::ListImportTarget : public TImportTarget {
public:
    explicit ListImportTarget(TFolderWindow& window) : window_(window) {
        window_.list_->setUpdatesEnabled(false);
    }
    ~ListImportTarget() override { window_.list_->setUpdatesEnabled(true); }

    bool listTopic(std::string_view name) override {
        TTopicListBox& list = *window_.list_;
        const int index = list.AddTopic(name, true);
        if (index < 0) {
            errorBox("%s", loadText(textMemoryShortage));
            return false;
        }
        list.selectOnlyItem(index);
        return true;
    }

    void topicsListed(int count) override { window_.showAddProgress(count); }

private:
    TFolderWindow& window_;
};

void TFolderWindow::finishImport() {
    // The list lays its new items out now, so that the selected one can be shown.
    list_->doItemsLayout();
    const int selected = list_->firstSelected();
    if (selected >= 0)
        list_->selectOnlyAndShow(selected);
    list_->viewport()->update();
    refreshCountLabel();
    updateMoveButtons();
}

// ---- Import Topics from Text File (173) ----

void TFolderWindow::importTopicsCommand() {
    if (!allowsChanges() || !handInEditorTexts())
        return;
    const FileChoice file = chooseFiles(
        filedialog::openResource, loadText(textImportTitle), initialPattern(document_->header()),
        "TXT", filedialog::fileMustExist | filedialog::hideReadOnly, documentPath());
    if (!file.chosen)
        return;
    TImportOptions options = importOptions();
    if (!runImportOptionsDialog(options))
        return;
    setImportOptions(options);
    importTopicsFrom(file.paths.front(), options);
}

void TFolderWindow::importTopicsFrom(const std::string& path, const TImportOptions& options) {
    {
        ListImportTarget target(*this);
        importDelimitedFile(*document_, target, path, options);
    }
    finishImport();
}

// ---- Import Whole Text Files as Topics (175) ----

// The question whether to join lines (text 131), its default No while joining is off;
// the answer becomes the program-wide setting. False on Cancel.
bool TFolderWindow::askJoinLines(const char* title) {
    TImportOptions options = importOptions();
    const int answer = askYesNoCancelWithDefault(options.joinLines ? answerYes : answerNo, title,
                                                 "%s", loadText(textJoinLines));
    if (answer == answerCancel)
        return false;
    options.joinLines = answer == answerYes ? 1 : 0;
    setImportOptions(options);
    return true;
}

void TFolderWindow::importWholeFilesCommand() {
    if (!allowsChanges() || !handInEditorTexts())
        return;
    const FileChoice files = chooseFiles(filedialog::openResource, loadText(textWholeFilesTitle),
                                         initialPattern(document_->header()), "TXT",
                                         filedialog::allowMultiSelect | filedialog::fileMustExist |
                                             filedialog::hideReadOnly,
                                         documentPath());
    if (!files.chosen)
        return;
    std::size_t length = 0;
    for (const std::string& path : files.paths)
        length += path.size() + 1;
    if (length > nameBufferSize) {
        errorBox("%s", loadText(textTooManyFiles));
        return;
    }
    if (!askJoinLines(loadText(textWholeFilesTitle)))
        return;
    std::vector<std::string> paths;
    for (std::string path : files.paths) {
        if (!resolvePath(path))
            continue;
        paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    importWholeFilesFrom(paths);
}

bool TFolderWindow::importWholeFilesFrom(const std::vector<std::string>& paths) {
    bool all = false;
    {
        ListImportTarget target(*this);
        all = importWholeFiles(*document_, target, paths, importOptions());
    }
    finishImport();
    return all;
}

// ---- Export Selected Topics (172) and Save Selected Topics to Text File (117) ----

void TFolderWindow::exportCommand(bool withOptions) {
    if (!loaded_ || programBusy())
        return;
    const std::vector<int> selected = list_->selectedItems();
    if (selected.empty() || !handInEditorTexts())
        return;
    TExportOptions options = exportOptions();
    if (!withOptions) {
        const int answer = askYesNoCancel(applicationName, "%s", loadText(textIncludeNames));
        if (answer == answerCancel)
            return;
        options = plainExportOptions(answer == answerYes);
    }
    const FileChoice file = chooseFiles(
        filedialog::saveResource, loadText(textExportTitle), proposedExportName(*document_), "txt",
        filedialog::hideReadOnly | filedialog::pathMustExist | filedialog::noReadOnlyReturn,
        documentPath());
    if (!file.chosen)
        return;
    const std::string path = qualifyPath(file.paths.front());
    if (path.empty())
        return;
    // The options come before the existing file is set aside as the "BAK" file, so that
    // cancelling them leaves that file where it was.
    if (withOptions) {
        if (!runExportOptionsDialog(options))
            return;
        setExportOptions(options);
    }
    if (!prepareExportFile(path))
        return;
    std::vector<const VTopic*> topics;
    for (int index : selected)
        topics.push_back(list_->topicAt(index));
    beginWaitCursor();
    writeExport(*document_, topics, path, options);
    endWaitCursor();
}

} // namespace tarn
