/*
 * Turns text files into topics of a folder. Each run opens one file, settles its encoding and
 * reads it line by line as Windows-1252; a delimiter line starts a section named by the line after
 * it, while a whole file is one section. A section fills one topic or, past the size limit,
 * several numbered parts, and a new topic enters the dictionary and then the list only after its
 * text has been closed without error. The steps share the line last read, so the delimiter that
 * ends one section is already consumed when the next name is read.
 */
#include "folderwin/logic/topic_import.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folder/folder_document.h"
#include "folder/folder_file.h"
#include "folderwin/logic/import_encoding.h"
#include "folderwin/logic/text_file_reader.h"
#include "folderwin/logic/text_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr int textCannotCreateTemporary = 3;
constexpr int textCannotOpen = 26;
constexpr int textCannotWrite = 28;
constexpr int textImportTitle = 65;
constexpr int textNoTopic = 67;
constexpr int textNotText = 68;
constexpr int textTemporary = 81;
constexpr int textCopyOf = 130;
constexpr int textEmptyName = 132;
constexpr int textAlreadyTopic = 135;
constexpr int textWholeFilesTitle = 136;
constexpr int textTooManyParts = 156;
constexpr int textNotTextQuestion = 176;
constexpr int textImporting = 242;
constexpr int textText = 376;
// Highest part number tried, so a name and its parts make at most 999 topics.
constexpr int lastPart = 999;
constexpr std::size_t paragraphLimit = 19999;
// Pieces of a line are read at most this long, so one piece always fits in a topic.
constexpr std::size_t lineBufferSize = importTopicLimit + 1;

constexpr const char* unfitQuestion =
    "File \"%s\" holds %ld characters that a TarnFolder cannot store (it keeps Windows-1252 "
    "text); they would be stored as '?'.\n\nImport the file anyway?";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// In Windows-1252 the codes from 0xC0 up are letters except the signs at 0xD7 and 0xF7; the single
// codes are further letters below that range.
bool isAnsiAlphaNumericChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E ||
           c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F || c == 0xAA || c == 0xB5 || c == 0xBA;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An empty file counts as ending with a line break.
bool endsWithLineBreak(const std::string& path) {
    // Reads just the last byte. A file that cannot be opened or read also gives true, and the
    // caller then adds no line break.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    return last == '\n';
}

} // namespace

std::string importPatternOf(const std::string& path) {
    PathParts parts;
    if (!splitPath(path, parts) || parts.extension.empty())
        return {};
    // The extension "text" gives "*.tex".
    return "*." + parts.extension.substr(0, 3);
}

TFolderListTarget::TFolderListTarget(TFolderDocument& folder) : folder_(folder) {}

bool TFolderListTarget::listTopic(std::string_view name) {
    TTopicDictionary& topics = folder_.topics();
    const VTopic* key = topics.findKey(name);
    if (!key)
        return false;
    // In user order the topics of one import follow each other from last_ on. The cap matters when
    // the list has become shorter since: with last_ 4 and 3 items left, the topic goes to 3, the
    // end. A refused insert makes last_ negative, so the next topic goes to the end again.
    const int at = !topics.userOrder() ? topics.sortedListPosition(*key)
                   : last_ < 0         ? topics.listCount()
                                       : std::min(last_ + 1, topics.listCount());
    last_ = topics.insertIntoList(name, at);
    return last_ >= 0;
}

// One file's import: the reader, the encoding and the lines.
class TTopicImporter::FileRun {
public:
    FileRun(TTopicImporter& owner, const std::string& path, ImportMode mode)
        : owner_(owner), folder_(owner.folder_), topics_(owner.folder_.topics()), path_(path),
          shown_(displayPath(path)), mode_(mode), options_(owner.options_),
          buffer_(new char[lineBufferSize]) {}

    bool run();

private:
    // ended: a delimiter, the end of the file or a read error; sizeLimit: the topic is full and
    // the section goes on in another part.
    enum class Copied { ended, sizeLimit };

