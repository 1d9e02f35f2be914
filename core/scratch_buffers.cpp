/*
 * Keeps two zero-filled global buffers, made together by one call or singly on first use. All
 * callers share the same memory, so a later use overwrites an earlier text.
 */
#include "core/scratch_buffers.h"

#include <new>

namespace tarn {
namespace {
char* smallBuffer = nullptr;
char* largeBuffer = nullptr;
} // namespace

bool allocateScratchBuffers() {
    if (!largeBuffer)
        largeBuffer = new (std::nothrow) char[workBufferSize]();
    if (!smallBuffer)
        smallBuffer = new (std::nothrow) char[smallWorkBufferSize]();
    if (largeBuffer && smallBuffer)
        return true;
    // One allocation may have succeeded; releasing it leaves both pointers null.
    freeScratchBuffers();
    return false;
}

void freeScratchBuffers() {
    delete[] smallBuffer;
    delete[] largeBuffer;
    smallBuffer = largeBuffer = nullptr;
}

char* smallWorkBuffer() {
    if (!smallBuffer)
        smallBuffer = new char[smallWorkBufferSize]();
    return smallBuffer;
}

char* workBuffer() {
    if (!largeBuffer)
        largeBuffer = new char[workBufferSize]();
    return largeBuffer;
}

} // namespace tarn
