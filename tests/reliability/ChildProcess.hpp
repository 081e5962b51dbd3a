#pragma once
// A child process the harness can kill at any moment: either a program (its output to a log
// file) or a function run in a fork, which can report back through a pipe.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace reliability {

class ChildProcess {
public:
    // Starts `argv[0]` with `argv`, stdout and stderr appended to `logPath`.
    static ChildProcess Run(const std::vector<std::string>& argv, const std::string& logPath);
    // Forks and runs `body` in the child, which exits when it returns. `body` gets the write
    // end of a pipe whose read end ReadReports drains.
    static ChildProcess Fork(const std::function<void(int reportFd)>& body);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    bool Started() const { return pid_ > 0; }
    // Reads whatever the child reported so far, waiting at most `seconds`; false once it has
    // exited and closed its end.
    bool ReadReports(double seconds, std::string* into);
    // SIGKILL, then reap. Returns the wait status.
    int Kill();
    // Waits for the child to end by itself, SIGKILL after `seconds`. Returns the wait status;
    // `killed` says whether the kill was needed.
    int Wait(double seconds, bool* killed);
    // The child ended by itself (checked without waiting).
    bool Exited();

private:
    ChildProcess(pid_t pid, int reportFd) : pid_(pid), reportFd_(reportFd) {}
    pid_t pid_ = -1;
    int reportFd_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace reliability
