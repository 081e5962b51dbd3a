#include "engine/settings/SettingsFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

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

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A name no other process, and no earlier save of this one, uses: two games on one directory
// must never write through the same temporary file. The process's number and the clock's
// nanoseconds tell saves apart (no counter kept between calls); O_EXCL catches the rare clash,
// and the caller tries again with the next `attempt`.
std::string UniqueTempPath(const std::string& path, int attempt) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(ns) + "-" +
           std::to_string(attempt);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::open(path, flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// The mark a name that is not valid text gets in the tolerant reading; no name the game writes
// starts with a NUL.
constexpr std::string_view kBadName = std::string_view("\0unreadable name ", 17);

// Whether the string literal `lit` (quotes included) is one the JSON parser takes: valid UTF-8,
// and no lone surrogate in its escapes.
bool StringLiteralReads(std::string_view lit) {
    unsigned pendingHigh = 0;  // a high surrogate's escape, waiting for its low half
    for (std::size_t i = 1; i + 1 < lit.size();) {
        const auto b = static_cast<unsigned char>(lit[i]);
        if (b == '\\' && i + 1 < lit.size() - 1 && lit[i + 1] == 'u') {
            unsigned cp = 0;
            for (std::size_t k = 2; k < 6 && i + k < lit.size(); ++k) {
                const char c = lit[i + k];
                cp = cp * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            }
            const bool high = cp >= 0xD800 && cp <= 0xDBFF, low = cp >= 0xDC00 && cp <= 0xDFFF;
            if (low != (pendingHigh != 0)) return false;
            pendingHigh = high ? cp : 0;
            i += 6;
            continue;
        }
        if (pendingHigh) return false;
        if (b == '\\') {
            i += 2;
            continue;
        }
        const std::size_t n = b < 0x80           ? 1
                              : (b >> 5) == 0x6  ? 2
                              : (b >> 4) == 0xE  ? 3
                              : (b >> 3) == 0x1E ? 4
                                                 : 0;
        if (n == 0 || i + n > lit.size() - 1) return false;
        unsigned cp = n == 1 ? b : b & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(lit[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return pendingHigh == 0;
}

// The text with each token the parser would refuse on its own replaced: a string that is not
// valid text becomes null (a name: a marked name of its own), a number beyond a double becomes
// null. The structure is left as it is, so a file that is broken stays broken. False when
// nothing needed replacing.
bool ReplaceUnreadableTokens(std::string_view text, std::string* out) {
    bool changed = false;
    int names = 0;
    out->clear();
    out->reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            if (end >= text.size()) {
                out->append(text.substr(i));
                break;
            }
            const std::string_view lit = text.substr(i, end - i + 1);
            if (StringLiteralReads(lit)) {
                out->append(lit);
            } else {
                std::size_t next = end + 1;
                while (next < text.size() && std::strchr(" \t\r\n", text[next])) ++next;
                if (next < text.size() && text[next] == ':') {
                    *out +=
                        "\"\\"
                        "u0000" +
                        std::string(kBadName.substr(1)) + std::to_string(++names) + "\"";
                } else {
                    *out += "null";
                }
                changed = true;
            }
            i = end + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && std::strchr("+-.eE0123456789", text[end])) ++end;
            const std::string number(text.substr(i, end - i));
            const double value = std::strtod(number.c_str(), nullptr);
            if (std::isinf(value)) {
                *out += "null";
                changed = true;
            } else {
                out->append(number);
            }
            i = end;
        } else {
            out->push_back(c);
            ++i;
        }
    }
    return changed;
}

// Takes out the members whose names were marked unreadable, at every depth; returns how many.
int DropBadNames(nlohmann::json& j) {
    int dropped = 0;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end();) {
            if (it.key().rfind(kBadName, 0) == 0) {
                it = j.erase(it);
                ++dropped;
            } else {
                dropped += DropBadNames(*it);
                ++it;
            }
        }
    } else if (j.is_array()) {
        for (auto& v : j) dropped += DropBadNames(v);
    }
    return dropped;
}

}  // namespace

