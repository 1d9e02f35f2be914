/*
 * Turns a RecoveryRecord into line-based text and back, and moves that text to and from the
 * working directory. Writing runs from writeRecoveryRecord through formatRecoveryRecord to
 * replaceThroughPartial; reading runs from readRecoveryRecord through the size and read checks to
 * parseRecoveryRecord. Both directions share the key constants and the escaping pair, so a change
 * to one side must be matched on the other. Parsing is forgiving: a bad line is set aside and
 * marks the record damaged, while the sound lines around it are kept.
 */
#include "folder/recovery_record.h"

#include "folder/working_directory.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr std::string_view headerLine = "TarnFolders recovery record 1";
constexpr std::string_view folderKey = "folder ";
constexpr std::string_view untitledLine = "untitled";
constexpr std::string_view textKey = "text ";
constexpr std::string_view filesLine = "files";
constexpr std::string_view journalKey = "journal ";
constexpr std::string_view endLine = "end";
// A record names at most a few thousand working files; anything much larger is not one.
constexpr std::size_t largestRecord = 32u << 20;

// Shared by escaping and unescaping, so the two agree on which bytes stand for themselves. Space
// lies below '!' and is therefore escaped, which leaves a raw space free to separate fields. The
// parameter is unsigned so that bytes from 0x80 up compare as greater than '~'.
bool plainByte(unsigned char c) {
    return c >= '!' && c <= '~' && c != '%';
}

// Lower-case digits are accepted too, although escapeRecordField writes upper case. -1 marks a
// character that is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A name the directory's own files could have: no path, no dot name, not the mark or the
// record themselves.
bool plainFileName(std::string_view name) {
    // Names read from a record are later joined to the directory's path, so a slash or a leading
    // dot such as "../x" must not get through. The mark and the record are refused because they
    // would otherwise pass as a text or journal.
    return !name.empty() && name[0] != '.' && name.find('/') == std::string_view::npos &&
           name != TWorkingDirectory::ownerMarkName && name != recoveryRecordName;
}

constexpr std::string_view topicKind = "topic";
constexpr std::string_view fileKind = "file";
constexpr std::string_view untitledKind = "untitled";

std::string formatJournalLine(const JournalEntry& journal) {
    using Kind = JournalSubject::Kind;
    std::string line(journalKey);
    // Escaping turns spaces in names into "%20", so the single spaces added here are the only ones
    // in the line and parseJournalLine can count fields.
    line.append(escapeRecordField(journal.journalFile)).append(" ");
    switch (journal.subject.kind) {
    case Kind::topic:
        line.append(topicKind).append(" ").append(escapeRecordField(journal.subject.name));
        break;
    case Kind::file:
        line.append(fileKind).append(" ").append(escapeRecordField(journal.subject.name));
        break;
    case Kind::untitledFile:
        // The "-" fills the name's place, keeping the field count at six for an untitled text as
        // well.
        line.append(untitledKind).append(" -");
        break;
    }
    line.append(" " + std::to_string(journal.selectionStart) + " " +
                std::to_string(journal.selectionEnd) + " " + std::to_string(journal.writtenAt));
    return line;
}

// Splits at single spaces.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        // For the last field find gives npos, and substr then takes the rest. Two spaces in a row
        // yield an empty field, and empty text yields one empty field, so callers see a wrong
        // count or an empty value rather than a silent skip.
        std::size_t space = text.find(' ');
        fields.push_back(text.substr(0, space));
        if (space == std::string_view::npos)
            return fields;
        text.remove_prefix(space + 1);
    }
}

// Accepts decimal digits alone: a sign, a space or an empty field is refused. The value may
// already be changed when the result is false.
template <typename Number> bool readNumber(std::string_view text, Number& value) {
    if (text.empty() || text.size() > 19)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = Number(value * 10 + (c - '0'));
    }
    return value >= 0;
}

