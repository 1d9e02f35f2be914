#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Reads a text file line by line through a block buffer of 20,000 bytes. In the first
// block a Ctrl+Z (byte 26) ends the text; standing before the file's last two bytes it
// marks the file as not looking like text, as a zero byte in a first block without
// Ctrl+Z does. A Ctrl+Z as the file's very last byte is dropped. Lines run across block
// borders.
namespace tarn {

class TTextFileReader {
public:
    static constexpr std::size_t blockSize = 20000;

    TTextFileReader();
    ~TTextFileReader();
    TTextFileReader(const TTextFileReader&) = delete;
    TTextFileReader& operator=(const TTextFileReader&) = delete;

    // Opens the file for reading and remembers its size; false on failure.
    bool open(const std::string& name);
    void close();

    // The next line including its line break into buffer (zero-terminated), at most
    // size - 1 bytes: a longer line comes in several calls. 0 at the end of the text.
    // With utf8 set a piece never ends inside a UTF-8 character.
    std::size_t readLine(char* buffer, std::size_t size);
    // The same piece as readLine gives, seen where it lies in the block already read
    // when it ends there with its line break (nothing is copied), else read into buffer.
    // The view is good until the next read or seek.
    std::string_view readLineView(char* buffer, std::size_t size);
    // The file position of the next line, and a return to such a position.
    std::int64_t position() const { return bufferStart_ + std::int64_t(current_); }
    bool seek(std::int64_t position);

    std::int64_t size() const { return size_; }
    bool looksLikeText() const { return looksLikeText_; }
    // A read failed: what was delivered is not the whole file.
    bool failed() const { return failed_; }
    void setUtf8(bool on) { utf8_ = on; }

private:
    // Reads the block that begins at position; false at the end or on an error.
    bool fill(std::int64_t position);

    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t textEnd_ = 0; // where the text ends (a Ctrl+Z may end it early)
    std::unique_ptr<char[]> buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t length_ = 0;  // bytes in the buffer
    std::size_t current_ = 0; // next unread byte of the buffer
    bool looksLikeText_ = true;
    bool failed_ = false;
    bool utf8_ = false;
};

} // namespace tarn
