/*
 * Hands out a text file piece by piece from one block held in memory. Both line readers take bytes
 * from that block, and fill loads the next one when it is used up; seek moves within the block or
 * loads another. After open textEnd_ can only shrink, at a Ctrl+Z or a failed read, and no read
 * goes beyond it.
 */
#include "folderwin/logic/text_file_reader.h"

#include "core/ansi_text.h"
#include "platform/posix_io.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr char ctrlZ = 26;

} // namespace

// The extra byte holds the zero that fill puts after the text.
TTextFileReader::TTextFileReader() : buffer_(new char[blockSize + 1]) {}

TTextFileReader::~TTextFileReader() {
    close();
}

bool TTextFileReader::open(const std::string& name) {
    close();
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        close();
        return false;
    }
    size_ = st.st_size;
    textEnd_ = size_;
    bufferStart_ = 0;
    length_ = current_ = 0;
    looksLikeText_ = true;
    failed_ = false;
    fill(0);
    return true;
}

void TTextFileReader::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool TTextFileReader::fill(std::int64_t position) {
    // The start moves even when nothing can be read, so position() stays at the end of the text
    // after the last line.
    bufferStart_ = position;
    length_ = current_ = 0;
    if (fd_ < 0 || position >= textEnd_)
        return false;
    const auto wanted = std::size_t(std::min<std::int64_t>(blockSize, textEnd_ - position));
    const std::int64_t got = readFullyAt(fd_, buffer_.get(), wanted, position);
    if (got < 0 || std::size_t(got) != wanted) {
        failed_ = true;
        // Bytes that came before the error are still delivered, and the text now ends behind them.
        textEnd_ = position + std::max<std::int64_t>(got, 0);
        length_ = std::size_t(std::max<std::int64_t>(got, 0));
    } else {
        length_ = wanted;
    }
    if (position == 0) {
        if (const void* z = std::memchr(buffer_.get(), ctrlZ, length_)) {
            const std::size_t at = std::size_t(static_cast<const char*>(z) - buffer_.get());
            // In a file of 100 bytes a Ctrl+Z at offset 97 marks it as not text, one at 98 does
            // not; the text ends there in both cases.
            if (std::int64_t(at) < size_ - 2)
                looksLikeText_ = false;
            length_ = at;
            textEnd_ = std::int64_t(at);
        } else if (std::memchr(buffer_.get(), 0, length_)) {
            looksLikeText_ = false;
        }
    }
    // The file's very last byte, a Ctrl+Z, is no text.
    if (length_ > 0 && bufferStart_ + std::int64_t(length_) == size_ &&
        buffer_[length_ - 1] == ctrlZ) {
        --length_;
        textEnd_ = size_ - 1;
    }
    buffer_[length_] = 0;
    return length_ > 0;
}

std::size_t TTextFileReader::readLine(char* buffer, std::size_t size) {
    if (size < 2)
        return 0;
    const std::int64_t start = position();
    std::size_t n = 0;
    while (n < size - 1) {
        if (current_ >= length_ && !fill(bufferStart_ + std::int64_t(length_)))
            break;
        const std::size_t room = std::min(size - 1 - n, length_ - current_);
        const char* from = buffer_.get() + current_;
        const void* lf = std::memchr(from, '\n', room);
        const std::size_t take = lf ? std::size_t(static_cast<const char*>(lf) - from) + 1 : room;
        std::memcpy(buffer + n, from, take);
        n += take;
        current_ += take;
        if (lf)
            break;
    }
    // With size 11 and a two-byte character starting at offset 9 of the piece, nine bytes are
    // returned and the seek leaves the tenth for the next call.
    if (utf8_ && n > 0 && buffer[n - 1] != '\n') {
        const std::size_t tail = incompleteUtf8Tail({buffer, n});
        // A piece that is nothing but a cut character is kept, as returning 0 would mean the end
        // of the text.
        if (tail > 0 && tail < n) {
            n -= tail;
            seek(start + std::int64_t(n));
        }
    }
    buffer[n] = 0;
    return n;
}

std::string_view TTextFileReader::readLineView(char* buffer, std::size_t size) {
    if (size >= 2 && current_ < length_) {
        const char* from = buffer_.get() + current_;
        // The search has the same limit as in readLine, so both cut a long line at the same place.
        const std::size_t room = std::min(size - 1, length_ - current_);
        if (const void* lf = std::memchr(from, '\n', room)) {
            const std::size_t take = std::size_t(static_cast<const char*>(lf) - from) + 1;
            current_ += take;
            return {from, take};
        }
    }
    return {buffer, readLine(buffer, size)};
}

bool TTextFileReader::seek(std::int64_t position) {
    if (position < 0 || position > textEnd_)
        return false;
    // The end of the block counts as inside it; the next read finds the block used up and fills on
    // from there.
    if (position >= bufferStart_ && position <= bufferStart_ + std::int64_t(length_)) {
        current_ = std::size_t(position - bufferStart_);
        return true;
    }
    fill(position);
    return true;
}

} // namespace tarn