// On false the journal may be half filled, so the caller must drop it.
bool parseJournalLine(std::string_view fields, bool textFiles, JournalEntry& journal) {
    using Kind = JournalSubject::Kind;
    std::vector<std::string_view> parts = splitFields(fields);
    // "J0000000 topic Shopping%20list 12 12 1766656000123" splits into exactly six parts: file,
    // kind, name, start, end, time.
    if (parts.size() != 6 || !unescapeRecordField(parts[0], journal.journalFile) ||
        !plainFileName(journal.journalFile))
        return false;
    // The kind must suit the directory: topics belong to a folder's record, files and untitled
    // texts to the text file editors' one. A mismatch makes the line damaged.
    if (parts[1] == topicKind && !textFiles) {
        journal.subject.kind = Kind::topic;
        if (!unescapeRecordField(parts[2], journal.subject.name) || journal.subject.name.empty())
            return false;
    } else if (parts[1] == fileKind && textFiles) {
        journal.subject.kind = Kind::file;
        if (!unescapeRecordField(parts[2], journal.subject.name) ||
            !journal.subject.name.starts_with('/'))
            return false;
    } else if (parts[1] == untitledKind && textFiles && parts[2] == "-") {
        journal.subject.kind = Kind::untitledFile;
    } else {
        return false;
    }
    // Both selection positions may be at most 1 << 20, which is 1048576; a larger one rejects the
    // whole line.
    return readNumber(parts[3], journal.selectionStart) &&
           readNumber(parts[4], journal.selectionEnd) && readNumber(parts[5], journal.writtenAt) &&
           journal.selectionStart <= 1 << 20 && journal.selectionEnd <= 1 << 20;
}

} // namespace

std::string escapeRecordField(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (plainByte(c)) {
            text += char(c);
        } else {
            text += '%';
            // The high half comes first: byte 0xE9 gives digits[14] and digits[9], so "%E9".
            text += digits[c >> 4];
            text += digits[c & 15];
        }
    }
    return text;
}

// The output is cleared first and filled as the text is read, so after a false result it holds the
// part decoded so far.
bool unescapeRecordField(std::string_view text, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c == '%') {
            // Both digits must exist before they are read: in "%4" the index is 0 and the size 2,
            // so 0 + 2 >= 2 refuses it, while "%41" with size 3 passes.
            if (i + 2 >= text.size())
                return false;
            int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            // For "%E9" this is 14 * 16 + 9 = 233, the byte 0xE9. The loop's own step passes the
            // '%', and the line below passes the two digits.
            bytes += char(high * 16 + low);
            i += 2;
        } else if (plainByte(c)) {
            bytes += char(c);
        } else {
            return false;
        }
    }
    return true;
}

std::string formatRecoveryRecord(const RecoveryRecord& record) {
    std::string text(headerLine);
    text += '\n';
    // The text files flag wins over any folder path. This line has to stay second, since the
    // parser accepts it nowhere else.
    if (record.textFiles)
        text.append(filesLine).append("\n");
    else if (record.folderPath.empty())
        text.append(untitledLine).append("\n");
    else
        text.append(folderKey).append(escapeRecordField(record.folderPath)).append("\n");
    for (const RecoveryRecordEntry& entry : record.entries)
        text.append(textKey)
            .append(escapeRecordField(entry.workingFile))
            .append(" ")
            .append(escapeRecordField(entry.topicName))
            .append("\n");
    for (const JournalEntry& journal : record.journals)
        text.append(formatJournalLine(journal)).append("\n");
    // The closing line proves the record complete; the parser calls a record without it damaged
    // even when every other line is sound.
    text.append(endLine).append("\n");
    return text;
}

