/*
 * Delivers a topic's text from wherever it lives (memory, the open folder file or the topic's
 * working file) and moves texts out into working files. A reader hands out one text in chunks or
 * lines, readTopicText fetches it whole, and the sequence and the scanner serve many texts in a
 * row through a window or the mapped file. A text in the folder file is delivered only when the
 * length word in front of it matches the topic's byte range; otherwise a message is shown and the
 * call fails.
 */
#include "folder/topic_text_store.h"

#include "core/binary_io.h"
#include "core/messages.h"
#include "folder/folder_document.h"
#include "folder/folder_registries.h"
#include "platform/posix_io.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

// True when the 16-bit word stored right before the text equals the text's length.
bool lengthWordMatches(int fd, std::int64_t start, std::int64_t end) {
    // Both ends are included: a text at bytes 102 to 111 has length 10 and its word at 100, and an
    // empty text, with end = start - 1, gives 0.
    std::int64_t length = end - start + 1;
    if (fd < 0 || start < 2 || length < 0 || length > 0xFFFF)
        return false;
    char word[2];
    if (readFullyAt(fd, word, 2, start - 2) != 2)
        return false;
    return getWord(reinterpret_cast<const std::uint8_t*>(word)) == length;
}

void reportUnexpectedReadError(int fd, const std::string& folderName) {
    errorBox(loadText(417), unsigned(fd), folderName.c_str(), loadText(418), loadText(419));
}

} // namespace

TTopicTextReader::~TTopicTextReader() = default;

// The reader borrows the held text and the folder file's descriptor, so both must outlive it; a
// working file it opens itself. Null means that a message was shown.
std::unique_ptr<TTopicTextReader> TTopicTextReader::open(const TFileSpec& info,
                                                         const LockedFile& folderFile,
                                                         const std::string& folderName) {
    std::unique_ptr<TTopicTextReader> reader(new (std::nothrow) TTopicTextReader);
    if (!reader) {
        errorBox("%s", loadText(5));
        return nullptr;
    }
    // Asked first, because a held text also makes textInFolderFile false and would otherwise be
    // looked for in a working file.
    if (const std::string* held = info.heldText()) {
        reader->held_ = held;
        reader->end_ = std::int64_t(held->size()) - 1;
    } else if (info.textInFolderFile()) {
        reader->fd_ = folderFile.fd();
        reader->start_ = info.textStart;
        reader->end_ = info.textEnd;
        // Another program may have changed the file, or the offsets are wrong: never
        // deliver bytes that are not this topic's text.
        if (!lengthWordMatches(reader->fd_, reader->start_, reader->end_)) {
            reportUnexpectedReadError(reader->fd_, folderName);
            return nullptr;
        }
    } else {
        const std::string& name = info.textStoreName();
        std::int64_t size = -1;
        if (reader->ownFile_.open(name, FileAccess::readOnly) == FileOpenResult::ok)
            size = reader->ownFile_.size();
        if (size < 0) {
            errorBox(loadText(26), loadText(81), name.c_str());
            return nullptr;
        }
        reader->fd_ = reader->ownFile_.fd();
        reader->start_ = 0;
        reader->end_ = size - 1;
    }
    std::int64_t length = reader->size();
    reader->bufferSize_ =
        std::size_t(std::max<std::int64_t>(20, std::min<std::int64_t>(length, textChunkLimit)));
    // Five spare bytes: room for a terminating zero and an added line break.
    reader->buffer_.reset(new (std::nothrow) char[reader->bufferSize_ + 5]);
    if (!reader->buffer_) {
        errorBox("%s", loadText(5));
        return nullptr;
    }
    // An empty text is finished from the start: fill then returns false without a read and without
    // setting failed_.
    reader->finished_ = length <= 0;
    return reader;
}

// Loads the next stretch of text into the buffer, replacing what was there. The size is known
// beforehand, so fewer bytes than asked for mean a failure, not the end.
bool TTopicTextReader::fill() {
    if (finished_)
        return false;
    std::size_t n = std::size_t(std::min<std::int64_t>(size() - position_, bufferSize_));
    std::int64_t got = std::int64_t(n);
    if (held_)
        held_->copy(buffer_.get(), n, std::size_t(position_));
    else
        got = readFullyAt(fd_, buffer_.get(), n, start_ + position_);
    if (got != std::int64_t(n)) {
        finished_ = true;
        failed_ = true;
        lineFill_ = lineTake_ = 0;
        return false;
    }
    buffer_[n] = 0;
    lineFill_ = n;
    lineTake_ = 0;
    position_ += std::int64_t(n);
    finished_ = position_ >= size();
    return true;
}

