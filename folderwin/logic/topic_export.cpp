/*
 * Writes topics to a text file and handles the questions and messages around it. prepareExportFile
 * has to run before writeExport, which empties whatever stands at the path; the old contents
 * survive only because they were renamed first. After a success the path goes into the folder
 * header, where proposedExportName finds it for the next export.
 */
#include "folderwin/logic/topic_export.h"

#include "core/messages.h"
#include "core/paths.h"
#include "folder/folder_document.h"
#include "folderwin/logic/text_file_writer.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace tarn {
namespace {

constexpr int textCannotOpenFile = 27;
constexpr int textCannotWrite = 28;
constexpr int textExportTitle = 72;
constexpr int textExists = 73;
constexpr int textText = 376;
constexpr std::size_t exportFileField = 80;

} // namespace

std::string proposedExportName(TFolderDocument& folder) {
    const std::string stored = folder.header().exportFile.str();
    if (!stored.empty()) {
        // The path is resolved in a copy, so the stored name can still be proposed when that
        // fails.
        std::string path = stored;
        if (resolvePath(path))
            return path;
        return stored;
    }
    if (folder.untitled())
        return "UNTITLED.TXT";
    return withExtension(folder.fileName(), "TXT");
}

bool prepareExportFile(const std::string& path) {
    if (!fileExists(path))
        return true;
    const std::string shown = displayPath(path);
    // No and Cancel both end the export.
    if (askYesNoCancel(loadText(textExportTitle), loadText(textExists), shown.c_str()) != answerYes)
        return false;
    // This comes before the renaming, so a refused file keeps its name.
    if (isReadOnlyFile(path, false))
        return false;
    return renameToExtension(path, "BAK", false).has_value();
}

bool writeExport(TFolderDocument& folder, const std::vector<const VTopic*>& topics,
                 const std::string& path, const TExportOptions& options) {
    const std::string shown = displayPath(path);
    TTextFileWriter writer;
    if (!writer.open(path, false)) {
        errorBox(loadText(textCannotOpenFile), loadText(textText), shown.c_str());
        return false;
    }
    writer.column = options.column();
    writer.tabSize = folder.header().tabSize;
    TFolderTextSequence texts(folder.folderFile(), folder.fileName());
    bool ok = true;
    for (const VTopic* topic : topics) {
        if (!topic || !topic->info)
            continue;
        const std::string_view name = topic->name();
        if (!options.noTopicName) {
            // The heading is never broken: it must stay a delimiter line and a whole name.
            writer.column = 0;
            // An empty string would write nothing at all; a bare line break gives one blank line.
            if (options.blankAround)
                writer.writeLine("\r\n");
            if (!options.delimiterLine.empty())
                writer.writeLine(options.delimiterLine);
            writer.writeLine(name);
            if (options.dashLine)
                writer.writeLine(std::string(name.size(), '-'));
            if (options.blankAround)
                writer.writeLine("\r\n");
            // The topic's text is broken at the chosen column again.
            writer.column = options.column();
        }
        std::string_view text;
        if (!texts.view(*topic->info, text)) {
            ok = false; // the reader has shown its message
            break;
        }
        writer.writeText(text);
        if (writer.failed())
            break;
    }
    // The file is closed even after a reading error, but then no second message is shown. Bytes
    // still buffered are written only here, so a write error may first appear at this point.
    if (!writer.close() && ok) {
        errorBox(loadText(textCannotWrite), loadText(textText), shown.c_str());
        ok = false;
    }
    // The longest path stored has 79 bytes; one of 80 clears the field.
    if (ok) {
        // A path that does not fit the field is left out rather than stored cut short.
        folder.header().exportFile.assign(path.size() < exportFileField ? path : std::string());
    }
    return ok;
}

TExportOptions plainExportOptions(bool includeNames) {
    TExportOptions plain;
    // Fields not set in this function keep the defaults of TExportOptions.
    plain.delimiterLine.clear();
    if (includeNames) {
        plain.blankAround = 1;
        plain.dashLine = 1;
    } else {
        plain.noTopicName = 1;
    }
    return plain;
}

} // namespace tarn
