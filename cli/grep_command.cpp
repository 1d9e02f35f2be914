// tarn grep: the topics that Select Topics Containing Text selects.

#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "folderwin/logic/topic_search_walk.h"

#include <cstdio>

namespace tarn::cli {

int runGrep(const Arguments& args) {
    if (args.operands.size() != 2) {
        complain("usage: tarn grep [--case] [--names-only] FOLDER TEXT");
        return exitFailure;
    }
    const std::string& utf8 = args.operands[1];
    if (!isValidUtf8(utf8) || !fitsAnsi(utf8)) {
        complain("the text '" + utf8 + "' has a character that Windows-1252 cannot hold");
        return exitFailure;
    }
    TSearchSettings settings;
    settings.findText = utf8ToAnsi(utf8);
    if (settings.findText.empty()) {
        complain("the text to search for cannot be empty");
        return exitFailure;
    }
    settings.setCaseSensitive(args.caseSensitive);
    settings.searchContents = args.namesOnly ? 0 : 1;
    auto folder = openFolder(args.operands[0], FileAccess::readOnly);
    if (!folder)
        return exitFailure;
    bool complete = false;
    const std::vector<int> found = topicsContainingText(*folder, settings, nullptr, &complete);
    OutputText out(args.raw);
    for (int index : found)
        out << folder->topics().list()[std::size_t(index)]->name() << '\n';
    // A text that cannot be read has shown its message; the list is then incomplete.
    return complete && !found.empty() ? exitSuccess : exitFailure;
}

} // namespace tarn::cli
