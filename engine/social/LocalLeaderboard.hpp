#pragma once
// The stand-in game services' leaderboards, kept in one JSON file and replaced durably on every
// change (as the settings are). Like a real leaderboard it keeps each player's best score.
// A file that does not parse is kept aside, never overwritten, and a fresh one started; one that
// cannot be read is left alone and not saved over.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LocalLeaderboard {
public:
    struct Entry {
        std::string name;
        std::int64_t score = 0;
        bool operator==(const Entry&) const = default;
    };
    // board id -> player name -> best score
    using Boards = std::map<std::string, std::map<std::string, std::int64_t>>;

    // Loads `path`, creating its directory when needed; "" keeps the boards in memory only.
    // Problems are one warning line on stderr.
    void Open(const std::string& path);
    const std::string& Path() const { return path_; }

    // Records `score` for `name` unless their best is already as high. False (and nothing changes)
    // when the change could not be saved.
    bool Report(const std::string& boardId, const std::string& name, std::int64_t score);
    // Best first; equal scores by name.
    std::vector<Entry> Entries(const std::string& boardId) const;
    std::vector<std::string> BoardIds() const;

    // Reads a leaderboard document. Returns nothing (and `error` says why) when the text is not one;
    // a bad entry or board is left out and described in `dropped`, a name beyond the sign-in
    // limits is cut to them (and said there too).
    static std::optional<Boards> Parse(std::string_view text, std::string* error,
                                       std::vector<std::string>* dropped = nullptr);
    static std::string Serialize(const Boards& boards);
    // Printable ASCII only, trimmed, at most kMaxNameLength characters; "" when nothing is left.
    static std::string SanitizeName(std::string_view name);
    static constexpr std::size_t kMaxNameLength = 32;

private:
    Boards boards_;
    std::string path_;
    // False when saving would overwrite what is stored (a bad file that could not be moved aside,
    // a file that cannot be read, another game writing the directory) or cannot work.
    bool canSave_ = true;
    // A directory that could not be synced after a save is said once.
    bool syncWarned_ = false;
};

}  // namespace engine
