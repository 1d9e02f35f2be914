#include "platform/mapped_file.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <utility>

namespace tarn {
namespace {

// The copy in progress on this thread: where to jump back to and which bytes it reads.
struct CopyGuard {
    sigjmp_buf* resume;
    const std::uint8_t* begin;
    const std::uint8_t* end;
};

// Set only while guardedRun runs; read by the signal handler on the same thread.
thread_local CopyGuard* volatile activeGuard = nullptr;

std::mutex handlerMutex;
std::atomic<bool> handlerInstalled{false};
struct sigaction previousAction {};

void onSigbus(int signal, siginfo_t* info, void*) {
    CopyGuard* guard = activeGuard;
    const auto* address = static_cast<const std::uint8_t*>(info->si_addr);
    if (guard && address >= guard->begin && address < guard->end) {
        activeGuard = nullptr;
        siglongjmp(*guard->resume, 1);
    }
    // Not a fault of a guarded copy: the handler from before takes it as if this one had
    // never been there. A fault repeats when the instruction runs again; anything else
    // is raised once more.
    ::sigaction(SIGBUS, &previousAction, nullptr);
    handlerInstalled.store(false);
    if (info->si_code <= 0)
        ::raise(signal);
}

// Installs the handler unless it is in place. SA_NODEFER keeps SIGBUS unblocked while
// it runs, so that jumping out of it leaves the signal mask as it was.
void installSigbusHandler() {
    if (handlerInstalled.load())
        return;
    std::lock_guard<std::mutex> lock(handlerMutex);
    if (handlerInstalled.load())
        return;
    struct sigaction action {};
    action.sa_sigaction = onSigbus;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &previousAction) == 0)
        handlerInstalled.store(true);
}

// Runs fn over the bytes, returning -1 instead of dying when they lie in a page the
// file no longer backs. Nothing with a destructor may live in this frame or in what fn
// calls: the jump back skips them.
[[gnu::noinline]] int guardedRun(const std::uint8_t* from, std::size_t n,
                                 MappedFile::ScanFunction fn, void* context) {
    sigjmp_buf resume;
    CopyGuard guard{&resume, from, from + n};
    if (sigsetjmp(resume, 0) != 0)
        return -1; // the handler has cleared activeGuard
    activeGuard = &guard;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const bool answer = fn(from, n, context);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    activeGuard = nullptr;
    return answer ? 1 : 0;
}

} // namespace

MappedFile::~MappedFile() {
    unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool MappedFile::map(int fd, std::size_t length) {
    unmap();
    if (length == 0)
        return false;
    installSigbusHandler();
    if (!handlerInstalled.load())
        return false; // unguarded, a shortened file would kill the process
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return false;
    data_ = static_cast<const std::uint8_t*>(p);
    size_ = length;
    return true;
}

void MappedFile::unmap() {
    if (data_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

bool MappedFile::copyOut(std::size_t at, void* out, std::size_t n) const {
    auto copy = [](const std::uint8_t* bytes, std::size_t count, void* to) {
        std::memcpy(to, bytes, count);
        return true;
    };
    if (!data_ || at > size_ || n > size_ - at)
        return false;
    return n == 0 || guardedRun(data_ + at, n, copy, out) == 1;
}

int MappedFile::scan(std::size_t at, std::size_t n, ScanFunction fn, void* context) const {
    if (!data_ || at > size_ || n > size_ - at)
        return -1;
    return guardedRun(data_ + at, n, fn, context);
}

} // namespace tarn
