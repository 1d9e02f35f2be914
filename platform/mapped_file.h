#pragma once

#include <cstddef>
#include <cstdint>

// A file mapped read-only and shared, so that a scan touches only the pages it reads.
// Another process that ignores our advisory lock may shorten the file while it is
// mapped; touching a page past the new end raises SIGBUS. copyOut and scan catch that
// fault (a handler installed once per process) and report failure instead.
namespace tarn {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    // Maps the first length bytes of fd (which must be open for reading). False, with
    // nothing mapped, when length is 0 or the file cannot be mapped (special files).
    bool map(int fd, std::size_t length);
    void unmap();

    bool isMapped() const { return data_ != nullptr; }
    std::size_t size() const { return size_; }

    // Copies n bytes from offset at into out. False when the range is not inside the
    // mapping or the file no longer holds those bytes (out is then partly written).
    bool copyOut(std::size_t at, void* out, std::size_t n) const;

    // Looks at n bytes from offset at in place: fn's answer as 1 or 0, -1 when the range
    // is not inside the mapping or the file no longer holds those bytes. A fault jumps
    // out of fn, so nothing fn calls may own what needs destroying (plain searches).
    using ScanFunction = bool (*)(const std::uint8_t* bytes, std::size_t n, void* context);
    int scan(std::size_t at, std::size_t n, ScanFunction fn, void* context) const;

    // Hints that the bytes at offset at are read soon. Never faults.
    void prefetch(std::size_t at) const {
        // A record's length word, name and fields take two or three cache lines.
        for (std::size_t line = 0; line < 3 && at + 64 * line < size_; ++line)
            __builtin_prefetch(data_ + at + 64 * line);
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tarn
