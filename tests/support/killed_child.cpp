/*
 * Forks a child that sends one line through a pipe and then sleeps, while the parent reads that
 * line, kills the child and reaps it.
 */
#include "killed_child.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn::test {

std::string runThenKill(const std::function<std::string()>& work) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string answer = work() + "\n";
        (void)!::write(ends[1], answer.data(), answer.size());
        for (;;)
            ::pause();
    }
    ::close(ends[1]);
    std::string answer;
    char c;
    // Stops at the newline, since a sleeping child keeps its end open and no end of file would
    // come.
    while (child > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n')
        answer += c;
    ::close(ends[0]);
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return answer;
}

} // namespace tarn::test
