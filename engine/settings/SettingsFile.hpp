#pragma once
// The settings file on disk: whole-file reads, crash-safe replacement, and keeping a bad file aside.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class SettingsFile {
public:
    enum class ReadStatus { Ok, Missing, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // the whole file when status is Ok
        std::string error;  // why, when status is Unreadable
    };

    static ReadResult Read(const std::string& path);

    // Writes `text` to a temporary file beside `path`, syncs it, renames it over `path` and syncs the
    // directory, so a crash leaves either the old or the new file. On failure `path` is untouched.
    static bool WriteAtomic(const std::string& path, const std::string& text, std::string* error);

    // Renames `path` to `<path>.corrupt-N` with the first N not yet taken; `keptAs` gets the new name.
    static bool KeepAside(const std::string& path, std::string* keptAs, std::string* error);

    // The named section of a stored document {"version": N, "<section>": {...}}, checked for the
    // expected format version; null with the reason in `error` when the document does not hold it.
    static std::optional<nlohmann::json> ParseSection(std::string_view text, std::int64_t version,
                                                      const std::string& section, std::string* error);

    // The temporary file WriteAtomic uses for `path`; a crash mid-write can leave it behind.
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
};

}  // namespace engine
