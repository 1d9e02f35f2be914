#pragma once

#include "folder/folder_document.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the subcommands of the tarn tool share: their arguments, the output in UTF-8
// (or the stored bytes with --raw), and opening a folder through the program's own
// document code.
namespace tarn::cli {

struct Arguments {
    std::vector<std::string> operands; // after the subcommand, options taken out
    char** commandLine = nullptr;      // the whole command line (argv), for a handed-on command
    bool raw = false;
    std::optional<std::string> toTopic; // --to TOPIC (tarn links), --to PAGE (tarn print)
    bool caseSensitive = false;         // grep --case
    bool namesOnly = false;             // grep --names-only
    bool list = false;                  // recover --list, print --list
    std::optional<std::string> output;  // print -o FILE
    std::optional<std::string> title;   // print --title TEXT
    std::optional<std::string> from;    // print --from PAGE
    bool pageBreak = false;             // print --page-break
    // import and export
    std::optional<std::string> delimiter;   // --delimiter TEXT
    std::optional<std::string> breakColumn; // export --break COLUMN
    bool join = false;                      // import --join
    bool append = false;                    // import --append
    bool whole = false;                     // import --whole
    bool noNames = false;                   // export --no-names
    bool blankLines = false;                // export --blank-lines
    bool dashes = false;                    // export --dashes
    bool withJumps = false;                 // rename --with-jumps
};

// Exit codes of the tool.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;

// A command's standard output, gathered and written in pieces of about 64 KiB (and
// when flushed or when the object goes away), so that many lines cost a few writes
// and the buffer stays small. Windows-1252 bytes are converted to UTF-8 unless raw.
class OutputText {
public:
    explicit OutputText(bool raw) : raw_(raw) {}
    ~OutputText() { flush(); }
    OutputText(const OutputText&) = delete;
    OutputText& operator=(const OutputText&) = delete;

    OutputText& operator<<(std::string_view ansi);
    OutputText& operator<<(char c) { return *this << std::string_view(&c, 1); }
    void flush();

private:
    bool raw_;
    std::string text_;
};
// A message of the tool itself on standard error: "tarn: text".
void complain(const std::string& text);

// True when something (a file, a directory, a link) has the name.
bool pathExists(const std::string& path);
// The full path for a folder named on the command line; a name without an extension
// that does not exist stands for the name with "trn".
std::string folderPath(const std::string& argument);
// True when another process holds the folder open (the program's folder window, a tarn
// that writes it): it can then only be read as last saved.
bool heldByAnotherProcess(const std::string& argument);
// Says that the file at the path, which another process holds open, is read as last saved.
void complainReadingAsLastSaved(const std::string& path);
// Opens and reads an existing folder (the program's exclusive lock for readWrite, a
// shared one for readOnly; message 27 when another process holds it). readOnly becomes
// readSnapshot when another process holds the folder, and a readSnapshot open says so
// (complainReadingAsLastSaved). Null after the message on failure.
std::unique_ptr<TFolderDocument> openFolder(const std::string& argument, FileAccess access);
// The folder at the path (a folderPath) for a command that adds to it: a new, empty one
// when nothing has the name (created set); anything else under it (a directory, a link)
// is opened for writing as a folder and refused when it is none. Null after the message
// on failure.
std::unique_ptr<TFolderDocument> openOrCreateFolder(const std::string& path, bool& created);
// Saves an opened folder under its own name, through the program's save sequence.
bool saveInPlace(TFolderDocument& folder);
// Saves a folder from openOrCreateFolder: a new one under the path, never replacing a
// file that another process made meanwhile (text 27); an existing one in place.
bool saveOpenedFolder(TFolderDocument& folder, const std::string& path, bool created);

// What a topic name on the command line is for.
enum class NameUse {
    lookUp, // a topic of the folder (any name it may hold)
    create, // the name of a new or renamed topic (checkTopicName's rules)
};
// A topic name given in UTF-8 as the folder stores it (Windows-1252, trimmed; cut to 255
// bytes for a look-up); false, after a message, when it is empty, has a character that
// Windows-1252 cannot hold, or, for a new name, is refused by checkTopicName.
bool topicNameArgument(const std::string& utf8, std::string& ansi, NameUse use);
// A name from the command line (UTF-8) as messages show it.
std::string argumentForMessage(const std::string& utf8);
// The list indexes of the topics named by the operands from `first` on, in the order
// given; false, after the message, when one is no name or no topic of the folder.
bool namedTopicIndexes(TFolderDocument& folder, const Arguments& args, std::size_t first,
                       std::vector<int>& indexes);
// The folder has no topic of the name given on the command line.
void complainNoTopic(const std::string& utf8, const TFolderDocument& folder);

int runList(const Arguments& args);
int runCat(const Arguments& args);
int runInfo(const Arguments& args);
int runCheck(const Arguments& args);
int runAdd(const Arguments& args);
int runRemove(const Arguments& args);
int runRename(const Arguments& args);
int runConvert(const Arguments& args);
int runLinks(const Arguments& args);
int runGrep(const Arguments& args);
int runRecover(const Arguments& args);
int runPrint(const Arguments& args);
int runDesktop(const Arguments& args);
int runState(const Arguments& args);
int runImport(const Arguments& args);
int runExport(const Arguments& args);
int runMenu(const Arguments& args);

} // namespace tarn::cli
