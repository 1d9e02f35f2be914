/*
 * Wraps POSIX calls so that callers get a finished transfer, a regular file or a failure with
 * errno. Positioned and sequential reads share one retry loop, and the whole-file reader calls it
 * in fixed chunks on a descriptor from the checked open. Replacing a file runs through a fixed
 * order: write a temporary file, flush it, rename it over the target, then flush the directory.
 * Apart from one function that sets a process-wide signal disposition, nothing is kept between
 * calls.
 */
#include "platform/posix_io.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {

namespace {

// Calls readSome(into, count, done) until n bytes are in, the end comes or an error
// other than EINTR; the bytes read, -1 on the error.
template <class ReadSome>
std::int64_t readUntilFull(void* buffer, std::size_t n, ReadSome readSome) {
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = readSome(p + done, n - done, done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // Zero is the end of the file, not an error: asking for 100 bytes when 60 are left returns
        // 60, after one more call that gives 0.
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return std::int64_t(done);
}

} // namespace

std::int64_t readFullyAt(int fd, void* buffer, std::size_t n, std::int64_t offset) {
    return readUntilFull(buffer, n, [fd, offset](char* into, std::size_t count, std::size_t done) {
        return ::pread(fd, into, count, off_t(offset + std::int64_t(done)));
    });
}

std::int64_t readFully(int fd, void* buffer, std::size_t n) {
    return readUntilFull(buffer, n, [fd](char* into, std::size_t count, std::size_t) {
        return ::read(fd, into, count);
    });
}

bool writeFully(int fd, const void* buffer, std::size_t n) {
    const auto* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd, p + done, n - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // write sets no errno when it returns 0, so one is supplied here; otherwise the caller
            // would report whatever an earlier call left behind.
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += std::size_t(put);
    }
    return true;
}

int openRegularFile(const std::string& path, int flags, unsigned mode) {
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The check looks at the open descriptor and not at the name, so the file tested is the one
    // that is later used.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int error = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These errors mean that the call or its flag is not supported here; any other, EEXIST among
    // them, is final and goes to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // link(2) refuses an existing name as well.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK)
        return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string followLinks(const std::string& path) {
    std::string name = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        // Some file systems, /proc among them, report size 0 for a link, so the buffer then takes
        // PATH_MAX bytes.
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length <= 0)
            return name;
        target.resize(std::size_t(length));
        // A relative target counts from the link's own directory: /a/b/link holding ../c becomes
        // /a/b/../c. When name has no slash, the target is used as it stands.
        if (target[0] != '/') {
            std::size_t slash = name.rfind('/');
            if (slash != std::string::npos)
                target = name.substr(0, slash + 1) + target;
        }
        name = target;
    }
    return name;
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize,
                   bool& missing) {
    missing = false;
    bytes.clear();
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    std::uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        const std::int64_t got = readFully(fd, buffer, sizeof buffer);
        // Tested before the append, so bytes never grows beyond maxSize: with a limit of 20000, a
        // first chunk of 16384 fits, but a second of 3617 would make 20001 and fails. Chunks
        // appended earlier stay in bytes then.
        if (got < 0 || bytes.size() + std::size_t(got) > maxSize) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (std::size_t(got) < sizeof buffer)
            break;
    }
    ::close(fd);
    return ok;
}

bool replaceFileContents(const std::string& path, const void* data, std::size_t n) {
    std::string target = path;
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    std::string temporary = target + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0 && (n == 0 || writeFully(fd, data, n));
    // The data must reach the disk before the rename, or a crash could leave the name pointing at
    // incomplete content.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failure,
    // while its own error still counts.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : target.substr(0, slash);
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace tarn
