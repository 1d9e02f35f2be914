#pragma once

#include "platform/mapped_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A file held with exclusive sharing: open(2) plus a non-blocking open-file-description
// lock on the whole file, so that no other process (and no other open of the same file
// in this process) can hold it at the same time. Closed when the object goes away.
namespace tarn {

enum class FileOpenResult {
    ok,
    sharingViolation, // another open file description holds the lock
    notFound,         // the file or a directory on its path is missing
    accessDenied,     // no permission, or a read-only file system
    alreadyExists,    // createNew and the name is taken
    notRegularFile,   // a directory, FIFO, device or socket (never waited on)
    failed,           // any other system error
};

// readOnly takes a shared lock, readWrite an exclusive one. readSnapshot reads without a
// lock: for the last saved state of a file another process holds, which is safe because
// files are only ever replaced whole by a rename, so what is open stays complete.
enum class FileAccess { readOnly, readWrite, readSnapshot };

enum class FileCreation {
    openExisting, // fail with notFound when missing
    openOrCreate, // create when missing, keep the contents otherwise
    createNew,    // create atomically; fail with alreadyExists when the name is taken
    truncate,     // create when missing, empty it otherwise (after the lock is held)
};

class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Opens and locks the file (a read-only open takes a shared lock, which still keeps
    // every writer's exclusive lock out); only a regular file is opened, and the open
    // never blocks. Closes a file this object held before.
    FileOpenResult open(const std::string& path, FileAccess access = FileAccess::readWrite,
                        FileCreation creation = FileCreation::openExisting, unsigned mode = 0644);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // errno of the last failed operation.
    int lastError() const { return error_; }

    // Reads up to n bytes (fewer only at the end of the file); -1 on error.
    std::int64_t read(void* buffer, std::size_t n);
    // Writes all n bytes; false on error (short writes are retried).
    bool write(const void* buffer, std::size_t n);
    // lseek; the new position, or -1 on error.
    std::int64_t seek(std::int64_t offset, int whence = SEEK_SET);
    std::int64_t position();
    // The file's size, or -1 on error.
    std::int64_t size();
    bool truncate(std::int64_t length);
    bool sync();
    // Releases the lock and closes; false when close(2) reported an error.
    bool close();

    // A read-only mapping of the whole file as it is now, made on first use and kept
    // while the file stays open and unchanged in size, so that every reader of the
    // open file shares one mapping (and its page tables). Not mapped when the file is
    // empty or cannot be mapped. Writing or truncating through this object drops it.
    const MappedFile& mapping() const;

private:
    int fd_ = -1;
    int error_ = 0;
    std::string path_;
    mutable MappedFile mapping_;
};

} // namespace tarn
