#include "folder/folder_file.h"

#include "core/ansi_text.h"
#include "core/binary_io.h"
#include "core/messages.h"
#include "folder/collation.h"
#include "folder/folder_desktop.h"
#include "platform/mapped_file.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace tarn {
namespace {

constexpr std::size_t bufferSize = 64 * 1024;
// Bytes taken from a mapped file at a time: a record with a name of usual length fits,
// and little of a skipped text is copied; each fill touches two or three cache lines
// (larger fills measured slower).
constexpr std::size_t mappedBufferSize = 128;

// Sequential reads over a file descriptor through a small buffer. A file that can be
// mapped is read through the mapping, so that skipped texts are never touched; other
// files (special files, or when mapping fails) through 64 KiB preads. Skipping moves
// the offset only.
class BufferedFileReader {
public:
    // shared, when given, is a mapping of fd that the caller keeps (the open file's):
    // used when it covers the whole file, so that its pages need not be mapped again.
    explicit BufferedFileReader(int fd, const MappedFile* shared = nullptr) : fd_(fd) {
        struct stat st {};
        size_ = ::fstat(fd, &st) == 0 ? std::int64_t(st.st_size) : 0;
        if (shared && shared->isMapped() && shared->size() == std::size_t(size_))
            map_ = shared;
        else if (size_ > 0 && S_ISREG(st.st_mode) && ownMap_.map(fd, std::size_t(size_)))
            map_ = &ownMap_;
    }

    std::int64_t size() const { return size_; }
    std::int64_t offset() const { return offset_; }
    std::int64_t remaining() const { return size_ > offset_ ? size_ - offset_ : 0; }

    // Reads exactly n bytes; false (with the offset unchanged) when fewer are there.
    bool read(void* out, std::size_t n) {
        if (std::int64_t(n) > remaining())
            return false;
        auto* dest = static_cast<std::uint8_t*>(out);
        std::int64_t at = offset_;
        while (n > 0) {
            if (!fill(at))
                return false;
            std::size_t from = std::size_t(at - bufferStart_);
            std::size_t take = std::min(n, bufferLength_ - from);
            std::memcpy(dest, buffer_ + from, take);
            dest += take;
            at += std::int64_t(take);
            n -= take;
        }
        offset_ = at;
        return true;
    }

    bool readWord(std::uint16_t& value) {
        std::uint8_t w[2];
        if (!read(w, 2))
            return false;
        value = getWord(w);
        return true;
    }

    // True when the file is now shorter than when reading began: another process cut
    // it, and what was read past its new end is missing or (through the mapping) zeros.
    bool shortened() const {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 && std::int64_t(st.st_size) < size_;
    }

    // Hints that the bytes at the offset are read next.
    void prefetch() const {
        if (map_)
            map_->prefetch(std::size_t(offset_));
    }

    // Moves n bytes on; false when that passes the end of the file.
    bool skip(std::int64_t n) {
        if (n < 0 || n > remaining())
            return false;
        offset_ += n;
        return true;
    }

private:
    // Makes the byte at `at` available in the buffer.
    bool fill(std::int64_t at) {
        if (at >= bufferStart_ && at < bufferStart_ + std::int64_t(bufferLength_))
            return true;
        bufferStart_ = at;
        bufferLength_ = 0;
        if (map_) {
            // The file may have been shortened by another process: the copy then fails.
            std::size_t take = std::size_t(std::min(std::int64_t(mappedBufferSize), size_ - at));
            if (at < size_ && map_->copyOut(std::size_t(at), buffer_, take))
                bufferLength_ = take;
            return bufferLength_ > 0;
        }
        if (largeBuffer_.empty())
            largeBuffer_.resize(bufferSize);
        buffer_ = largeBuffer_.data();
        const std::int64_t got = readFullyAt(fd_, buffer_, bufferSize, at);
        bufferLength_ = got > 0 ? std::size_t(got) : 0;
        return bufferLength_ > 0;
    }

