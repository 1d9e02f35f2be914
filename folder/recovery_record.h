#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The recovery record of a working directory: the file "RECOVERY" beside the owner mark,
// naming the folder file and, for each working file, the topic whose text it holds now.
// When the program dies without closing the folder, the record is what lets the next
// start give the texts back to their topics.
//
// It is a short text, one item a line, every line ending in LF:
//
//     TarnFolders recovery record 1
//     folder /home/ann/notes.trn        (or the line "untitled")
//     text N0000000 Shopping%20list
//     text N0000003 Caf%E9
//     journal J0000000 topic Shopping%20list 12 12 1766656000123
//     end
//
// The second line is "files" for the directory that holds the journals of the text
// file editors. A journal line names an editor's journal: a file holding the whole
// text of an editor with unsaved changes (UTF-8, "\n" line breaks), what it belongs to
// ("topic" and the topic's name, "file" and the file's full path, or "untitled" and
// "-" for a text window without a file), the selection in CR LF positions and when it
// was written (milliseconds since the epoch).
//
// Paths and topic names (Windows-1252 bytes that may hold anything) are escaped: every
// byte outside '!' to '~', and '%' itself, is written as '%' and two upper-case hex
// digits. The record is written under another name and renamed into place, so it is
// never seen half written.
namespace tarn {

inline constexpr const char* recoveryRecordName = "RECOVERY";

struct RecoveryRecordEntry {
    std::string workingFile; // name within the working directory ("N0000000")
    std::string topicName;   // Windows-1252
};

// What an editor's journal belongs to.
struct JournalSubject {
    enum class Kind { topic, file, untitledFile };
    Kind kind = Kind::topic;
    std::string name; // the topic's name (Windows-1252) or the file's full path; empty
                      // for an untitled file
    bool operator==(const JournalSubject&) const = default;
};

struct JournalEntry {
    std::string journalFile; // name within the working directory ("J0000000")
    JournalSubject subject;
    int selectionStart = 0; // CR LF positions
    int selectionEnd = 0;
    std::int64_t writtenAt = 0; // milliseconds since the epoch
};

struct RecoveryRecord {
    std::string folderPath; // full path of the folder file; empty for an untitled folder
    bool textFiles = false; // the directory of the text file editors' journals
    std::vector<RecoveryRecordEntry> entries;
    std::vector<JournalEntry> journals;
};

std::string escapeRecordField(std::string_view bytes);
// False when text holds a byte outside '!' to '~' or a '%' not followed by two hex digits.
bool unescapeRecordField(std::string_view text, std::string& bytes);

// The record's text.
std::string formatRecoveryRecord(const RecoveryRecord& record);

// What reading a record found.
struct RecoveryRecordReading {
    enum class State {
        ok,
        missing,    // no record in the directory
        unreadable, // it exists but cannot be read
        empty,      // it holds nothing
        damaged,    // a line is not what a record holds, or the record is cut short
    };
    State state = State::missing;
    RecoveryRecord record;
    // The entry lines that could not be read, as they stand (for the listing).
    std::vector<std::string> damagedLines;
};

// Reads text as a record. A line that cannot be read marks the record damaged; the lines
// that can still count. An entry that names anything but a plain file of the directory
// (a path, ".", "..", the owner mark or the record) is a damaged line.
RecoveryRecordReading parseRecoveryRecord(std::string_view text);
// Reads the record of the working directory.
RecoveryRecordReading readRecoveryRecord(const std::string& directory);

// Writes the record into the working directory ("RECOVERY.new", renamed over
// "RECOVERY"); false when that fails (the old record stays).
bool writeRecoveryRecord(const std::string& directory, const RecoveryRecord& record);

// Writes text under the name path by way of path + ".new" (0600), so that the file is
// never seen half written; the old one stays when anything fails. Not flushed to the
// disk: a program that ends abruptly still leaves the file whole.
bool replaceThroughPartial(const std::string& path, std::string_view text);

} // namespace tarn
