#pragma once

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
//     end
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

struct RecoveryRecord {
    std::string folderPath; // full path of the folder file; empty for an untitled folder
    std::vector<RecoveryRecordEntry> entries;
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

} // namespace tarn