    int fd_;
    std::int64_t size_ = 0;
    std::int64_t offset_ = 0;
    const MappedFile* map_ = nullptr; // null: read through preads
    MappedFile ownMap_;
    std::uint8_t smallBuffer_[mappedBufferSize];
    std::vector<std::uint8_t> largeBuffer_; // the pread path's buffer
    std::uint8_t* buffer_ = smallBuffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
};

// Bytes written at a time: large writes cost the file system less per byte.
constexpr std::size_t writeBufferSize = 1024 * 1024;

// Writes through a buffer, remembering the first failure.
class BufferedFileWriter {
public:
    explicit BufferedFileWriter(int fd) : fd_(fd) { buffer_.reserve(writeBufferSize); }

    std::int64_t offset() const { return offset_; }
    bool ok() const { return ok_; }

    void put(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        while (n > 0 && ok_) {
            std::size_t take = std::min(n, writeBufferSize - buffer_.size());
            buffer_.insert(buffer_.end(), p, p + take);
            p += take;
            n -= take;
            offset_ += std::int64_t(take);
            if (buffer_.size() == writeBufferSize)
                flush();
        }
    }
    void putWord(std::uint16_t v) {
        std::uint8_t w[2];
        tarn::putWord(w, v);
        put(w, 2);
    }
    void flush() {
        ok_ = ok_ && writeFully(fd_, buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    int fd_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t offset_ = 0;
    bool ok_ = true;
};

FolderDesktopReader desktopReader = applyFolderDesktop;

// Bytes between a topic's name and its text length, by version.
std::size_t recordBytes(std::uint16_t version) {
    switch (version) {
    case folderVersion:
        return 2 + TTopicRecord::size + 2;
    case folderVersion9048:
        return 2 + 32 + 2;
    case folderVersion9047:
        return 32;
    default:
        return 4;
    }
}

TTopicRecord decodeRecord(std::uint16_t version, const std::uint8_t* p) {
    TTopicRecord record;
    switch (version) {
    case folderVersion:
        record.readFrom(p + 2);
        break;
    case folderVersion9048:
        record.readShortFrom(p + 2);
        break;
    case folderVersion9047:
        record.readShortFrom(p);
        break;
    default:
        record.readMinimalFrom(p);
        break;
    }
    return record;
}

// A guess at a folder's number of topics from the first ones read: as many as the rest
// of the file holds at their average size, and an eighth more, but at most eight times
// those read, so that a file that begins with small topics cannot make it reserve much.
std::size_t expectedTopicCount(int read, std::int64_t offset, std::int64_t size) {
    if (read <= 0 || offset <= 0)
        return 0;
    const double estimate = double(read) * double(size) / double(offset) * 1.125;
    return std::size_t(std::min(estimate, 8.0 * read));
}

bool knownVersion(std::uint16_t version) {
    return version >= folderVersion9046 && version <= folderVersion;
}

std::size_t headerBytes(std::uint16_t version) {
    if (version == folderVersion)
        return TFolderHeader::size;
    return version == folderVersion9046 ? 0 : TFolderHeader::oldSize;
}

bool reportCorrupted(const TFolderData& folder) {
    errorBox(loadText(76), folder.fileName.c_str());
    return false;
}

const char* warningTitle() {
    return formatText(95, applicationName);
}

// Accepts the file's version or shows why not; false ends the read.
bool acceptVersion(TFolderData& folder, std::uint16_t version) {
    const char* name = folder.fileName.c_str();
    if (version == folderVersion || version == folderVersion9047)
        return true;
    if (version == folderVersion9046 || version == folderVersion9048) {
        if (askYesNoCancel(warningTitle(), loadText(74), name) != answerYes)
            return false;
        folder.converted = true;
        return true;
    }
    if (version >= 9050 && version <= 9144)
        errorBox(loadText(120), name, applicationName, applicationName);
    else
        errorBox(loadText(75), name);
    return false;
}

// Adds a topic read from the file; a duplicate is renamed after the user agrees.
// The new entry, or null when the read must stop.
PvAssociation* addReadTopic(TFolderData& folder, std::string_view name) {
    TTopicDictionary& topics = folder.topics;
    if (PvAssociation* entry = topics.addTopicEntry(name))
        return entry;
    if (topics.failed())
        return nullptr;
    std::string renamed;
    for (int number = 2; number <= 999 && renamed.empty(); ++number) {
        std::string candidate = duplicateTopicName(name, number);
        if (!topics.findKey(candidate))
            renamed = std::move(candidate);
    }
    if (renamed.empty()) {
        errorBox(loadText(395), folder.fileName.c_str());
        return nullptr;
    }
    if (askYesNoCancel(warningTitle(), loadText(394), topicNameForMessage(renamed).c_str()) !=
        answerYes)
        return nullptr;
    PvAssociation* entry = topics.addTopicEntry(renamed);
    if (entry)
        folder.modified = true;
    return entry;
}

} // namespace

bool readFolderDesktop(TFolderData& folder, FolderDesktopPart part) {
    return desktopReader(folder, part);
}

void setFolderDesktopReader(FolderDesktopReader reader) {
    desktopReader = reader ? reader : applyFolderDesktop;
}

bool needsFinalLineBreak(std::string_view text) {
    return !text.empty() && text.back() != '\n' && text.size() + 2 <= maxTopicTextLength;
}

void addFinalLineBreak(std::string& text) {
    if (needsFinalLineBreak(text))
        text += "\r\n";
}

bool TTopicTextSource::viewText(const VTopic& topic, const TFileSpec& info,
                                std::string_view& text) {
    text = {};
    if (!readText(topic, info, viewed_))
        return false;
    text = viewed_;
    return true;
}

std::string duplicateTopicName(std::string_view name, int number) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, " (Part %.3d.00)", number);
    return std::string(name.substr(0, 241)) + suffix;
}

