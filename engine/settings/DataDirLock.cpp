#include "engine/settings/DataDirLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// A lock this process holds: the open lock file, never closed while it guards the directory.
struct HeldLock {
    int fd;
    std::string path;
    dev_t dev;
    ino_t ino;  // the lock file's, to tell a directory made anew under the same name
};

std::vector<HeldLock>& Held() {
    static std::vector<HeldLock> held;
    return held;
}

int OpenLockFile(const std::string& path) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
        // A lock file left in a directory that is read-only now still serves.
        if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

}  // namespace

DataDirLock::State DataDirLock::Acquire(const std::string& dir) {
    const std::string where = dir.empty() ? "." : dir;
    const std::string path = where + "/" + kFileName;
    // Locks on directories that are gone guard nothing; closing them keeps a process that opens
    // many directories (a test run) from piling up descriptors.
    std::erase_if(Held(), [](const HeldLock& h) {
        struct stat now {};
        const bool gone = ::stat(h.path.c_str(), &now) != 0 || now.st_dev != h.dev || now.st_ino != h.ino;
        if (gone) ::close(h.fd);
        return gone;
    });
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        for (const HeldLock& h : Held()) {
            if (h.dev == st.st_dev && h.ino == st.st_ino) return State::Held;
        }
    }
    const int fd = OpenLockFile(path);
    if (fd < 0) return State::Unavailable;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        if (!elsewhere) return State::Unavailable;
        static std::set<std::string> told;
        if (told.insert(where).second) {
            Log::Warn("another game is using the data directory " + where + "; this one runs without saving");
        }
        return State::HeldElsewhere;
    }
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return State::Unavailable;
    }
    Held().push_back({fd, path, st.st_dev, st.st_ino});
    return State::Held;
}

}  // namespace engine
