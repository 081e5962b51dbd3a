/*
 * Starts a child by fork, either exec'ing a program or calling a function, and owns its pid and
 * the read end of its pipe until both are released. Wait polls Exited and falls back on Kill;
 * whichever of those two reaps the child stores its wait status, which later calls return again.
 * Reports can still be read after the child is reaped, since the pipe is closed only by the
 * destructor.
 */
#include "tests/reliability/ChildProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace reliability {

ChildProcess ChildProcess::Run(const std::vector<std::string>& argv, const std::string& logPath) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        ::execv(args[0], args.data());
        // Reached only when execv fails; the parent then sees exit status 127.
        std::perror("exec");
        ::_exit(127);
    }
    return ChildProcess(pid, -1);
}

ChildProcess ChildProcess::Fork(const std::function<void(int reportFd)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return ChildProcess(-1, -1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // _exit afterwards skips the atexit handlers and stdio buffers copied from the parent.
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return ChildProcess(-1, -1);
    }
    return ChildProcess(pid, fds[0]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), reportFd_(other.reportFd_), status_(other.status_), reaped_(other.reaped_) {
    // Leaves the source owning nothing, so its destructor neither kills the child nor closes the
    // pipe.
    other.pid_ = -1;
    other.reportFd_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) Kill();
    if (reportFd_ >= 0) ::close(reportFd_);
}

bool ChildProcess::ReadReports(double seconds, std::string* into) {
    if (reportFd_ < 0) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{reportFd_, POLLIN, 0};
        // Clamped because a negative timeout would make poll wait forever.
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(reportFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file arrives only because Fork closed the parent's copy of the write end.
        if (n <= 0) return false;
        into->append(buffer, static_cast<std::size_t>(n));
        // With `seconds` 0 a call takes at most one buffer, 4096 bytes, so draining needs repeated
        // calls.
        if (left.count() <= 0) return true;
    }
}

int ChildProcess::Kill() {
    // Once reaped, the pid may belong to another process and must not be signalled.
    if (pid_ <= 0 || reaped_) return status_;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status_;
}

bool ChildProcess::Exited() {
    // A child that never started counts as ended, so Wait returns status 0 at once.
    if (pid_ <= 0 || reaped_) return true;
    const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) reaped_ = true;
    return reaped_;
}

int ChildProcess::Wait(double seconds, bool* killed) {
    *killed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Exited()) {
        if (std::chrono::steady_clock::now() >= end) {
            *killed = true;
            return Kill();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

}  // namespace reliability