SettingsFile::ReadResult SettingsFile::Read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    auto fail = [&result](ReadStatus status, std::string why) {
        result.status = status;
        result.error = std::move(why);
        result.text.clear();
        return result;
    };
    // Non-blocking, so a FIFO put in the file's place cannot hang the open.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        return fail(ReadStatus::Unreadable, ErrnoText("cannot open", errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(ReadStatus::Unreadable, ErrnoText("cannot examine", errno));
    if (!S_ISREG(st.st_mode)) {
        return fail(ReadStatus::Unreadable,
                    S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file");
    }
    auto tooLarge = [&] {
        return fail(ReadStatus::TooLarge, "it is larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadStatus::Unreadable, ErrnoText("cannot read", errno));
        }
        // The file may grow while it is read.
        if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::Ok;
    return result;
}

bool SettingsFile::WriteAtomic(const std::string& path, const std::string& text, std::string* error,
                               std::string* warning, std::size_t maxBytes) {
    // The next start would refuse it as too large and keep it aside: the old file is better.
    if (text.size() > maxBytes) {
        *error = "it would be " + std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(maxBytes) + " a stored file may have";
        return false;
    }
    std::string temp = UniqueTempPath(path, 0);
    int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A crashed game with this process's number may have left that very name behind.
    for (int tries = 0; fd < 0 && errno == EEXIST && tries < 100; ++tries) {
        temp = UniqueTempPath(path, tries + 1);
        fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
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
    // Without this the rename itself may not survive a power cut; the file is in place already.
    std::string syncProblem;
    const int dirFd = OpenRetrying(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        syncProblem = ErrnoText("cannot open the directory of " + path + " to sync it", errno);
    } else {
        if (::fsync(dirFd) != 0 && errno != EINVAL) {
            syncProblem = ErrnoText("cannot sync the directory of " + path, errno);
        }
        ::close(dirFd);
    }
    if (warning) *warning = syncProblem;
    platform::DataWritten();
    return true;
}

bool SettingsFile::KeepAside(const std::string& path, std::string* keptAs, std::string* error) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        struct stat st;
        if (::lstat(candidate.c_str(), &st) == 0) continue;
        // Only "no such file" means the name is free; anything else (a directory we may not search)
        // is said as it is.
        if (errno != ENOENT) {
            *error = ErrnoText("cannot check " + candidate, errno);
            return false;
        }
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

bool SettingsFile::IsTemporaryOf(const std::string& path, const std::string& name) {
    // ".tmp" alone is what earlier versions of the game left.
    const std::string prefix = FileName(path) + ".tmp";
    return name.rfind(prefix, 0) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '-');
}

void SettingsFile::RemoveLeftovers(const std::string& path) {
    // Best effort: a directory that cannot be listed keeps its leftovers, which harm nothing.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DirectoryOf(path), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (IsTemporaryOf(path, it->path().filename().string())) ::unlink(it->path().c_str());
    }
}

std::optional<nlohmann::json> SettingsFile::ParseSection(std::string_view text, std::int64_t version,
                                                         const std::string& section, std::string* error,
                                                         std::vector<std::string>* dropped) {
    auto fail = [error](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.empty()) return fail("the file is empty");
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // One value the parser refuses (invalid UTF-8, 1e999) must not cost the whole file: read it
    // again with those tokens as null, for the section's reader to drop alone.
    std::string tolerant;
    if (doc.is_discarded() && ReplaceUnreadableTokens(text, &tolerant)) {
        doc = nlohmann::json::parse(tolerant, nullptr, false);
        if (!doc.is_discarded()) {
            const int names = DropBadNames(doc);
            if (dropped && names > 0)
                dropped->push_back("dropped " + std::to_string(names) +
                                   (names == 1 ? " entry whose name is" : " entries whose names are") +
                                   " not valid UTF-8");
        }
    }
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
