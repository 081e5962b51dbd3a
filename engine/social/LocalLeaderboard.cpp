#include "engine/social/LocalLeaderboard.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/settings/SettingsFile.hpp"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;

// Scores are decimal strings: a JSON reader that goes through doubles would round them above 2^53.
std::optional<std::int64_t> DecodeScore(const json& j) {
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    std::int64_t out = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return out;
}

}  // namespace

void LocalLeaderboard::Open(const std::string& path) {
    namespace fs = std::filesystem;
    boards_.clear();
    canSave_ = true;
    path_ = path;
    if (path_.empty()) return;

    std::error_code ec;
    const fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
        Log::Warn("leaderboard: cannot create " + dir.string() + ": " + ec.message() +
                  "; scores will not be saved");
        return;
    }
    // Left behind by a crash during a save; the file itself is still whole.
    ::unlink(SettingsFile::TempPath(path_).c_str());

    SettingsFile::ReadResult read = SettingsFile::Read(path_);
    if (read.status == SettingsFile::ReadStatus::Missing) return;
    std::string error = read.error;
    if (read.status == SettingsFile::ReadStatus::Ok) {
        if (auto parsed = Parse(read.text, &error)) {
            boards_ = std::move(*parsed);
            return;
        }
    }
    std::string keptAs;
    std::string keepError;
    if (SettingsFile::KeepAside(path_, &keptAs, &keepError)) {
        Log::Warn("leaderboard: " + path_ + " is unusable (" + error + "); kept it as " + keptAs +
                  " and started a fresh one");
    } else {
        canSave_ = false;
        Log::Warn("leaderboard: " + path_ + " is unusable (" + error + ") and " + keepError +
                  "; scores will not be saved this session so the file is not lost");
    }
}

bool LocalLeaderboard::Report(const std::string& boardId, const std::string& name, std::int64_t score) {
    auto board = boards_.find(boardId);
    if (board != boards_.end()) {
        auto best = board->second.find(name);
        if (best != board->second.end() && best->second >= score) return true;
    }
    Boards next = boards_;
    next[boardId][name] = score;
    if (!path_.empty()) {
        if (!canSave_) return false;
        std::string error;
        if (!SettingsFile::WriteAtomic(path_, Serialize(next), &error)) {
            Log::Warn("leaderboard: score not saved: " + error);
            return false;
        }
    }
    boards_ = std::move(next);
    return true;
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::Entries(const std::string& boardId) const {
    std::vector<Entry> out;
    auto board = boards_.find(boardId);
    if (board == boards_.end()) return out;
    for (const auto& [name, score] : board->second) out.push_back({name, score});
    // The map is in name order already, so a stable sort keeps ties by name.
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    return out;
}

std::vector<std::string> LocalLeaderboard::BoardIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, board] : boards_) ids.push_back(id);
    return ids;
}

std::optional<LocalLeaderboard::Boards> LocalLeaderboard::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Boards> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto boards = SettingsFile::ParseSection(text, kFormatVersion, "boards", error);
    if (!boards) return std::nullopt;

    Boards out;
    for (const auto& [id, board] : boards->items()) {
        if (!board.is_object()) return fail("board '" + id + "' is not an object");
        auto& scores = out[id];
        for (const auto& [name, value] : board.items()) {
            auto score = DecodeScore(value);
            if (!score)
                return fail("the score of '" + name + "' on board '" + id + "' is not a 64-bit integer");
            if (name.empty()) return fail("a player on board '" + id + "' has no name");
            scores[name] = *score;
        }
    }
    return out;
}

std::string LocalLeaderboard::Serialize(const Boards& boards) {
    json doc = {{"version", kFormatVersion}, {"boards", json::object()}};
    for (const auto& [id, board] : boards) {
        json& out = doc["boards"][id];
        out = json::object();
        for (const auto& [name, score] : board) out[name] = std::to_string(score);
    }
    // Names were sanitised on the way in, but a hand-edited file may carry bad UTF-8.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string LocalLeaderboard::SanitizeName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 0x20 && c < 0x7f) out.push_back(c);
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace engine
