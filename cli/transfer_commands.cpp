// tarn import and tarn export: the program's import of text files as topics and its
// export of topics to a text file, with the folder saved through the save sequence.

#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folderwin/logic/topic_export.h"
#include "folderwin/logic/topic_import.h"

#include <algorithm>
#include <charconv>

namespace tarn::cli {
namespace {

constexpr int textNeedDelimiter = 180;
constexpr int textBadColumn = 139;

bool delimiterArgument(const Arguments& args, std::string& delimiter) {
    if (!args.delimiter)
        return true;
    if (!isValidUtf8(*args.delimiter) || !fitsAnsi(*args.delimiter)) {
        complain("the delimiter line has a character that Windows-1252 cannot hold");
        return false;
    }
    delimiter = utf8ToAnsi(*args.delimiter);
    if (delimiter.size() > TImportOptions::delimiterLimit) {
        complain("a delimiter line has at most 20 characters");
        return false;
    }
    return true;
}

} // namespace

int runImport(const Arguments& args) {
    if (args.operands.size() < 2) {
        complain("usage: tarn import FOLDER FILE... [--delimiter TEXT] [--join] [--append] "
                 "[--whole]");
        return exitFailure;
    }
    TImportOptions options;
    if (!delimiterArgument(args, options.delimiterLine))
        return exitFailure;
    options.joinLines = args.join ? 1 : 0;
    options.appendDuplicates = args.append ? 1 : 0;
    if (!args.whole && !importOptionsAcceptable(options)) {
        errorBox("%s", loadText(textNeedDelimiter));
        return exitFailure;
    }
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.operands.size(); ++i) {
        std::string file = qualifyPath(args.operands[i]);
        if (file.empty() || !resolvePath(file)) {
            errorBox(loadText(26), loadText(376), args.operands[i].c_str());
            return exitFailure;
        }
        files.push_back(file);
    }
    const std::string path = folderPath(args.operands[0]);
    bool created = false;
    auto folder = openOrCreateFolder(path, created);
    if (!folder)
        return exitFailure;
    if (created) {
        // A folder made by an import keeps the topics in the order of the file.
        folder->header().userOrder = 1;
        folder->topics().setUserOrder(true);
    }
    // The folder is saved right after: the new texts wait in memory, not in working files.
    folder->holdNewTexts();
    TFolderListTarget target(*folder);
    bool imported = true;
    if (args.whole) {
        std::sort(files.begin(), files.end());
        imported = importWholeFiles(*folder, target, files, options);
    } else {
        for (const std::string& file : files)
            if (!(imported = importDelimitedFile(*folder, target, file, options)))
                break;
    }
    // What was imported before a failure stays, as in the program.
    if (!folder->modified())
        return imported ? exitSuccess : exitFailure;
    const bool saved = saveOpenedFolder(*folder, path, created);
    return imported && saved ? exitSuccess : exitFailure;
}

int runExport(const Arguments& args) {
    if (args.operands.size() < 2) {
        complain("usage: tarn export FOLDER OUT [--delimiter TEXT] [--break COLUMN] "
                 "[--no-names] [--blank-lines] [--dashes] [TOPIC ...]");
        return exitFailure;
    }
    TExportOptions options;
    if (!delimiterArgument(args, options.delimiterLine))
        return exitFailure;
    if (args.breakColumn) {
        options.breakLines = 1;
        options.breakColumn = *args.breakColumn;
        if (options.breakColumn.size() > TExportOptions::columnDigits ||
            !exportOptionsAcceptable(options)) {
            errorBox(loadText(textBadColumn), args.breakColumn->c_str());
            return exitFailure;
        }
    }
    options.noTopicName = args.noNames ? 1 : 0;
    options.blankAround = args.blankLines ? 1 : 0;
    options.dashLine = args.dashes ? 1 : 0;
    // A folder another process holds is exported as last saved, and keeps its own record
    // of the export file: only its holder may write it.
    const bool held = heldByAnotherProcess(args.operands[0]);
    auto folder =
        openFolder(args.operands[0], held ? FileAccess::readSnapshot : FileAccess::readWrite);
    if (!folder)
        return exitFailure;
    std::vector<const VTopic*> topics;
    if (args.operands.size() == 2) {
        for (const VTopic* key : folder->topics().list())
            topics.push_back(key);
    } else {
        // The named topics, in the folder's list order as the program exports them.
        std::vector<int> indexes;
        if (!namedTopicIndexes(*folder, args, 2, indexes))
            return exitFailure;
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        for (int index : indexes)
            topics.push_back(folder->topics().keyAt(index));
    }
    const std::string out = qualifyPath(args.operands[1]);
    if (out.empty()) {
        errorBox(loadText(27), loadText(376), args.operands[1].c_str());
        return exitFailure;
    }
    if (!prepareExportFile(out))
        return exitFailure;
    if (!writeExport(*folder, topics, out, options))
        return exitFailure;
    if (held)
        return exitSuccess;
    // The folder remembers its export file, as the program's folder does.
    return saveInPlace(*folder) ? exitSuccess : exitFailure;
}

} // namespace tarn::cli