    // The next line of the file as Windows-1252 into line_; false at the end.
    bool nextLine();
    // Tests the beginning only, since line_ may still carry its line break: with the delimiter
    // "===" the line "=====" matches too. An empty delimiter matches nothing.
    bool isDelimiter() const {
        // The first byte settles it for most lines, without a call to compare them.
        const std::string& delimiter = options_.delimiterLine;
        return mode_ == ImportMode::delimited && !delimiter.empty() && !line_.empty() &&
               line_[0] == delimiter[0] && line_.starts_with(delimiter);
    }
    bool openFile();
    bool findFirstDelimiter();
    // The topics of one section (or of the whole file), beginning with name.
    enum class Section { done, skipped, stop };
    // run goes on after done and skipped alike; stop ends the file and makes importFile return
    // false.
    Section importSection(std::string name);
    std::string firstFreePart(const std::string& base);
    std::string lastExistingPart(const std::string& base);
    Copied copyLines(TTextFileWriter& writer, std::size_t count, bool& wroteAny);
    void writeParagraphLine(TTextFileWriter& writer, std::string_view line, bool& wroteAny);
    void removeNewTopic(const std::string& name, const std::string& store);

    TTopicImporter& owner_;
    TFolderDocument& folder_;
    TTopicDictionary& topics_;
    // The caller's string must outlive the run, as it does in importFile, where the run is a local
    // object.
    const std::string& path_;
    const std::string shown_;
    ImportMode mode_;
    const TImportOptions& options_;
    TTextFileReader reader_;
    // One writer for every topic of the file, so that its buffer is made only once.
    TTextFileWriter writer_;
    std::unique_ptr<char[]> buffer_;
    // The line last read: in the reader's block or buffer_, or in converted_ when it
    // came from UTF-8. Good until the next read or seek.
    std::string_view line_;
    std::string converted_;
    // The joined paragraph not yet written. copyLines empties it at both ends of a topic, so no
    // paragraph runs over into the next one.
    std::string paragraph_;
    bool utf8_ = false;
    // Kept for the whole file, so a file that fills several topics asks its question once.
    bool notTextAsked_ = false;
};

// A read error also ends the lines, so callers must ask reader_.failed() before they take the file
// as complete. On false, line_ keeps its old value.
bool TTopicImporter::FileRun::nextLine() {
    const std::string_view piece = reader_.readLineView(buffer_.get(), lineBufferSize);
    if (piece.empty())
        return false;
    line_ = importedLine(piece, utf8_, converted_);
    return true;
}

// Settles utf8_ before the first line is read, because nextLine converts by it.
bool TTopicImporter::FileRun::openFile() {
    if (!reader_.open(path_)) {
        errorBox(loadText(textCannotOpen), loadText(textText), shown_.c_str());
        return false;
    }
    TImportEncoding encoding;
    scanImportEncoding(path_, encoding);
    // Bytes that do not look like text are taken as they are.
    utf8_ = encoding.utf8 && reader_.looksLikeText();
    reader_.setUtf8(utf8_);
    // Skips the three bytes of the UTF-8 byte order mark; otherwise they would belong to the first
    // line and a delimiter there would not match.
    if (utf8_ && encoding.byteOrderMark)
        reader_.seek(3);
    // Delimited mode reads the first line here and leaves it in line_ for findFirstDelimiter. A
    // whole file must stay unread, or copyLines would miss its first line.
    if (mode_ == ImportMode::delimited) {
        if (!nextLine()) {
            errorBox(loadText(textNoTopic), shown_.c_str());
            return false;
        }
        if (!reader_.looksLikeText()) {
            errorBox(loadText(textNotText), shown_.c_str());
            return false;
        }
    }
    // Asked before a topic is made, so any answer but yes leaves nothing of this file in the
    // folder.
    if (utf8_ && encoding.unfit > 0) {
        const int title = mode_ == ImportMode::delimited ? textImportTitle : textWholeFilesTitle;
        if (askYesNoCancel(loadText(std::uint16_t(title)), unfitQuestion, shown_.c_str(),
                           encoding.unfit) != answerYes)
            return false;
    }
    return true;
}

// Begins with the line openFile has read, so a delimiter in the first line counts. Text before the
// first delimiter is dropped.
bool TTopicImporter::FileRun::findFirstDelimiter() {
    while (!isDelimiter())
        if (!nextLine()) {
            errorBox(loadText(textNoTopic), shown_.c_str());
            return false;
        }
    return true;
}