RecoveryRecordReading parseRecoveryRecord(std::string_view text) {
    using State = RecoveryRecordReading::State;
    RecoveryRecordReading reading;
    if (text.empty()) {
        reading.state = State::empty;
        return reading;
    }
    // These three are settled only after the loop: the damage found on the way, whether the end
    // line came, and whether the second line named a folder, "untitled" or "files".
    bool damaged = false, ended = false, folderSeen = false;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        std::size_t cut = text.find('\n');
        // A last line without its LF was cut short.
        if (cut == std::string_view::npos) {
            // So even a final "end" without its LF is not accepted, and the entries read before it
            // are kept.
            damaged = true;
            break;
        }
        std::string_view line = text.substr(0, cut);
        text.remove_prefix(cut + 1);
        ++lineNumber;
        if (ended) { // nothing follows the end
            damaged = true;
            break;
        }
        if (lineNumber == 1) {
            if (line != headerLine) {
                reading.state = State::damaged;
                // With a foreign first line nothing below is interpreted, so the result holds
                // neither entries nor damaged lines.
                return reading; // not a record of ours at all
            }
            continue;
        }
        if (line == endLine) {
            ended = true;
        } else if (lineNumber == 2 && line == untitledLine) {
            folderSeen = true;
        } else if (lineNumber == 2 && line == filesLine) {
            folderSeen = true;
            // Set before any journal or text line is met, because it decides which kinds of line
            // are valid in the rest of the record.
            reading.record.textFiles = true;
        } else if (lineNumber == 2 && line.starts_with(folderKey)) {
            folderSeen =
                unescapeRecordField(line.substr(folderKey.size()), reading.record.folderPath) &&
                reading.record.folderPath.starts_with('/');
            // Unescaping may have left a partial or relative path here; clearing it keeps callers
            // from using it. The missing folder alone then makes the record damaged.
            if (!folderSeen)
                reading.record.folderPath.clear();
        } else if (line.starts_with(journalKey)) {
            JournalEntry journal;
            if (parseJournalLine(line.substr(journalKey.size()), reading.record.textFiles, journal))
                reading.record.journals.push_back(std::move(journal));
            else
                reading.damagedLines.emplace_back(line);
        } else if (line.starts_with(textKey) && !reading.record.textFiles) {
            std::string_view fields = line.substr(textKey.size());
            std::size_t space = fields.find(' ');
            RecoveryRecordEntry entry;
            // The split is at the first space. A second raw space would land in the topic name,
            // where unescaping refuses it, so exactly two fields are accepted.
            if (space != std::string_view::npos &&
                unescapeRecordField(fields.substr(0, space), entry.workingFile) &&
                unescapeRecordField(fields.substr(space + 1), entry.topicName) &&
                plainFileName(entry.workingFile) && !entry.topicName.empty())
                reading.record.entries.push_back(std::move(entry));
            else
                reading.damagedLines.emplace_back(line);
        } else {
            // Also catches a folder, "untitled" or "files" line anywhere but second, and text
            // lines in the text file editors' record.
            reading.damagedLines.emplace_back(line);
        }
    }
    if (!folderSeen || !ended || !reading.damagedLines.empty())
        damaged = true;
    reading.state = damaged ? State::damaged : State::ok;
    return reading;
}

RecoveryRecordReading readRecoveryRecord(const std::string& directory) {
    using State = RecoveryRecordReading::State;
    RecoveryRecordReading reading;
    int fd = openRegularFile(directory + "/" + recoveryRecordName, O_RDONLY);
    if (fd < 0) {
        // ENOENT alone means that there is no record; any other failure to open is reported as
        // unreadable, so an existing record is not taken for an absent one.
        reading.state = errno == ENOENT ? State::missing : State::unreadable;
        return reading;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size > std::int64_t(largestRecord)) {
        ::close(fd);
        // The structure starts zeroed, so a failed fstat leaves size 0 and gives unreadable, while
        // a file above 32 << 20 = 33554432 bytes gives damaged without being read.
        reading.state =
            st.st_size > std::int64_t(largestRecord) ? State::damaged : State::unreadable;
        return reading;
    }
    // Records are replaced by renaming, never written in place: the size holds.
    std::string text(std::size_t(st.st_size), '\0');
    std::int64_t got = readFully(fd, text.data(), text.size());
    ::close(fd);
    // A short read must not reach the parser, which would report a reading failure as damage. A
    // file of size 0 passes and comes back as empty.
    if (got != std::int64_t(text.size())) {
        reading.state = State::unreadable;
        return reading;
    }
    return parseRecoveryRecord(text);
}

bool replaceThroughPartial(const std::string& path, std::string_view text) {
    // Staying in the same directory keeps both names on one file system, which rename needs to
    // replace the old file in one step.
    const std::string partial = path + ".new";
    int fd = openRegularFile(partial, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    bool written = writeFully(fd, text.data(), text.size());
    // close can report a write error that came late, so its result counts before the rename is
    // allowed.
    if (::close(fd) != 0)
        written = false;
    // A failed write skips the rename, leaving the file at path untouched; the partial file is
    // then removed.
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

bool writeRecoveryRecord(const std::string& directory, const RecoveryRecord& record) {
    // The partial name is fixed, so two simultaneous writers for one directory would share it.
    // TRecoveryRecordKeeper avoids that by writing under its io_ lock.
    return replaceThroughPartial(directory + "/" + recoveryRecordName,
                                 formatRecoveryRecord(record));
}

} // namespace tarn
