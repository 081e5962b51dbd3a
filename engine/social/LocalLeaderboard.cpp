/*
 * Keeps the best score per player and board in memory and mirrors it to a JSON file. Open fills
 * boards_ through Parse; Report builds the changed boards, writes them with Serialize and only
 * then swaps them in, so a failed save leaves memory as it was. Entries and BoardIds read the
 * memory copy alone. Call Open before Report: it sets the path, and with an empty path nothing is
 * written.
 */
#include "engine/social/LocalLeaderboard.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/settings/SettingsFile.hpp"
#include "engine/settings/StoredDocument.hpp"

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
    // from_chars stops at the first character it cannot use, so ptr must reach the end: "12x" is
    // refused, and a value beyond 64 bits is refused through ec.
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return out;
}

// A stored string as a message quotes it: short and printable, whatever the file holds.
std::string Shown(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string out = "'";
    // Bytes outside printable ASCII become '?', so a control character in an edited file cannot
    // break up the log line.
    for (char c : text.substr(0, kMax)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    return out + (text.size() > kMax ? "...'" : "'");
}

std::string Join(const std::vector<std::string>& dropped) {
    constexpr std::size_t kListed = 5;
    std::string out =
        std::to_string(dropped.size()) + (dropped.size() == 1 ? " bad entry: " : " bad entries: ");
    // Seven dropped entries give "7 bad entries: ", the first five, then "; and 2 more".
    for (std::size_t i = 0; i < dropped.size() && i < kListed; ++i) out += (i ? "; " : "") + dropped[i];
    if (dropped.size() > kListed) out += "; and " + std::to_string(dropped.size() - kListed) + " more";
    return out;
}

}  // namespace

void LocalLeaderboard::Open(const std::string& path) {
    // Reopening starts empty: boards of the former path must not be saved into the new one.
    boards_.clear();
    canSave_ = true;
    syncWarned_ = false;
    path_ = path;
    if (path_.empty()) return;
    canSave_ = StoredDocument::Load(path_, {"leaderboard", "scores", "started a fresh one"},
                                    [this](std::string_view text, std::string* error) {
                                        std::vector<std::string> dropped;
                                        auto parsed = Parse(text, error, &dropped);
                                        // A failed Parse returns before the assignment, so boards_
                                        // stays as empty as it was cleared above.
                                        if (!parsed) return false;
                                        boards_ = std::move(*parsed);
                                        if (!dropped.empty())
                                            Log::Warn("leaderboard: " + path_ + ": " + Join(dropped));
                                        return true;
                                    });
}

bool LocalLeaderboard::Report(const std::string& boardId, const std::string& name, std::int64_t score) {
    auto board = boards_.find(boardId);
    if (board != boards_.end()) {
        auto best = board->second.find(name);
        // With a best of 500, a report of 400 or 500 succeeds here without a write, even when
        // canSave_ is false.
        if (best != board->second.end() && best->second >= score) return true;
    }
    // The change is made on a copy, so both early returns below leave boards_ untouched.
    Boards next = boards_;
    next[boardId][name] = score;
    if (!path_.empty()) {
        if (!canSave_) return false;
        std::string error;
        std::string warning;
        if (!SettingsFile::WriteAtomic(path_, Serialize(next), &error, &warning)) {
            Log::Warn("leaderboard: score not saved: " + error);
            return false;
        }
        // The score is in the file; only a power cut could still undo it.
        if (!warning.empty() && !syncWarned_) {
            Log::Warn("leaderboard: score saved, but " + warning);
            syncWarned_ = true;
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

std::optional<LocalLeaderboard::Boards> LocalLeaderboard::Parse(std::string_view text, std::string* error,
                                                                std::vector<std::string>* dropped) {
    const auto boards = SettingsFile::ParseSection(text, kFormatVersion, "boards", error, dropped);
    if (!boards) return std::nullopt;

    auto drop = [dropped](std::string why) {
        if (dropped) dropped->push_back(std::move(why));
    };
    Boards out;
    for (const auto& [id, board] : boards->items()) {
        if (!board.is_object()) {
            drop("dropped board " + Shown(id) + ": it is not an object");
            continue;
        }
        // The entry is made up front and erased below if no score survives, so a board left
        // without players is not loaded.
        auto& scores = out[id];
        for (const auto& [stored, value] : board.items()) {
            auto score = DecodeScore(value);
            // Names get the limits a name has at sign-in; a stored name was one, unless edited.
            const std::string name = SanitizeName(stored);
            if (!score) {
                drop("dropped " + Shown(stored) + " on board " + Shown(id) +
                     ": the score is not a 64-bit integer");
            } else if (name.empty()) {
                drop("dropped a player on board " + Shown(id) + ": no usable name");
            } else {
                if (name != stored)
                    drop("cut the name " + Shown(stored) + " on board " + Shown(id) + " to '" + name + "'");
                auto [it, added] = scores.emplace(name, *score);
                // Two stored names can clean to one: "Ann" with 300 and "Ann " with 500 leave a
                // single Ann at 500, whichever comes first.
                if (!added) it->second = std::max(it->second, *score);
            }
        }
        if (scores.empty()) out.erase(id);
    }
    return out;
}

std::string LocalLeaderboard::Serialize(const Boards& boards) {
    json doc = {{"version", kFormatVersion}, {"boards", json::object()}};
    for (const auto& [id, board] : boards) {
        json& out = doc["boards"][id];
        // Indexing made a null; an object is set so that a board without players is written as {},
        // which Parse accepts as a board.
        out = json::object();
        for (const auto& [name, score] : board) out[name] = std::to_string(score);
    }
    // Names were sanitised on the way in, but a hand-edited file may carry bad UTF-8.
    // Compact: every file it writes must read back under the size cap.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string LocalLeaderboard::SanitizeName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Multi-byte UTF-8 characters vanish whole, since their bytes all lie at 0x80 or above.
        if (c >= 0x20 && c < 0x7f) out.push_back(c);
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    // The cut can land just after a space, so trailing spaces are trimmed once more: 31 letters, a
    // space and more text end as 31 letters.
    if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace engine