bool TTopicImporter::FileRun::run() {
    if (!openFile())
        return false;
    if (mode_ == ImportMode::wholeFile) {
        const std::string fileName = displayPath(path_, true);
        // A skipped file counts as a success here, so that importWholeFiles goes on with the next
        // one.
        return importSection(utf8ToAnsi(formatText(textCopyOf, fileName.c_str()))) != Section::stop;
    }
    if (!findFirstDelimiter())
        return false;
    // Each delimiter line is followed by the name of the next topic.
    while (nextLine())
        if (importSection(std::string(line_)) == Section::stop)
            return false;
    // Tells a read error from the end of the file, as nextLine returns false for both. A delimiter
    // in the last line has no name after it and starts no topic.
    if (reader_.failed()) {
        errorBox(loadText(textCannotOpen), loadText(textText), shown_.c_str());
        return false;
    }
    return true;
}

// The base name itself counts as part 1. With parts 2 and 3 taken the result is part 4; an empty
// result means the message has been shown and the import must stop.
std::string TTopicImporter::FileRun::firstFreePart(const std::string& base) {
    for (int part = 2; part <= lastPart; ++part) {
        std::string name = duplicateTopicName(base, part);
        if (!topics_.findKey(name))
            return name;
    }
    errorBox(loadText(textTooManyParts), topicNameForMessage(base).c_str());
    return {};
}

// Follows the numbers without a gap: with parts 2, 3 and 5 in the folder the result is part 3.
std::string TTopicImporter::FileRun::lastExistingPart(const std::string& base) {
    if (!topics_.findKey(duplicateTopicName(base, 2)))
        return base;
    int part = 2;
    while (part < lastPart && topics_.findKey(duplicateTopicName(base, part + 1)))
        ++part;
    return duplicateTopicName(base, part);
}

