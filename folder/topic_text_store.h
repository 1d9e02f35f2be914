#pragma once

#include "folder/topic_info.h"
#include "platform/locked_file.h"
#include "platform/mapped_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Where a topic's text is read from while its folder is open: a byte range of the open
// folder file (text-store name empty or beginning with "~"), or the whole working file
// named by the text-store name. Texts are read on demand and never held by the folder.
namespace tarn {

class TFolderDocument;

// Largest piece a reader delivers at once.
inline constexpr std::size_t textChunkLimit = 32767;

// Reads one topic's text in pieces of at most textChunkLimit bytes.
class TTopicTextReader {
public:
    ~TTopicTextReader();
    TTopicTextReader(const TTopicTextReader&) = delete;
    TTopicTextReader& operator=(const TTopicTextReader&) = delete;

    // A reader over the text that info names. A range in the folder file is checked
    // against the length word stored before it (message 417 with 418 and 419 on a
    // mismatch); a working file that cannot be opened gives message 26. folderFile is
    // the open folder file (not owned, may be closed when every text is in working
    // files); folderName is used in messages. Null on failure, after the message.
    static std::unique_ptr<TTopicTextReader>
    open(const TFileSpec& info, const LockedFile& folderFile, const std::string& folderName);

    // The next min(remaining, buffer size) bytes, zero-terminated, and their count in
    // *count; null when finished. A read error or a short read ends the text early
    // and sets failed().
    const char* readChunk(std::size_t* count);

    // The next line including its LF into buffer (zero-terminated), at most size - 1
    // bytes (a longer line comes in several calls); with convertCrLf a line ending in
    // CR LF comes back ending in LF. Returns the byte count, 0 when finished.
    std::size_t readLine(char* buffer, std::size_t size, bool convertCrLf);

    // All bytes were delivered or a read failed.
    bool finished() const { return finished_; }
    // A read came up short or failed: what was delivered is not the whole text.
    bool failed() const { return failed_; }
    // The text's length in bytes.
    std::int64_t size() const { return end_ - start_ + 1; }
    // Bytes delivered so far by readChunk (readLine counts what it took from the file).
    std::int64_t position() const { return position_; }
    // Size of the reader's buffer.
    std::size_t bufferSize() const { return bufferSize_; }

private:
    TTopicTextReader() = default;
    // Fills the buffer with the next piece; false when nothing more can be had.
    bool fill();

    int fd_ = -1;
    const std::string* held_ = nullptr; // a text held in memory
    LockedFile ownFile_;                // open when the text is in a working file
    std::int64_t start_ = 0;
    std::int64_t end_ = -1;
    std::int64_t position_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferSize_ = 0;
    // Bytes of the buffer filled by fill() and not yet taken by readLine.
    std::size_t lineFill_ = 0;
    std::size_t lineTake_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

// Reads the whole text of a topic into text; false (after the message) on failure.
// Used where a whole text is needed at once (the editor, the command-line tool).
bool readTopicText(const TFileSpec& info, const LockedFile& folderFile,
                   const std::string& folderName, std::string& text);

// Reads the texts of a folder one after another, as saving does: texts in the folder
// file are copied from its shared mapping (LockedFile::mapping) or, when it cannot be
// mapped, come through a window of windowSize bytes over it, so that texts stored in
// order cost one read per window instead of one per text; each is checked against its
// length word like a reader's range (message 417). Texts in working files are read as
// by readTopicText.
class TFolderTextSequence {
public:
    static constexpr std::size_t windowSize = 1 << 20;

    TFolderTextSequence(const LockedFile& folderFile, const std::string& folderName)
        : folderFile_(folderFile), folderName_(folderName), map_(folderFile.mapping()) {}
    // The whole text of the topic into text; false after the message.
    bool read(const TFileSpec& info, std::string& text);
    // The same without a further copy: text points into a buffer of the sequence and
    // stays valid until the next call.
    bool view(const TFileSpec& info, std::string_view& text);

private:
    const LockedFile& folderFile_;
    const std::string& folderName_;
    const MappedFile& map_;
    std::unique_ptr<char[]> window_;
    std::unique_ptr<char[]> copy_; // a text copied from the mapping, its length word first
    std::string ownText_;          // a text read whole (working files, oversized ranges)
    std::int64_t windowStart_ = 0;
    std::size_t windowLength_ = 0;
};

// Looks at the texts of a folder in place, as the search does: a text in the folder
// file is seen through the file's shared mapping (no copy, the SIGBUS guard of
// MappedFile::scan), after the same check of its length word as a reader's range
// (message 417); a text in a working file, or every text when the file cannot be
// mapped, is read as by TFolderTextSequence.
class TFolderTextScanner {
public:
    TFolderTextScanner(const LockedFile& folderFile, const std::string& folderName);

    // Runs test over the topic's text: its answer as 1 or 0, or -1 (after the message)
    // when the text cannot be read. test must own nothing that needs destroying
    // (MappedFile::scan).
    int scan(const TFileSpec& info, MappedFile::ScanFunction test, void* context);
    // The whole text, copied as TFolderTextSequence::view gives it.
    bool view(const TFileSpec& info, std::string_view& text) { return sequence_.view(info, text); }

private:
    const LockedFile& folderFile_;
    const std::string& folderName_;
    const MappedFile& map_;
    TFolderTextSequence sequence_;
};

// Makes sure the topic's text is in a working file of the document: an open editor is
// asked to hand in its text first (closing it too when closeEditor is set); a text in
// the folder file is copied into a new working file (message 3 when it cannot be
// created, 28 with "Temporary" when a write fails), which becomes the topic's
// text-store name. False on failure; the topic then keeps its old location.
bool makeWorkingFile(TFolderDocument& folder, std::string_view topicName, bool closeEditor = false);

// Writes text into a new working file of the document and returns its name (empty
// after message 3 or 28). New topics get their text this way, so that they never
// refer to the folder file.
std::string writeNewWorkingFile(TFolderDocument& folder, std::string_view text);

// Deletes the working file of every topic, then empties the topic dictionary.
// betweenTopics, when given, runs after each file deleted (a window lets its events run).
void removeWorkingFiles(TFolderDocument& folder, const std::function<void()>& betweenTopics = {});

} // namespace tarn
