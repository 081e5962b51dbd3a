#pragma once
// The stored files on disk: bounded whole-file reads, crash-safe replacement, and keeping a bad
// file aside.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsFile {
public:
    // Missing: no file. Unreadable: it is there but cannot be read (permissions, an I/O error, not a
    // regular file); its content is unknown, so it must be left alone. TooLarge: a regular file
    // beyond the cap, which no writer of ours makes: bad content.
    enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // the whole file when status is Ok
        std::string error;  // why, otherwise
    };
    // Far beyond any file the game writes; a device or a runaway file stops here.
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    // Reads a regular file without blocking on it (a FIFO or a device is Unreadable) and never more
    // than `maxBytes`.
    static ReadResult Read(const std::string& path, std::size_t maxBytes = kMaxBytes);

    // Writes `text` to a temporary file of this process beside `path`, syncs it, renames it over
    // `path` and syncs the directory, so a crash leaves either the old or the new file. On failure
    // `path` is untouched. When the file was replaced but the directory could not be synced, it
    // returns true and `warning` says so: the new file is in place, only its survival of a power
    // cut is in doubt.
    // Text beyond `maxBytes`, which the next read would refuse, is not written at all.
    static bool WriteAtomic(const std::string& path, const std::string& text, std::string* error,
                            std::string* warning = nullptr, std::size_t maxBytes = kMaxBytes);

    // Renames `path` to `<path>.corrupt-N` with the first N not yet taken; `keptAs` gets the new name.
    static bool KeepAside(const std::string& path, std::string* keptAs, std::string* error);

    // Removes the temporary files a crashed save of `path` left behind. Only the directory's one
    // writer may do this: another writer's save may be in flight.
    static void RemoveLeftovers(const std::string& path);
    // Whether `name` (a file name in the directory of `path`) is one of its temporary files.
    static bool IsTemporaryOf(const std::string& path, const std::string& name);

    // The named section of a stored document {"version": N, "<section>": {...}}, checked for the
    // expected format version; null with the reason in `error` when the document does not hold it.
    // A token the parser refuses on its own (a string that is not valid UTF-8, a number beyond a
    // double) reads as null, and an entry whose name is one is left out and counted in `dropped`,
    // so one bad value never costs the rest of the file.
    static std::optional<nlohmann::json> ParseSection(std::string_view text, std::int64_t version,
                                                      const std::string& section, std::string* error,
                                                      std::vector<std::string>* dropped = nullptr);
};

}  // namespace engine
