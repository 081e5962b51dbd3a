#include "engine/settings/SettingsFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/platform/Platform.hpp"

namespace engine {

namespace {

std::string ErrnoText(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

std::string DirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

bool WriteAll(int fd, const std::string& text, int* err) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

SettingsFile::ReadResult SettingsFile::Read(const std::string& path) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        result.status = ReadStatus::Unreadable;
        result.error = ErrnoText("cannot open", errno);
        return result;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            result.error = ErrnoText("cannot read", errno);
            ::close(fd);
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

bool SettingsFile::WriteAtomic(const std::string& path, const std::string& text, std::string* error) {
    const std::string temp = TempPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = ErrnoText("cannot create " + temp, errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(fd, text, &err);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // close can report a deferred write error (NFS, quota); it counts as a failed write.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        *error = ErrnoText("cannot write " + temp, err);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        *error = ErrnoText("cannot replace " + path, err);
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        *error = ErrnoText("cannot open the directory of " + path + " to sync it", errno);
        return false;
    }
    ok = ::fsync(dirFd) == 0 || errno == EINVAL;
    err = errno;
    ::close(dirFd);
    if (!ok) {
        *error = ErrnoText("cannot sync the directory of " + path, err);
        return false;
    }
    platform::DataWritten();
    return true;
}

bool SettingsFile::KeepAside(const std::string& path, std::string* keptAs, std::string* error) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        if (Exists(candidate)) continue;
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            *error = ErrnoText("cannot rename it to " + candidate, errno);
            return false;
        }
        *keptAs = candidate;
        platform::DataWritten();
        return true;
    }
    *error = "too many kept files beside it";
    return false;
}

std::optional<nlohmann::json> SettingsFile::ParseSection(std::string_view text, std::int64_t version,
                                                         const std::string& section, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.empty()) return fail("the file is empty");
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON, or cut short");
    if (!doc.is_object()) return fail("the top level is not an object");
    auto found = doc.find("version");
    if (found == doc.end() || !found->is_number_integer()) return fail("it has no format version");
    if (found->get<std::int64_t>() != version) return fail("unsupported format version " + found->dump());
    auto body = doc.find(section);
    if (body == doc.end() || !body->is_object()) return fail("it has no \"" + section + "\" object");
    return std::move(*body);
}

}  // namespace engine
