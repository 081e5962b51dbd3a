#include "engine/settings/DataDirLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"

namespace engine {

namespace {
// The directories this runtime has warned about, so a warning is given once per directory.
struct Told {
    std::set<std::string> dirs;
};
bool FirstTelling(const std::string& dir) {
    return !HasRuntime() || Services::Get<Told>().dirs.insert(dir).second;
}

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
        // A lock file left in a directory that is read-only (or immutable) now still serves.
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(path.c_str(), O_RDONLY | kFlags);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

}  // namespace

DataDirLock::State DataDirLock::Acquire(const std::string& dir, std::string* why) {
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
    auto cannot = [&path, why](const std::string& reason) {
        if (why) *why = path + ": " + reason;
        return State::Unavailable;
    };
    const int fd = OpenLockFile(path);
    if (fd < 0) {
        // No lock file, and none can be made: a read-only directory, which no game can write.
        if (errno == ENOENT) return State::NoLocks;
        return cannot(std::strerror(errno));
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) return State::NoLocks;
        if (err != EWOULDBLOCK) return cannot(std::strerror(err));
        if (FirstTelling(where)) {
            Log::Warn("another game is using the data directory " + where + "; this one runs without saving");
        }
        return State::HeldElsewhere;
    }
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return cannot(std::strerror(err));
    }
    // Only a regular file is a lock file: a device or a FIFO opened in its place is not ours.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return cannot("it is not a regular file");
    }
    Held().push_back({fd, path, st.st_dev, st.st_ino});
    return State::Held;
}

}  // namespace engine