// Each pass of the loop makes or extends one topic. A pass that ends at the size limit sets name
// to the next free part of base and goes round again, so an existing topic is met in the first
// pass, before the parts get free names.
TTopicImporter::FileRun::Section TTopicImporter::FileRun::importSection(std::string given) {
    if (!given.empty() && given.back() == '\n')
        given.pop_back();
    std::string base = normalizeTopicName(given);
    if (base.empty())
        base = utf8ToAnsi(loadText(textEmptyName));
    std::string name = base;
    for (;;) {
        // Polled between topics, when no text is half written. Whole files are polled between
        // files, in importWholeFiles.
        if (mode_ == ImportMode::delimited && longOperationRunning && pollLongOperation()) {
            owner_.cancelled_ = true;
            return Section::stop;
        }
        bool append = false;
        if (topics_.findKey(name)) {
            // The existing topic stays as it is; the answer just decides whether the remaining
            // files are still imported.
            if (mode_ == ImportMode::wholeFile) {
                const int answer = askYesNoCancel(loadText(textWholeFilesTitle),
                                                  loadText(textAlreadyTopic), shown_.c_str());
                return answer == answerYes ? Section::skipped : Section::stop;
            }
            if (!options_.appendDuplicates) {
                name = firstFreePart(base);
                if (name.empty())
                    return Section::stop;
            } else {
                name = lastExistingPart(base);
                // The editor of the topic hands in its text and closes: it would not
                // show the appended lines and would write its old text over them.
                if (!makeWorkingFile(folder_, name, true))
                    return Section::stop;
                append = true;
            }
        }
        // The text goes to a working file, or is held until the save when the folder
        // holds new texts (or already holds the topic's).
        std::string store;
        // The writer fills this string for a new held text, so it must live until close() and is
        // moved into the entry after that. store stays empty for held texts, which is why the
        // removals below test it first.
        std::string heldText;
        std::string* held = append ? topics_.infoOf(name)->heldText() : nullptr;
        TTextFileWriter& writer = writer_;
        if (held) {
            writer.open(*held);
            if (!held->empty() && held->back() != '\n')
                writer.writeLine("\r\n");
        } else if (!append && folder_.holdsNewTexts()) {
            writer.open(heldText);
        } else if (append) {
            store = topics_.infoOf(name)->textStoreName();
            if (!writer.open(store, true)) {
                errorBox(loadText(textCannotCreateTemporary), store.c_str());
                return Section::stop;
            }
            // Appended lines begin a line of their own.
            if (!endsWithLineBreak(store))
                writer.writeLine("\r\n");
        } else {
            LockedFile created;
            store = folder_.workingDirectory().createWorkingFile(created);
            if (store.empty())
                return Section::stop; // message 3 has been shown
            writer.open(std::move(created));
        }
        bool wroteAny = false;
        // Counting starts at the size the topic already has, so the limit covers old and new text
        // together: a topic of 15,000 characters takes at most 5,000 more.
        const Copied copied = copyLines(writer, std::size_t(writer.sizeAtOpening()), wroteAny);
        // A new topic for which no line was copied gets one space instead of an empty text.
        if (!wroteAny && !append)
            writer.writeLine(" ");
        // Comes before the topic is added, so a refusal has only the text to undo: appended lines
        // are cut off, a new working file is deleted, and a new held text goes away with heldText.
        // Parts listed earlier stay.
        if (!reader_.looksLikeText() && !notTextAsked_) {
            notTextAsked_ = true;
            if (askYesNoCancel(loadText(textWholeFilesTitle), loadText(textNotTextQuestion),
                               shown_.c_str()) != answerYes) {
                if (append)
                    writer.truncateToOpeningSize();
                writer.close();
                if (!append && !store.empty())
                    ::unlink(store.c_str());
                return Section::stop;
            }
        }
        // copyLines ends at a read error just as at the end of the file, so without this test a
        // cut-off text would become a topic.
        const bool readFailed = reader_.failed();
        // close() stands first so that it also runs after a read error; with the operands swapped
        // the writer would stay open.
        if (!writer.close() || readFailed) {
            if (readFailed)
                errorBox(loadText(textCannotOpen), loadText(textText), shown_.c_str());
            else
                errorBox(loadText(textCannotWrite), loadText(textTemporary), store.c_str());
            if (append)
                writer.truncateToOpeningSize();
            else if (!store.empty())
                ::unlink(store.c_str());
            return Section::stop;
        }
        if (append) {
            folder_.setModified();
        } else {
            // The entry must exist before listTopic, because a target finds the new topic by its
            // name in the dictionary.
            PvAssociation* entry = topics_.addTopicEntry(name, store);
            if (!entry) {
                if (!store.empty())
                    ::unlink(store.c_str());
                return Section::stop;
            }
            if (store.empty())
                entry->value.holdText(std::move(heldText));
            entry->value.record.wordWrap = 1;
            entry->value.record.autoIndent = 1;
            folder_.setModified();
            // When the list refuses the topic, entry and file are taken back, so no topic remains
            // that the list does not show.
            if (!owner_.target_.listTopic(name)) {
                removeNewTopic(name, store);
                return Section::stop;
            }
            folder_.updateRecoveryRecord();
            // The count lives in the importer and runs on over all files of one import. Appended
            // topics are not counted.
            owner_.target_.topicsListed(++owner_.added_);
        }
        if (copied == Copied::ended)
            return Section::done;
        // With lines that fill the topics exactly, a section of 45,000 characters becomes the base
        // topic and parts 2 and 3, holding 20,000, 20,000 and 5,000.
        name = firstFreePart(base);
        if (name.empty())
            return Section::stop;
    }
}

// Leaves the list first, since the list holds pointers to the dictionary's keys. A topic that was
// refused has no index there.
void TTopicImporter::FileRun::removeNewTopic(const std::string& name, const std::string& store) {
    const int index = topics_.listIndexOf(name);
    if (index >= 0)
        topics_.removeFromList(index);
    topics_.removeTopic(name);
    if (!store.empty())
        ::unlink(store.c_str());
}

// Copies lines until a delimiter, the end or the limit. count is the size already used.
TTopicImporter::FileRun::Copied
TTopicImporter::FileRun::copyLines(TTextFileWriter& writer, std::size_t count, bool& wroteAny) {
    paragraph_.clear();
    Copied result = Copied::ended;
    for (;;) {
        // The position before the read, so that a line that does not fit can be read again for the
        // next part.
        const std::int64_t start = reader_.position();
        if (!nextLine() || isDelimiter())
            break;
        count += line_.size();
        // Exactly 20,000 characters still fit. Since any piece fits into an empty topic, each
        // further part takes at least one line and the loop in importSection comes to an end.
        if (count > importTopicLimit) {
            reader_.seek(start);
            result = Copied::sizeLimit;
            break;
        }
        if (options_.joinLines)
            writeParagraphLine(writer, line_, wroteAny);
        else {
            writer.writeLine(line_);
            wroteAny = true;
        }
    }
    if (!paragraph_.empty()) {
        writer.writeLine(paragraph_);
        wroteAny = true;
    }
    paragraph_.clear();
    return result;
}