namespace {

bool readFolder(TFolderData& folder, int fd, const MappedFile* shared,
                TFolderFileObserver* observer) {
    TFolderFileObserver quiet;
    TFolderFileObserver& watch = observer ? *observer : quiet;
    BufferedFileReader in(fd, shared);

    std::uint16_t version = 0;
    if (!in.readWord(version))
        version = 0;
    if (!acceptVersion(folder, version))
        return false;
    // A file cut off before its header ends is damaged, not an empty folder.
    std::uint16_t counter = 0;
    if (!in.readWord(counter))
        return reportCorrupted(folder);
    folder.saveCounter = counter;

    if (version != folderVersion9046) {
        std::uint8_t bytes[TFolderHeader::size];
        if (!in.read(bytes, headerBytes(version)))
            return reportCorrupted(folder);
        if (version == folderVersion)
            folder.header.readFrom(bytes);
        else
            folder.header.readOldFrom(bytes);
        const std::int16_t userOrder = folder.header.userOrder;
        readFolderDesktop(folder, FolderDesktopPart::header);
        folder.header.userOrder = userOrder;
    }
    // The title is Windows-1252 and the file name UTF-8: compare them in one code page.
    if (!folder.header.printTitle.empty() &&
        sameTopicName(folder.header.printTitle.str(), utf8ToAnsi(folder.fileName)))
        folder.header.printTitle.assign("");
    folder.topics.setUserOrder(folder.header.userOrder != 0);
    watch.headerRead(folder);

    const std::size_t recordSize = recordBytes(version);
    std::uint8_t record[2 + TTopicRecord::size + 2];
    char nameBytes[maxTopicNameLength];
    int topicsRead = 0;
    int nextEstimate = 64; // when to guess the number of topics again
    for (;;) {
        std::uint16_t nameLength = 0;
        if (!in.readWord(nameLength) || nameLength == 0)
            break;
        watch.processPendingEvents();
        if (nameLength > maxTopicNameLength || !in.read(nameBytes, nameLength))
            return reportCorrupted(folder);
        // A name this program cannot have written (empty after trimming, or holding a
        // zero byte) means the record boundaries are lost.
        std::string_view stored(nameBytes, nameLength);
        std::string_view trimmed = trimTopicName(stored);
        if (trimmed.empty() || trimmed.find('\0') != std::string_view::npos)
            return reportCorrupted(folder);
        // The rest of the record is read before the topic is added, so that the next
        // record is fetched meanwhile; a damaged record is still reported after any
        // question about a duplicate name.
        const bool recordRead = in.read(record, recordSize);
        std::uint16_t textLength = 0;
        const bool lengthRead =
            recordRead && in.readWord(textLength) && textLength <= maxTopicTextLength;
        const std::int64_t start = in.offset();
        const bool textSkipped =
            lengthRead && start + textLength <= INT32_MAX && in.skip(textLength);
        if (textSkipped)
            in.prefetch();

        PvAssociation* entry = addReadTopic(folder, trimmed);
        if (!entry)
            return false;
        TFileSpec& info = entry->value;
        if (recordRead)
            info.record = decodeRecord(version, record);
        if (!textSkipped)
            return reportCorrupted(folder);
        info.textStart = std::int32_t(start);
        info.textEnd = std::int32_t(start + textLength - 1);

        int index = folder.topics.appendToList(*entry);
        if (index < 0)
            return false; // out of memory: message 5 has been shown
        ++topicsRead;
        if (topicsRead == nextEstimate) {
            folder.topics.reserve(expectedTopicCount(topicsRead, in.offset(), in.size()));
            nextEstimate *= 8;
        }
        if (topicsRead % 20 == 0)
            watch.topicCountChanged(folder);
        if (topicsRead % 100 == 0)
            watch.showReadProgress(folder, index);
    }
    if (in.shortened())
        return reportCorrupted(folder);
    // The topic list keeps its order mode's order whatever order the file had.
    folder.topics.sortList();
    readFolderDesktop(folder, FolderDesktopPart::topics);
    if (version == folderVersion9048)
        folder.modified = true;
    return true;
}

} // namespace

