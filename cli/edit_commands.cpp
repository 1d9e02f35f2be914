// tarn add, rm, rename and convert: changing a folder and saving it through the
// program's save sequence (temporary file, backup, atomic replace).

#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folder/collation.h"
#include "folder/folder_file.h"
#include "jumps/jumps_to_topic.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tarn::cli {
namespace {

constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";
// The longest UTF-8 input whose Windows-1252 form a topic can still hold: a byte-order
// mark and every character three bytes long (LF only grows into CR LF).
constexpr std::size_t maxInputLength = utf8ByteOrderMark.size() + 3 * maxTopicTextLength;

void complainTooLong(const std::string& size) {
    complain("the text has " + size + " bytes; a topic holds at most " +
             std::to_string(maxTopicTextLength) + "; nothing was changed");
}

// The bytes of standard input (file empty or "-") or of the file, read up to one byte
// past maxInputLength (so endless input ends as too long); message 26 with "Text" when
// the file cannot be opened or read (a directory, say). A UTF-8 byte-order mark at the
// start is dropped.
bool readInput(const std::string& file, std::string& bytes) {
    bool fromStandardInput = file.empty() || file == "-";
    int fd = fromStandardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::int64_t got = -1;
    if (fd >= 0) {
        bytes.resize(maxInputLength + 1);
        got = readFully(fd, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? std::size_t(got) : 0);
    }
    if (fd >= 0 && !fromStandardInput)
        ::close(fd);
    if (got < 0) {
        errorBox(loadText(26), loadText(376), fromStandardInput ? "-" : file.c_str());
        return false;
    }
    if (bytes.size() > maxInputLength) {
        complainTooLong("more than " + std::to_string(maxInputLength));
        return false;
    }
    if (bytes.starts_with(utf8ByteOrderMark))
        bytes.erase(0, utf8ByteOrderMark.size());
    return true;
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

} // namespace

int runAdd(const Arguments& args) {
    if (args.operands.size() != 2 && args.operands.size() != 3) {
        complain("usage: tarn add FOLDER TOPIC [FILE]");
        return exitFailure;
    }
    std::string name;
    if (!topicNameArgument(args.operands[1], name, NameUse::create))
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
        complainTooLong(std::to_string(stored));
        return exitFailure;
    }

    const std::string path = folderPath(args.operands[0]);
    bool created = false;
    auto folder = openOrCreateFolder(path, created);
    if (!folder)
        return exitFailure;
    // Saved right after: the new text waits in memory, not in a working file.
    folder->holdNewTexts();
    if (folder->topics().findKey(name)) {
        errorBox(loadText(52), topicNameForMessage(name).c_str());
        return exitFailure;
    }
    if (!folder->addTopicWithText(name, text))
        return exitFailure;
    return saveOpenedFolder(*folder, path, created) ? exitSuccess : exitFailure;
}

int runRemove(const Arguments& args) {
    if (args.operands.size() != 2) {
        complain("usage: tarn rm FOLDER TOPIC");
        return exitFailure;
    }
    std::string name;
    if (!topicNameArgument(args.operands[1], name, NameUse::lookUp))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readWrite);
    if (!folder)
        return exitFailure;
    if (!folder->deleteTopic(name)) {
        complainNoTopic(args.operands[1], *folder);
        return exitFailure;
    }
    return saveInPlace(*folder) ? exitSuccess : exitFailure;
}

namespace {

// The jumps of the folder that lead to oldName are changed to newName (a rename in case
// only changes nothing: jumps find topics without regard to case); the counts go to
// standard error.
bool carryJumpsAlong(TFolderDocument& folder, const std::string& oldName,
                     const std::string& newName) {
    if (sameTopicName(oldName, newName))
        return true;
    std::vector<IncomingJump> jumps;
    TIncomingJumpFinder finder = jumpFinderFor(folder, oldName);
    if (!findJumpsToTopic(folder, finder, nullptr, jumps))
        return false;
    const JumpRewriteResult result = rewriteJumpsToTopic(folder, jumps, newName, nullptr);
    std::fprintf(stderr, "tarn: %d jumps changed", result.changed);
    if (result.unchanged)
        std::fprintf(stderr, ", %d not changed (they would no longer be followed)",
                     result.unchanged);
    std::fputc('\n', stderr);
    return result.ok;
}

} // namespace

int runRename(const Arguments& args) {
    if (args.operands.size() != 3) {
        complain("usage: tarn rename [--with-jumps] FOLDER OLD NEW");
        return exitFailure;
    }
    std::string oldName, newName;
    if (!topicNameArgument(args.operands[1], oldName, NameUse::lookUp) ||
        !topicNameArgument(args.operands[2], newName, NameUse::create))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readWrite);
    if (!folder)
        return exitFailure;
    if (!folder->topics().findKey(oldName)) {
        complainNoTopic(args.operands[1], *folder);
        return exitFailure;
    }
    const VTopic* other = folder->topics().findKey(newName);
    if (other && other != folder->topics().findKey(oldName)) {
        errorBox(loadText(52), topicNameForMessage(newName).c_str());
        return exitFailure;
    }
    if (args.withJumps && !carryJumpsAlong(*folder, oldName, newName))
        return exitFailure;
    if (!folder->renameTopic(oldName, newName)) {
        errorBox(loadText(52), topicNameForMessage(newName).c_str());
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
