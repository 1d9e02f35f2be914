#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// File system calls made with the care the program's files need: whole reads and writes
// (interrupted calls are retried and short transfers continued, so callers see all the
// bytes, the end of the file, or an error), opens that never block on something that is
// not a regular file, a rename that never replaces, and links followed to their file.
namespace tarn {

// Reads up to n bytes at offset; the count read (fewer only at the end of the file),
// or -1 on an error (errno tells which).
std::int64_t readFullyAt(int fd, void* buffer, std::size_t n, std::int64_t offset);

// The same at the file position, which moves on.
std::int64_t readFully(int fd, void* buffer, std::size_t n);

// Writes all n bytes at the file position; false on an error, or when the system
// takes nothing (a full device that reports no error).
bool writeFully(int fd, const void* buffer, std::size_t n);

// open(2) for a file the program reads or writes as a whole: opened without blocking
// (a FIFO without a writer or a device would wait forever), without becoming the
// controlling terminal, and refused unless it is a regular file. The descriptor
// (blocking again, close-on-exec), or -1 with errno set: EISDIR for a directory,
// ENXIO for anything else that is not a regular file, or open's own error.
int openRegularFile(const std::string& path, int flags, unsigned mode = 0);

// Gives the file from the name to, which must not exist: renameat2 with
// RENAME_NOREPLACE, or where the file system lacks it, a hard link and the removal of
// from. False with errno EEXIST when to exists (nothing changes then), or another
// error. Only a file system with neither falls back to a plain rename after checking
// that to is missing.
bool renameNoReplace(const std::string& from, const std::string& to);

// The name that path stands for once symbolic links in its last component are followed
// (relative targets taken from the link's directory); path itself when it is no link.
// The result need not exist (a dangling link gives its target). Gives up after 40
// links and returns the last name reached.
std::string followLinks(const std::string& path);

// Reads the whole regular file at path into bytes; false when it cannot be opened or
// read or holds more than maxSize bytes. missing tells whether it does not exist.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize,
                   bool& missing);

// Replaces the whole content of the file at path so that a crash at any moment leaves
// either the old file or the new one under the name: the bytes go to a new temporary
// file beside it (mode: the old file's, else 0600), are flushed to the disk, and the
// temporary file is renamed over the name, whose directory is flushed too. A symbolic
// link at path stays and its target is replaced. False (the old file untouched) on any
// failure.
bool replaceFileContents(const std::string& path, const void* data, std::size_t n);

// Makes a write past the process's file size limit fail with EFBIG (reported like a full
// disk) instead of ending the process by SIGXFSZ.
void ignoreFileSizeSignal();

} // namespace tarn