bool readFolderFile(TFolderData& folder, int fd, TFolderFileObserver* observer) {
    return readFolder(folder, fd, nullptr, observer);
}

bool readFolderFile(TFolderData& folder, const LockedFile& file, TFolderFileObserver* observer) {
    return readFolder(folder, file.fd(), &file.mapping(), observer);
}

bool writeFolderFile(TFolderData& folder, int fd, const std::string& fileName,
                     TTopicTextSource& texts, std::vector<TTextLocation>& newLocations,
                     TFolderFileObserver* observer) {
    TFolderFileObserver quiet;
    TFolderFileObserver& watch = observer ? *observer : quiet;
    auto writeError = [&fileName]() {
        errorBox(loadText(28), "Temporary", fileName.c_str());
        return false;
    };
    newLocations.clear();
    try {
        newLocations.reserve(std::size_t(folder.topics.listCount()));
    } catch (const std::bad_alloc&) {
        errorBox("%s", loadText(5));
        return false;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return writeError();

    BufferedFileWriter out(fd);
    out.putWord(folderVersion);
    out.putWord(folder.saveCounter);
    watch.updateWindowRect(folder);
    out.put(folder.header.bytes().data(), TFolderHeader::size);

    std::uint8_t record[TTopicRecord::size];
    TTopicDictionary& topics = folder.topics;
    for (int i = 0; i < topics.listCount() && out.ok(); ++i) {
        watch.processPendingEvents();
        VTopic* key = topics.keyAt(i);
        if (topics.failed() || !key || !key->info)
            return false;
        const std::string_view name = key->name();
        // A name of 0 bytes would end the file early, one of 256 or more not read back.
        if (name.empty() || name.size() > maxTopicNameLength ||
            name.find('\0') != std::string_view::npos)
            return writeError();
        out.putWord(std::uint16_t(name.size()));
        out.put(name.data(), name.size());
        out.putWord(recordMarker1);
        key->info->record.writeTo(record);
        out.put(record, sizeof record);
        out.putWord(recordMarker2);

        std::string_view text;
        if (!texts.viewText(*key, *key->info, text))
            return false;
        // A longer text could not be read back from the file.
        if (text.size() > maxTopicTextLength)
            return writeError();
        const bool lineBreak = needsFinalLineBreak(text);
        const std::size_t size = text.size() + (lineBreak ? 2 : 0);
        out.putWord(std::uint16_t(size));
        const std::int64_t start = out.offset();
        if (start + std::int64_t(size) > INT32_MAX)
            return writeError();
        out.put(text.data(), text.size());
        if (lineBreak)
            out.put("\r\n", 2);
        newLocations.push_back({std::int32_t(start), std::int32_t(start + std::int64_t(size) - 1)});
    }
    out.flush();
    if (!out.ok() || ::ftruncate(fd, out.offset()) != 0)
        return writeError();
    return true;
}

bool applyTextLocations(TTopicDictionary& topics, const std::vector<TTextLocation>& locations) {
    if (int(locations.size()) != topics.listCount())
        return false;
    for (int i = 0; i < topics.listCount(); ++i) {
        topics.setTextLocationAt(i, locations[std::size_t(i)].start, locations[std::size_t(i)].end);
        // A held text is in the folder file now.
        if (TFileSpec* info = topics.infoAt(i))
            info->releaseHeldText();
    }
    return true;
}

bool rescanTextLocations(TFolderData& folder, int fd) {
    BufferedFileReader in(fd);
    std::uint16_t version = 0;
    if (!in.readWord(version) || !knownVersion(version))
        return false;
    if (!in.skip(2) || !in.skip(std::int64_t(headerBytes(version))))
        return false;
    const std::size_t recordSize = recordBytes(version);
    std::unordered_set<const VTopic*> seen;
    char nameBytes[maxTopicNameLength];
    for (;;) {
        std::uint16_t nameLength = 0;
        if (!in.readWord(nameLength) || nameLength == 0)
            return !in.shortened();
        if (nameLength > maxTopicNameLength || !in.read(nameBytes, nameLength))
            return false;
        std::string name(trimTopicName(std::string_view(nameBytes, nameLength)));
        VTopic* key = folder.topics.findKey(name);
        // A duplicate was renamed when the file was read: the same numbered names.
        for (int number = 2; key && seen.count(key) && number <= 999; ++number)
            key = folder.topics.findKey(duplicateTopicName(name, number));
        if (!key || seen.count(key) || !key->info)
            return false;
        seen.insert(key);
        std::uint16_t textLength = 0;
        if (!in.skip(std::int64_t(recordSize)) || !in.readWord(textLength) ||
            textLength > maxTopicTextLength)
            return false;
        const std::int64_t start = in.offset();
        if (start + textLength > INT32_MAX || !in.skip(textLength))
            return false;
        key->info->textStart = std::int32_t(start);
        key->info->textEnd = std::int32_t(start + textLength - 1);
    }
}

bool TFolderRangeTextSource::readText(const VTopic&, const TFileSpec& info, std::string& text) {
    text.clear();
    const std::int64_t length = std::int64_t(info.textEnd) - info.textStart + 1;
    bool ok = length >= 0 && length <= std::int64_t(maxTopicTextLength) && info.textStart >= 2;
    if (ok) {
        // The length word before the text must still describe it.
        std::uint8_t w[2];
        ok = ::pread(fd_, w, 2, info.textStart - 2) == 2 && getWord(w) == length;
    }
    if (ok && length > 0) {
        text.resize(std::size_t(length));
        ok = readFullyAt(fd_, text.data(), text.size(), info.textStart) == length;
    }
    if (!ok) {
        text.clear();
        errorBox(loadText(417), unsigned(fd_), fileName_.c_str(), loadText(418), loadText(419));
    }
    return ok;
}

} // namespace tarn
