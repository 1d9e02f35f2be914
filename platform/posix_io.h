#pragma once

#include <cstddef>
#include <cstdint>

// Whole reads and writes on file descriptors: interrupted calls are retried and short
// transfers continued, so callers see all the bytes, the end of the file, or an error.
namespace tarn {

// Reads up to n bytes at offset; the count read (fewer only at the end of the file),
// or -1 on an error (errno tells which).
std::int64_t readFullyAt(int fd, void* buffer, std::size_t n, std::int64_t offset);

// The same at the file position, which moves on.
std::int64_t readFully(int fd, void* buffer, std::size_t n);

// Writes all n bytes at the file position; false on an error, or when the system
// takes nothing (a full device that reports no error).
bool writeFully(int fd, const void* buffer, std::size_t n);

} // namespace tarn
