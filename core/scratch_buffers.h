#pragma once

#include <cstddef>

// The two shared scratch buffers: smallWorkBuffer (4,096 bytes) formats message
// bodies and holds text settings; workBuffer (65,535 bytes) holds large transient texts.
namespace tarn {

inline constexpr std::size_t smallWorkBufferSize = 4096;
inline constexpr std::size_t workBufferSize = 65535;

// Allocates both buffers; false when memory cannot be had (nothing stays allocated).
bool allocateScratchBuffers();
void freeScratchBuffers();

// The buffers; allocated on first use when allocateScratchBuffers() was not called
// (the command-line tool and tests), so they are never null.
char* smallWorkBuffer();
char* workBuffer();

} // namespace tarn
