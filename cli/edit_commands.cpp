// tarn add, rm, rename and convert: changing a folder and saving it through the
// program's save sequence (temporary file, backup, atomic replace).

#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folder/folder_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tarn::cli {
namespace {

// The bytes of standard input (file empty or "-") or of the file; message 26 with
// "Text" when the file cannot be opened or read (a directory, say).
bool readInput(const std::string& file, std::string& bytes) {
    bool fromStandardInput = file.empty() || file == "-";
    int fd = fromStandardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    char buffer[65536];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, std::size_t(got));
    }
    if (fd >= 0 && !fromStandardInput)
        ::close(fd);
    if (!ok)
        errorBox(loadText(26), loadText(376), fromStandardInput ? "-" : file.c_str());
    return ok;
}

// The 1-based line of the first character that Windows-1252 cannot hold (or that is
// not UTF-8), 0 when there is none.
int firstUnfitLine(std::string_view utf8) {
    int line = 1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        if (i == utf8.size() || utf8[i] == '\n') {
            std::string_view piece = utf8.substr(begin, i - begin);
            if (!isValidUtf8(piece) || !fitsAnsi(piece))
                return line;
            ++line;
            begin = i + 1;
        }
    }
    return 0;
}

// LF line ends become CR LF; CR LF stays.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

bool saveInPlace(TFolderDocument& folder) {
    return folder.saveFolder(folder.fileName(), false);
}

} // namespace

int runAdd(const Arguments& args) {
    if (args.operands.size() != 2 && args.operands.size() != 3) {
        complain("usage: tarn add FOLDER TOPIC [FILE]");
        return exitFailure;
    }
    std::string name;
    if (!topicNameArgument(args.operands[1], name))
        return exitFailure;
    std::string input;
    if (!readInput(args.operands.size() == 3 ? args.operands[2] : std::string(), input))
        return exitFailure;
    if (int line = firstUnfitLine(input)) {
        complain("line " + std::to_string(line) +
                 " of the text has a character that Windows-1252 cannot hold (or is not "
                 "UTF-8); nothing was changed");
        return exitFailure;
    }
    std::string text = withCrLf(utf8ToAnsi(input));
    std::size_t stored = text.size();
    if (!text.empty() && text.back() != '\n')
        stored += 2; // the writer ends the text with CR LF
    if (stored > maxTopicTextLength) {
        complain("the text has " + std::to_string(stored) + " bytes; a topic holds at most " +
                 std::to_string(maxTopicTextLength) + "; nothing was changed");
        return exitFailure;
    }

    std::string path = folderPath(args.operands[0]);
    std::unique_ptr<TFolderDocument> folder;
    // Only a name that nothing has is created; anything else under it (a directory, a
    // link) is opened as a folder and refused when it is none.
    bool create = !pathExists(path);
    if (create) {
        folder = std::make_unique<TFolderDocument>();
        folder->openFolderDocument();
    } else if (!(folder = openFolder(path, FileAccess::readWrite))) {
        return exitFailure;
    }
    if (folder->topics().findKey(name)) {
        errorBox(loadText(52), ansiToUtf8(name).c_str());
        return exitFailure;
    }
    if (!folder->addTopicWithText(name, text))
        return exitFailure;
    bool saved = create ? folder->saveFolderAsName(path) : saveInPlace(*folder);
    return saved ? exitSuccess : exitFailure;
}

int runRemove(const Arguments& args) {
    if (args.operands.size() != 2) {
        complain("usage: tarn rm FOLDER TOPIC");
        return exitFailure;
    }
    std::string name;
    if (!topicNameArgument(args.operands[1], name))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readWrite);
    if (!folder)
        return exitFailure;
    if (!folder->deleteTopic(name)) {
        complain("no topic '" + args.operands[1] + "' in " + folder->fileName());
        return exitFailure;
    }
    return saveInPlace(*folder) ? exitSuccess : exitFailure;
}

int runRename(const Arguments& args) {
    if (args.operands.size() != 3) {
        complain("usage: tarn rename FOLDER OLD NEW");
        return exitFailure;
    }
    std::string oldName, newName;
    if (!topicNameArgument(args.operands[1], oldName) ||
        !topicNameArgument(args.operands[2], newName))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readWrite);
    if (!folder)
        return exitFailure;
    if (!folder->topics().findKey(oldName)) {
        complain("no topic '" + args.operands[1] + "' in " + folder->fileName());
        return exitFailure;
    }
    if (!folder->renameTopic(oldName, newName)) {
        errorBox(loadText(52), ansiToUtf8(newName).c_str());
        return exitFailure;
    }
    return saveInPlace(*folder) ? exitSuccess : exitFailure;
}

int runConvert(const Arguments& args) {
    if (args.operands.size() != 1) {
        complain("usage: tarn convert FOLDER");
        return exitFailure;
    }
    auto folder = openFolder(args.operands[0], FileAccess::readWrite);
    if (!folder)
        return exitFailure;
    return saveInPlace(*folder) ? exitSuccess : exitFailure;
}

} // namespace tarn::cli