// A null result means the end or a failure, which failed() tells apart. The bytes last only until
// the next fill, and what readLine had not yet taken from the buffer is skipped.
const char* TTopicTextReader::readChunk(std::size_t* count) {
    *count = 0;
    if (!fill())
        return nullptr;
    *count = lineFill_;
    lineTake_ = lineFill_;
    return buffer_.get();
}

// Takes bytes up to and including a line feed, refilling the buffer as needed. With size 4,
// "abcde\n" comes as "abc" and then "de\n", since one byte is kept for the zero. A result of 0
// means the end, a failure or a size below 2.
std::size_t TTopicTextReader::readLine(char* buffer, std::size_t size, bool convertCrLf) {
    auto available = [this] { return lineTake_ < lineFill_ || fill(); };
    std::size_t out = 0;
    while (out + 1 < size && available()) {
        char c = buffer_[lineTake_++];
        // c is already out of the buffer, so available may refill it here: a CR that ends one
        // buffer still joins the LF that begins the next. A CR without an LF stays.
        if (convertCrLf && c == '\r' && available() && buffer_[lineTake_] == '\n') {
            ++lineTake_;
            c = '\n';
        }
        buffer[out++] = c;
        if (c == '\n')
            break;
    }
    if (size > 0)
        buffer[out] = 0;
    return out;
}

// Callers must go by the result: when a working file fails midway, text still holds the chunks
// read before.
bool readTopicText(const TFileSpec& info, const LockedFile& folderFile,
                   const std::string& folderName, std::string& text) {
    text.clear();
    if (const std::string* held = info.heldText()) {
        text = *held;
        return true;
    }
    if (!info.textInFolderFile()) {
        auto reader = TTopicTextReader::open(info, folderFile, folderName);
        if (!reader)
            return false;
        std::size_t n = 0;
        while (const char* chunk = reader->readChunk(&n))
            text.append(chunk, n);
        if (reader->failed()) {
            errorBox(loadText(26), loadText(81), info.textStoreName().c_str());
            return false;
        }
        return true;
    }
    // The length word and the text in one read (saving reads every text this way), with
    // the same check as a reader makes.
    int fd = folderFile.fd();
    std::int64_t start = info.textStart, length = std::int64_t(info.textEnd) - start + 1;
    bool ok = fd >= 0 && start >= 2 && length >= 0 && length <= 0xFFFF;
    if (ok) {
        text.resize(std::size_t(length) + 2);
        ok = readFullyAt(fd, text.data(), text.size(), start - 2) == std::int64_t(text.size()) &&
             getWord(reinterpret_cast<const std::uint8_t*>(text.data())) == length;
    }
    if (!ok) {
        text.clear();
        reportUnexpectedReadError(fd, folderName);
        return false;
    }
    text.erase(0, 2);
    return true;
}

bool TFolderTextSequence::read(const TFileSpec& info, std::string& text) {
    std::string_view seen;
    if (!view(info, seen)) {
        text.clear();
        return false;
    }
    text.assign(seen);
    return true;
}

// The view points into the held text or a buffer of this object, so it lasts only until the next
// call or until the held text is dropped. On failure text is empty and a message has been shown.
bool TFolderTextSequence::view(const TFileSpec& info, std::string_view& text) {
    text = {};
    if (const std::string* held = info.heldText()) {
        text = *held;
        return true;
    }
    std::int64_t start = info.textStart, length = std::int64_t(info.textEnd) - start + 1;
    int fd = folderFile_.fd();
    auto readWhole = [&] {
        if (!readTopicText(info, folderFile_, folderName_, ownText_))
            return false;
        text = ownText_;
        return true;
    };
    // Working files, offsets that cannot be right and texts too long for the window take the whole
    // read, which also reports bad offsets.
    if (!info.textInFolderFile() || fd < 0 || start < 2 || length < 0 || length > 0xFFFF ||
        std::size_t(length) + 2 > windowSize)
        return readWhole();
    std::int64_t from = start - 2, to = start + length; // the length word and the text
    if (map_.isMapped()) {
        // One text at a time: a small copy that the caller then reads from the cache.
        if (!copy_) {
            copy_.reset(new (std::nothrow) char[0xFFFF + 2]);
            if (!copy_)
                return readWhole();
        }
        if (!map_.copyOut(std::size_t(from), copy_.get(), std::size_t(to - from)) ||
            getWord(reinterpret_cast<const std::uint8_t*>(copy_.get())) != length) {
            reportUnexpectedReadError(fd, folderName_);
            return false;
        }
        text = std::string_view(copy_.get() + 2, std::size_t(length));
        return true;
    }
    // Loads from this text on, so that texts following it in the file can come out of the same
    // window without another read; asking in file order keeps the reads few.
    if (from < windowStart_ || to > windowStart_ + std::int64_t(windowLength_)) {
        if (!window_) {
            window_.reset(new (std::nothrow) char[windowSize]);
            if (!window_)
                return readWhole();
        }
        std::int64_t got = readFullyAt(fd, window_.get(), windowSize, from);
        windowStart_ = from;
        windowLength_ = got < 0 ? 0 : std::size_t(got);
    }
    const char* at = window_.get() + (from - windowStart_);
    // Still beyond the window after a load means that the file ends early or the read failed. This
    // is tested first, so that the word is taken only from bytes that were read.
    if (to > windowStart_ + std::int64_t(windowLength_) ||
        getWord(reinterpret_cast<const std::uint8_t*>(at)) != length) {
        reportUnexpectedReadError(fd, folderName_);
        return false;
    }
    text = std::string_view(at + 2, std::size_t(length));
    return true;
}

