// Save, Save As and the save-changes query of the file-backed editor window.
#include "editors/file_edit_window.h"
#include "platform/file_dialog_request.h"

#include "core/file_dialog_directory.h"
#include "core/messages.h"
#include "core/paths.h"
#include "editors/editor_control.h"
#include "editors/logic/displayed_line_breaks.h"
#include "platform/dialog_service.h"

#include <QCloseEvent>
#include <QDir>
#include <cstdio>
#include <optional>

namespace tarn {
namespace {

constexpr std::uint16_t textSaveAsTitle = 7;
constexpr std::uint16_t textReplaceCurrent = 8;
constexpr std::uint16_t textFileChanged = 9;
constexpr std::uint16_t textUnableToWrite = 10;
constexpr std::uint16_t textUntitledChanged = 11;
constexpr std::uint16_t textFileHasChanged = 12;
constexpr std::uint16_t textWarningTitle = 95;
constexpr std::uint16_t textBreakIntoLines = 221;
constexpr std::uint16_t textCannotCreate = 285;

constexpr const char* encodingQuestion =
    "The file \"%s\" is stored in the Windows-1252 encoding, which cannot hold these "
    "characters of the text: %s\n\nSave the file in the UTF-8 encoding instead?\n\n(No keeps "
    "the text in the window without saving it.)";

std::string toStd(const QString& text) {
    return text.toStdString();
}

// The name typed in the save dialog; nothing when the dialog was cancelled.
std::optional<std::string> askSaveAsName(const std::string& documentPath) {
    const DialogRequest request = filedialog::request(
        filedialog::saveResource, loadText(textSaveAsTitle), "UNTITLED.TXT",
        "Text Files (*.TXT)\n*.TXT", "txt",
        filedialog::hideReadOnly | filedialog::pathMustExist | filedialog::noReadOnlyReturn);
    if (!dialogService())
        return std::nullopt;
    return chosenFileName(runFileDialog(request, documentPath));
}

// The full path of a typed name whose directory exists (the file itself need not);
// empty when it cannot be resolved.
std::string resolveSaveAsName(const std::string& typed) {
    std::string chosen = typed.empty() ? std::string() : qualifyPath(typed);
    std::string checked;
    if (!chosen.empty() && !toLongPath(chosen, checked, false))
        chosen.clear();
    return chosen;
}

} // namespace

bool TFileEditWindow::confirmTextFitsFormat() {
    const QString text = editor()->widgetText();
    if (textFitsFormat(text, format_))
        return true;
    const QString missing = unrepresentableCharacters(text, format_);
    activateInFrame();
    const int answer =
        askYesNoCancel(formatText(textWarningTitle, applicationName), encodingQuestion,
                       displayName().toUtf8().constData(), missing.toUtf8().constData());
    if (answer != answerYes)
        return false;
    format_ = TextFileFormat{TextEncoding::Utf8, format_.lineEnd, false};
    return true;
}

void TFileEditWindow::backUpExistingFile(const QString& path) {
    backupPath_.clear();
    if (!fileExists(toStd(path)))
        return;
    // A read-only backup gets text 284 inside renameToExtension; the save goes on.
    if (auto backup = renameToExtension(toStd(path), "BAK", false))
        backupPath_ = QString::fromStdString(*backup);
}

bool TFileEditWindow::writeTextToFile(const QString& text) {
    const std::string bytes = encodeTextFile(text, format_);
    bool notCreated = false;
    const bool written = writeTextFileBytes(fileName_, bytes, backupPath_, &notCreated);
    if (!written) {
        // The former contents go back under the file's name rather than stay only in
        // the backup.
        if (!backupPath_.isEmpty())
            std::rename(backupPath_.toStdString().c_str(), fileName_.toStdString().c_str());
        errorBox(loadText(notCreated ? textCannotCreate : textUnableToWrite),
                 displayName().toUtf8().constData());
    }
    backupPath_.clear();
    return written;
}

bool TFileEditWindow::writeText() {
    if (!confirmTextFitsFormat())
        return false;
    if (!writeTextToFile(editor()->widgetText()))
        return false;
    isNewFile_ = false;
    editor()->setModified(false);
    return true;
}

bool TFileEditWindow::writeWithDisplayedLineBreaks() {
    if (!confirmTextFitsFormat())
        return false;
    return writeTextToFile(
        breakAtDisplayedLines(editor()->widgetText(), editor()->displayedLines()));
}

bool TFileEditWindow::save() {
    if (!editor()->isModified())
        return true;
    if (isNewFile_)
        return saveAs();
    if (isTextFileEditor()) {
        if (fileExists(toStd(fileName_)) && isReadOnlyFile(toStd(fileName_), false))
            return false;
        // Asked before the backup is made, so that declining leaves the file in place.
        if (!confirmTextFitsFormat())
            return false;
        backUpExistingFile(fileName_);
    }
    return writeText();
}

bool TFileEditWindow::saveAs() {
    // A name that cannot be resolved counts as empty: an untitled window asks again (once,
    // so that the dialog cannot come back without end); a titled window cannot create it.
    for (int asked = 0; asked < 2; ++asked) {
        const std::optional<std::string> typed = askSaveAsName(fileName_.toStdString());
        if (!typed)
            return false;
        const std::string chosen = resolveSaveAsName(*typed);
        if (!chosen.empty())
            return saveAsName(chosen);
        if (!fileName_.isEmpty()) {
            errorBox(loadText(textCannotCreate), typed->c_str());
            return false;
        }
    }
    return false;
}

bool TFileEditWindow::saveAsName(const std::string& chosen) {
    const QString newName = QString::fromStdString(chosen);
    if (!fileName_.isEmpty() && QDir::cleanPath(newName) == QDir::cleanPath(fileName_))
        return save();

    if (fileExists(chosen)) {
        const QByteArray shown = QString::fromStdString(displayPath(chosen)).toUtf8();
        if (askYesNoCancel(loadText(textFileChanged), loadText(textReplaceCurrent),
                           shown.constData()) != answerYes)
            return false;
        if (isReadOnlyFile(chosen, false))
            return false;
    }
    const QString oldName = fileName_;
    const TextFileFormat oldFormat = format_;
    if (isTopicEditor())
        return saveAsTopicTextFile(newName, oldName, oldFormat);
    if (!confirmTextFitsFormat())
        return false;
    backUpExistingFile(newName);
    setFileName(newName);
    if (!writeText()) {
        format_ = oldFormat;
        setFileName(oldName);
        return false;
    }
    if (isTextFileEditor()) {
        FileEditHooks& hooks = fileEditHooks();
        if (!oldName.isEmpty() && hooks.addRecentFile)
            hooks.addRecentFile(oldName);
        if (hooks.recordDesktopState)
            hooks.recordDesktopState(this);
        if (hooks.removeRecentFile)
            hooks.removeRecentFile(fileName_);
    }
    return true;
}

// Save to Text File of a topic editor. The question comes before the backup, so that
// Cancel leaves an existing file where it was. The topic keeps its own name and format
// and stays modified as it was, since the topic itself has not been saved.
bool TFileEditWindow::saveAsTopicTextFile(const QString& newName, const QString& oldName,
                                          const TextFileFormat& oldFormat) {
    const int answer = askYesNoCancel(loadText(textSaveAsTitle), loadText(textBreakIntoLines));
    if (answer != answerYes && answer != answerNo)
        return false;
    if (!confirmTextFitsFormat())
        return false;
    backUpExistingFile(newName);
    setFileName(newName);
    const bool written = answer == answerYes ? writeWithDisplayedLineBreaks()
                                             : writeTextToFile(editor()->widgetText());
    backupPath_.clear();
    format_ = oldFormat;
    setFileName(oldName);
    return written;
}

bool TFileEditWindow::canClose() {
    if (!editor()->isModified())
        return true;
    activateInFrame();
    const QByteArray shown = displayName().toUtf8();
    const int answer =
        fileName_.isEmpty()
            ? askYesNoCancel(loadText(textFileChanged), loadText(textUntitledChanged))
            : askYesNoCancel(loadText(textFileChanged), loadText(textFileHasChanged),
                             shown.constData());
    if (answer == answerYes)
        return save();
    return answer == answerNo;
}

void TFileEditWindow::closeEvent(QCloseEvent* event) {
    if (canClose())
        event->accept();
    else
        event->ignore();
}

} // namespace tarn
