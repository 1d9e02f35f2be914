/*
 * Holds an open regular file together with its lock, its last error and a mapping made on demand,
 * as one movable object. Opening goes in a fixed order: close the old file, open, lock, empty if
 * asked, and only then record the descriptor, so a failed open leaves the object closed. Writing
 * or truncating drops the mapping, and the next request for it makes a new one.
 */
#include "platform/locked_file.h"

#include "platform/posix_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarn {
namespace {

FileOpenResult resultOfOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileOpenResult::notFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileOpenResult::accessDenied;
    case EEXIST:
        return FileOpenResult::alreadyExists;
    case ETXTBSY:
        return FileOpenResult::sharingViolation;
    case EISDIR:
    case ENXIO:
        return FileOpenResult::notRegularFile;
    default:
        return FileOpenResult::failed;
    }
}

} // namespace

LockedFile::~LockedFile() {
    close();
}

// The source is left with -1, so its destructor does not close the descriptor and with it give up
// the lock now held here.
LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), path_(std::move(other.path_)),
      mapping_(std::move(other.mapping_)) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    // Without this test, assigning an object to itself would close the file it is meant to keep.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        path_ = std::move(other.path_);
        mapping_ = std::move(other.mapping_);
    }
    return *this;
}

FileOpenResult LockedFile::open(const std::string& path, FileAccess access, FileCreation creation,
                                unsigned mode) {
    close();
    int flags = access == FileAccess::readWrite ? O_RDWR : O_RDONLY;
    switch (creation) {
    case FileCreation::openExisting:
        break;
    case FileCreation::openOrCreate:
    case FileCreation::truncate:
        flags |= O_CREAT;
        break;
    case FileCreation::createNew:
        flags |= O_CREAT | O_EXCL;
        break;
    }
    int fd = openRegularFile(path, flags, mode);
    if (fd < 0) {
        error_ = errno;
        return resultOfOpenError(error_);
    }
    if (access == FileAccess::readSnapshot) {
        fd_ = fd;
        path_ = path;
        error_ = 0;
        return FileOpenResult::ok;
    }
    // Zeroed as a whole because open-file-description locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = access == FileAccess::readWrite ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file, however far it grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Saved before the close, which may itself change errno.
        error_ = errno;
        ::close(fd);
        return error_ == EAGAIN || error_ == EACCES ? FileOpenResult::sharingViolation
                                                    : FileOpenResult::failed;
    }
    // Emptied only once the lock is ours, so a file held elsewhere is never cut.
    if (creation == FileCreation::truncate && ::ftruncate(fd, 0) != 0) {
        error_ = errno;
        ::close(fd);
        return resultOfOpenError(error_);
    }
    fd_ = fd;
    path_ = path;
    error_ = 0;
    return FileOpenResult::ok;
}

std::int64_t LockedFile::read(void* buffer, std::size_t n) {
    const std::int64_t got = readFully(fd_, buffer, n);
    if (got < 0)
        error_ = errno;
    return got;
}

bool LockedFile::write(const void* buffer, std::size_t n) {
    // mapping() notices only a change of size, so a write that keeps the size would not lead to a
    // new mapping by itself.
    mapping_.unmap();
    if (writeFully(fd_, buffer, n))
        return true;
    error_ = errno;
    return false;
}

std::int64_t LockedFile::seek(std::int64_t offset, int whence) {
    off_t at = ::lseek(fd_, off_t(offset), whence);
    if (at < 0)
        error_ = errno;
    return std::int64_t(at);
}

std::int64_t LockedFile::position() {
    return seek(0, SEEK_CUR);
}

std::int64_t LockedFile::size() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error_ = errno;
        return -1;
    }
    return std::int64_t(st.st_size);
}

bool LockedFile::truncate(std::int64_t length) {
    // The file position does not move with the length: after cutting 100 bytes to 10, a position
    // of 100 stays 100, so seek before writing on.
    mapping_.unmap();
    if (::ftruncate(fd_, off_t(length)) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool LockedFile::sync() {
    if (::fsync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool LockedFile::close() {
    mapping_.unmap();
    // Closing twice, or after a move, ends here. Below, fd_ becomes -1 before the result is known,
    // since Linux frees the descriptor even when close reports an error, and a second close could
    // hit a reused number.
    if (fd_ < 0)
        return true;
    // Closing the last descriptor of the open file description releases its lock.
    int rc = ::close(std::exchange(fd_, -1));
    path_.clear();
    if (rc != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

const MappedFile& LockedFile::mapping() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size <= 0) {
        mapping_.unmap();
        return mapping_;
    }
    // A file mapped at 4096 bytes that has grown to 5000 is mapped again, so data pointers taken
    // from the earlier mapping must not be kept across calls.
    if (!mapping_.isMapped() || mapping_.size() != std::size_t(st.st_size))
        mapping_.map(fd_, std::size_t(st.st_size));
    return mapping_;
}

} // namespace tarn