TFolderTextScanner::TFolderTextScanner(const LockedFile& folderFile, const std::string& folderName)
    : folderFile_(folderFile), folderName_(folderName), map_(folderFile.mapping()),
      sequence_(folderFile, folderName) {}

// A negative result means that a message has been shown. A text in the mapped folder file is
// tested through the mapping, with only its length word copied here; other texts go through the
// sequence.
int TFolderTextScanner::scan(const TFileSpec& info, MappedFile::ScanFunction test, void* context) {
    std::int64_t start = info.textStart, length = std::int64_t(info.textEnd) - start + 1;
    if (map_.isMapped() && info.textInFolderFile() && start >= 2 && length >= 0 &&
        length <= 0xFFFF) {
        std::uint8_t word[2];
        int answer = -1;
        if (map_.copyOut(std::size_t(start - 2), word, 2) && getWord(word) == length)
            answer = map_.scan(std::size_t(start), std::size_t(length), test, context);
        if (answer < 0)
            reportUnexpectedReadError(folderFile_.fd(), folderName_);
        return answer;
    }
    std::string_view text;
    if (!sequence_.view(info, text))
        return -1;
    return test(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), context) ? 1 : 0;
}

namespace {

// Copies the reader's text (or, without a reader, text) into a new working file of the
// folder: its name, or empty after message 3, 28 or 417. Nothing is left behind on
// failure.
std::string writeWorkingFile(TFolderDocument& folder, TTopicTextReader* reader,
                             std::string_view text) {
    LockedFile out;
    std::string name = folder.workingDirectory().createWorkingFile(out);
    if (name.empty())
        return {};
    bool written = true;
    if (reader) {
        std::size_t n = 0;
        while (written) {
            const char* chunk = reader->readChunk(&n);
            if (!chunk)
                break;
            written = out.write(chunk, n);
        }
    } else {
        written = out.write(text.data(), text.size());
    }
    // Closed even after a failed write, and before the unlink. A failing close counts too, as a
    // write error may first show there.
    bool closed = out.close();
    if (!written || !closed) {
        errorBox(loadText(28), loadText(81), name.c_str());
    } else if (reader && reader->failed()) {
        reportUnexpectedReadError(folder.folderFile().fd(), folder.fileName());
        // From here a failed read is treated like a failed write, so the partial file is removed.
        written = false;
    }
    if (!written || !closed) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

} // namespace

// Copies out only a text that is in the folder file. When the topic's editor is open, the hook is
// asked to hand in its text instead; a topic with a working file or a held text is left as it is.
bool makeWorkingFile(TFolderDocument& folder, std::string_view topicName, bool closeEditor) {
    TFileSpec* info = folder.topics().infoOf(topicName);
    if (!info)
        return false;
    if (!info->textStoreName().empty()) {
        if (void* editor = openTopicEditors().find(info->textStoreName())) {
            auto& handIn = folder.hooks().handInEditorText;
            return handIn ? handIn(editor, closeEditor) : true;
        }
    }
    if (!info->textInFolderFile())
        return true;
    auto reader = TTopicTextReader::open(*info, folder.folderFile(), folder.fileName());
    if (!reader)
        return false;
    std::string name = writeWorkingFile(folder, reader.get(), {});
    if (name.empty())
        return false;
    info->setTextStoreName(name);
    folder.updateRecoveryRecord();
    return true;
}

std::string writeNewWorkingFile(TFolderDocument& folder, std::string_view text) {
    return writeWorkingFile(folder, nullptr, text);
}

// betweenTopics runs after each unlink and must not add or remove topics, since the loop goes by
// list index.
void removeWorkingFiles(TFolderDocument& folder, const std::function<void()>& betweenTopics) {
    TTopicDictionary& topics = folder.topics();
    for (int i = 0; i < topics.listCount(); ++i) {
        const std::string* store = topics.textStoreNameAt(i);
        if (store && !store->empty() && (*store)[0] != '~') {
            ::unlink(store->c_str());
            if (betweenTopics)
                betweenTopics();
        }
    }
    // This comes last, because the names of the files to delete are read from the dictionary.
    topics.clear();
}

} // namespace tarn