// Lines that begin with text (and are no list item, "-" and a character that is not a
// letter or digit) join the paragraph after one space; a blank line, an indented line
// or a list item ends it and is handled on its own.
void TTopicImporter::FileRun::writeParagraphLine(TTextFileWriter& writer, std::string_view line,
                                                 bool& wroteAny) {
    const std::string_view text = withoutTrailingBlanks(line);
    const bool hasText = !text.empty();
    // "- milk" is a list item, "-5 degrees" is not. A lone "-" counts as one through the line
    // break behind it.
    const bool listItem =
        line.size() >= 2 && line[0] == '-' && !isAnsiAlphaNumericChar(std::uint8_t(line[1]));
    // hasText comes first because line[0] needs a line that is not empty.
    const bool joins = hasText && !isBlank(line[0]) && !listItem;
    if (joins) {
        // The joining space counts: to 19,990 characters a line of 8 still joins (19,999), while
        // one of 9 begins a new paragraph.
        if (!paragraph_.empty() && paragraph_.size() + 1 + text.size() > paragraphLimit) {
            paragraph_ += '\n';
            writer.writeLine(paragraph_);
            wroteAny = true;
            paragraph_.clear();
        }
        if (!paragraph_.empty())
            paragraph_ += ' ';
        paragraph_.append(text);
        return;
    }
    if (!paragraph_.empty()) {
        writer.writeLine(paragraph_);
        paragraph_.clear();
    }
    // An indented line or list item is kept as the start of a new paragraph, and following lines
    // join it: "- milk" and "and eggs" give "- milk and eggs". Its indent stays, as only trailing
    // blanks were cut.
    if (hasText)
        paragraph_.assign(text);
    else
        writer.writeLine(line);
    wroteAny = true;
}

// The options are copied, but folder and target are held by reference and must outlive the
// importer.
TTopicImporter::TTopicImporter(TFolderDocument& folder, TImportTarget& target,
                               const TImportOptions& options)
    : folder_(folder), target_(target), options_(options) {}

// A new run for each file starts with fresh encoding and question flags, while cancelled_ and
// added_ carry on in the importer.
bool TTopicImporter::importFile(const std::string& path, ImportMode mode) {
    FileRun run(*this, path, mode);
    return run.run();
}

bool importDelimitedFile(TFolderDocument& folder, TImportTarget& target, const std::string& path,
                         const TImportOptions& options) {
    TFolderDocument::RecordBatch batch(folder);
    beginLongOperation(loadText(textImporting));
    TTopicImporter importer(folder, target, options);
    const bool imported = importer.importFile(path, ImportMode::delimited);
    if (imported) {
        // A file without an extension leaves the pattern of an earlier import in place.
        if (const std::string pattern = importPatternOf(path); !pattern.empty())
            folder.header().importPattern.assign(pattern);
    }
    endLongOperation();
    return imported;
}

bool importWholeFiles(TFolderDocument& folder, TImportTarget& target,
                      const std::vector<std::string>& paths, const TImportOptions& options) {
    TFolderDocument::RecordBatch batch(folder);
    // Five files run without the long operation, six with it.
    const bool ownOperation = paths.size() > 5;
    if (ownOperation)
        beginLongOperation(loadText(textImporting));
    TTopicImporter importer(folder, target, options);
    bool all = true;
    for (const std::string& path : paths) {
        // Also stops when the long operation is no longer running, not just when the poll reports
        // a cancel.
        if (ownOperation && (!longOperationRunning || pollLongOperation())) {
            all = false;
            break;
        }
        if (!importer.importFile(path, ImportMode::wholeFile)) {
            all = false;
            break;
        }
        // Set after each file, so the last one with an extension decides, even if a later file
        // fails.
        if (const std::string pattern = importPatternOf(path); !pattern.empty())
            folder.header().importPattern.assign(pattern);
    }
    if (ownOperation)
        endLongOperation();
    return all;
}

} // namespace tarn
