#pragma once
// Captures stderr for the length of a scope, through a pipe rather than gtest's temporary file:
// what is said while file writes are made to fail (WritesFail) is still caught.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace testsupport {

class StderrCapture {
public:
    StderrCapture() {
        std::cerr.flush();
        std::fflush(stderr);
        saved_ = ::dup(2);
        int fds[2];
        if (saved_ < 0 || ::pipe(fds) != 0) return;
        ::dup2(fds[1], 2);
        ::close(fds[1]);
        read_ = fds[0];
    }
    ~StderrCapture() { Take(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything said since the capture began; stderr is itself again afterwards. Keep it under
    // the pipe's 64 KiB, which is all a test's warnings need.
    std::string Take() {
        if (read_ < 0) return text_;
        std::cerr.flush();
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        char buffer[4096];
        for (ssize_t n; (n = ::read(read_, buffer, sizeof buffer)) > 0;)
            text_.append(buffer, static_cast<size_t>(n));
        ::close(read_);
        read_ = -1;
        return text_;
    }

private:
    int saved_ = -1;
    int read_ = -1;
    std::string text_;
};

}  // namespace testsupport
