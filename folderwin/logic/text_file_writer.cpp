#include "folderwin/logic/text_file_writer.h"

#include "platform/posix_io.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr std::size_t bufferLimit = 64 * 1024;

bool isBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

int widthAfter(char c, int width, int tabSize) {
    if (c == '\t')
        return (width / tabSize + 1) * tabSize;
    return c == '\r' ? width : width + 1;
}

// Every LF follows a CR and every CR comes before an LF.
bool crLfLinesOnly(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        if (p == begin || p[-1] != '\r')
            return false;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))); ++p)
        if (p + 1 == end || p[1] != '\n')
            return false;
    return true;
}

} // namespace

int displayWidth(std::string_view text, int tabSize) {
    int width = 0;
    for (char c : text)
        width = widthAfter(c, width, tabSize > 0 ? tabSize : 8);
    return width;
}

TTextFileWriter::~TTextFileWriter() {
    close();
}

bool TTextFileWriter::open(const std::string& name, bool append) {
    close();
    failed_ = false;
    held_ = nullptr;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0);
    fd_ = ::open(name.c_str(), flags, 0600);
    if (fd_ < 0)
        return false;
    struct stat st {};
    sizeAtOpen_ = ::fstat(fd_, &st) == 0 ? st.st_size : 0;
    // Only a file with contents is emptied: the file system writes an emptied file out
    // when it is closed, which would cost a disk write for each new working file.
    if (!append && sizeAtOpen_ > 0) {
        if (::ftruncate(fd_, 0) != 0) {
            close();
            return false;
        }
        sizeAtOpen_ = 0;
    }
    name_ = name;
    buffer_.reserve(bufferLimit);
    return true;
}

void TTextFileWriter::open(LockedFile&& created) {
    close();
    failed_ = false;
    held_ = nullptr;
    created_ = std::move(created);
    fd_ = created_.isOpen() ? created_.fd() : -1;
    name_ = created_.path();
    sizeAtOpen_ = 0;
    buffer_.reserve(bufferLimit);
}

void TTextFileWriter::open(std::string& held) {
    close();
    failed_ = false;
    held_ = &held;
    heldOpen_ = true;
    name_.clear();
    sizeAtOpen_ = std::int64_t(held.size());
    buffer_.reserve(bufferLimit);
}

bool TTextFileWriter::flush() {
    // A text no larger than the buffer is appended in one piece, so a new held text
    // takes no more memory than its size.
    if (heldOpen_)
        held_->append(buffer_);
    else if (fd_ >= 0 && !buffer_.empty() && !writeFully(fd_, buffer_.data(), buffer_.size()))
        failed_ = true;
    buffer_.clear();
    return !failed_;
}

bool TTextFileWriter::close() {
    if (heldOpen_) {
        flush();
        heldOpen_ = false;
        return !failed_;
    }
    if (fd_ < 0)
        return !failed_;
    flush();
    if (created_.isOpen()) {
        if (!created_.close())
            failed_ = true;
    } else if (::close(fd_) != 0) {
        failed_ = true;
    }
    fd_ = -1;
    return !failed_;
}

bool TTextFileWriter::truncateToOpeningSize() {
    buffer_.clear();
    if (held_) {
        held_->resize(std::size_t(sizeAtOpen_));
        return true;
    }
    if (fd_ >= 0)
        return ::ftruncate(fd_, sizeAtOpen_) == 0;
    return !name_.empty() && ::truncate(name_.c_str(), sizeAtOpen_) == 0;
}

void TTextFileWriter::put(std::string_view bytes) {
    if (fd_ < 0 && !heldOpen_) {
        failed_ = true;
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= bufferLimit)
        flush();
}

void TTextFileWriter::writeText(std::string_view text) {
    // Without breaking, a text of CR LF lines is written as it is, in one piece.
    if (column <= 0) {
        if (crLfLinesOnly(text)) {
            put(text);
            if (!text.empty() && text.back() != '\n')
                putLineEnd();
            return;
        }
    }
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        writeLine(text.substr(0, end));
        text.remove_prefix(end);
    }
}

void TTextFileWriter::writeLine(std::string_view text) {
    if (text.empty())
        return;
    std::size_t b = text.size();
    if (text[b - 1] == '\n')
        --b;
    if (b > 0 && text[b - 1] == '\r')
        --b;
    const std::string_view line = text.substr(0, b);
    const int tab = tabSize >= 1 && tabSize <= 16 ? tabSize : 8;
    if (column <= 0 || displayWidth(line, tab) < column) {
        put(line);
        putLineEnd();
        return;
    }
    // Pieces of at most column display positions, broken at blanks where there are.
    std::size_t c = 0;
    while (c < b) {
        std::size_t i = c;
        int width = 0;
        while (i < b && width < column)
            width = widthAfter(line[i++], width, tab);
        std::size_t end = i; // the piece is line[c, end)
        std::size_t next = i;
        if (i < b && !isBlank(line[i])) {
            std::size_t blank = i;
            while (blank > c + 1 && !isBlank(line[blank - 1]))
                --blank;
            if (blank > c + 1) {
                end = blank - 1;
                next = blank - 1;
            }
        }
        // A CR inside the line is dropped.
        for (std::size_t k = c; k < end;) {
            std::size_t run = k;
            while (run < end && line[run] != '\r')
                ++run;
            put(line.substr(k, run - k));
            k = run < end ? run + 1 : run;
        }
        putLineEnd();
        c = next;
        while (c < b && (line[c] == ' ' || line[c] == '\t' || line[c] == '\r'))
            ++c;
    }
}

} // namespace tarn
