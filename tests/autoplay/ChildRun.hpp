#pragma once
// Runs a whole-game check in a child process of its own, so no run inherits another's process-wide
// state (singletons, the settings store, the random generator). The result comes back through a
// pipe as plain bytes, so it must be trivially copyable.
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace autoplaytest {

template <class Result>
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

// Forks and runs `play` in the child; Finish collects what it returned.
template <class Result, class Play>
Child<Result> StartChild(Play play) {
    static_assert(std::is_trivially_copyable_v<Result>);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Result r = play();
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// False when the child crashed or did not report; `out` is left alone then.
template <class Result>
bool FinishChild(const Child<Result>& c, Result* out) {
    if (c.pid < 0) return false;
    Result got;
    const bool read_all = read(c.fd, &got, sizeof got) == static_cast<ssize_t>(sizeof got);
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    if (!read_all || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    *out = got;
    return true;
}

}  // namespace autoplaytest
