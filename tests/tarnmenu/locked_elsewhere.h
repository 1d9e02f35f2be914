#pragma once

#include "platform/locked_file.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn::test {

// A file that another process holds with its exclusive lock, as a folder window of
// another instance would, until release() or the end of the object.
class LockedElsewhere {
public:
    explicit LockedElsewhere(const std::string& path) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(hold) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            LockedFile file;
            const char locked = file.open(path) == FileOpenResult::ok ? 'y' : 'n';
            (void)!::write(ready[1], &locked, 1);
            char none;
            (void)!::read(hold[0], &none, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        char locked = 'n';
        locked_ = child_ > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
        ::close(ready[0]);
    }
    ~LockedElsewhere() { release(); }
    LockedElsewhere(const LockedElsewhere&) = delete;
    LockedElsewhere& operator=(const LockedElsewhere&) = delete;

    bool locked() const { return locked_; }
    void release() {
        if (hold_ >= 0)
            ::close(hold_);
        hold_ = -1;
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
        child_ = -1;
        locked_ = false;
    }

private:
    pid_t child_ = -1;
    int hold_ = -1;
    bool locked_ = false;
};

} // namespace tarn::test
