/*
 * Carries a subcommand from its command line words to a folder and back to disk. A folder argument
 * becomes a full path, then an opened document or a new one in memory, and topic operands become
 * Windows-1252 names and then list indexes. The created flag set by openOrCreateFolder has to
 * reach saveOpenedFolder unchanged, since it decides between saving under a new name and saving in
 * place. Failures found here go to standard error through complain, apart from the command's
 * output, which OutputText gathers for standard output.
 */
#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "core/paths.h"
#include "folder/topic_dictionary.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace tarn::cli {
namespace {

constexpr std::size_t outputPiece = 64 * 1024;

} // namespace

OutputText& OutputText::operator<<(std::string_view ansi) {
    // ASCII bytes are the same in Windows-1252 and UTF-8, so only text with a high bit is
    // converted: the byte E9 (é) becomes C3 A9. One character is one byte here, so callers may
    // split text anywhere.
    bool ascii = std::all_of(ansi.begin(), ansi.end(), [](char c) { return (c & 0x80) == 0; });
    if (raw_ || ascii)
        text_.append(ansi);
    else
        text_.append(ansiToUtf8(ansi));
    // Tested after the append, so one long text can take the buffer past 64 KiB before it is
    // written out whole.
    if (text_.size() >= outputPiece)
        flush();
    return *this;
}

void OutputText::flush() {
    std::fwrite(text_.data(), 1, text_.size(), stdout);
    std::fflush(stdout);
    text_.clear();
}

void complain(const std::string& text) {
    std::fprintf(stderr, "tarn: %s\n", text.c_str());
}

bool pathExists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as something that
    // has the name.
    return ::lstat(path.c_str(), &st) == 0;
}

std::string folderPath(const std::string& argument) {
    std::string path = qualifyPath(argument);
    if (path.empty())
        return argument;
    // A folder is saved with "trn" when its name has none (as Save As does), so a name
    // without an extension that is not there itself means that file: "tarn add notes"
    // and "tarn ls notes" then both reach notes.trn.
    PathParts parts;
    // The name as typed wins when it exists: "notes" becomes notes.trn only if nothing is called
    // "notes".
    if (!pathExists(path) && splitPath(path, parts) && parts.extension.empty())
        return withExtension(path, "trn");
    return path;
}

bool heldByAnotherProcess(const std::string& argument) {
    LockedFile probe;
    // Only a sharing violation counts; a missing file gives false and is left for the real open to
    // deal with.
    return probe.open(folderPath(argument), FileAccess::readOnly) ==
           FileOpenResult::sharingViolation;
}

void complainReadingAsLastSaved(const std::string& path) {
    complain("'" + path + "' is open in another program; reading it as last saved");
}

std::unique_ptr<TFolderDocument> openFolder(const std::string& argument, FileAccess access) {
    // A folder that another process holds open (the program's folder window, or a tarn
    // that is writing it) is read as last saved; writers are still refused.
    if (access == FileAccess::readOnly && heldByAnotherProcess(argument))
        access = FileAccess::readSnapshot;
    auto folder = std::make_unique<TFolderDocument>(folderPath(argument));
    if (access == FileAccess::readSnapshot)
        complainReadingAsLastSaved(folder->fileName());
    if (!folder->openFolderDocument(access))
        return nullptr;
    return folder;
}

std::unique_ptr<TFolderDocument> openOrCreateFolder(const std::string& path, bool& created) {
    created = !pathExists(path);
    if (!created)
        return openFolder(path, FileAccess::readWrite);
    auto folder = std::make_unique<TFolderDocument>();
    folder->openFolderDocument();
    return folder;
}

bool saveInPlace(TFolderDocument& folder) {
    return folder.saveFolder(folder.fileName(), false);
}

bool saveOpenedFolder(TFolderDocument& folder, const std::string& path, bool created) {
    return created ? folder.saveFolderAsName(path, TFolderDocument::ExistingFile::refuse)
                   : saveInPlace(folder);
}

bool topicNameArgument(const std::string& utf8, std::string& ansi, NameUse use) {
    // Both tests come before any conversion, so utf8ToAnsi is only given text that Windows-1252
    // can hold.
    if (!isValidUtf8(utf8) || !fitsAnsi(utf8)) {
        complain("the topic name '" + argumentForMessage(utf8) +
                 "' has a character that Windows-1252 cannot hold; nothing was changed");
        return false;
    }
    bool empty = false;
    if (use == NameUse::create) {
        TopicNameCheck check = checkTopicName(utf8ToAnsi(utf8), ansi);
        if (check == TopicNameCheck::refused)
            return false;
        empty = check == TopicNameCheck::empty;
    } else {
        // A look-up skips checkTopicName, so a topic whose name would be refused for a new one can
        // still be reached.
        ansi = normalizeTopicName(utf8ToAnsi(utf8));
        empty = ansi.empty();
    }
    if (empty)
        complain("a topic name cannot be empty");
    return !empty;
}

bool namedTopicIndexes(TFolderDocument& folder, const Arguments& args, std::size_t first,
                       std::vector<int>& indexes) {
    for (std::size_t i = first; i < args.operands.size(); ++i) {
        std::string name;
        if (!topicNameArgument(args.operands[i], name, NameUse::lookUp))
            return false;
        const int index = folder.topics().listIndexOf(name);
        if (index < 0) {
            complainNoTopic(args.operands[i], folder);
            return false;
        }
        // Indexes are appended without a check for repeats, so a topic named twice appears twice;
        // those found before a failing operand stay in the vector.
        indexes.push_back(index);
    }
    return true;
}

std::string argumentForMessage(const std::string& utf8) {
    return escapeControlCharacters(utf8);
}

void complainNoTopic(const std::string& utf8, const TFolderDocument& folder) {
    complain("no topic '" + argumentForMessage(utf8) + "' in " + folder.fileName());
}

} // namespace tarn::cli
