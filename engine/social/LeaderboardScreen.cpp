/*
 * Holds the state of a leaderboard overlay and tells observers when it changes. Open ranks local
 * entries and Show takes rows as given; both replace the state before OnNext, so an observer reads
 * the new rows.
 */
#include "engine/social/LeaderboardScreen.hpp"

namespace engine {

void LeaderboardScreen::Open(std::string boardId, const std::vector<LocalLeaderboard::Entry>& entries,
                             const std::string& localName) {
    showing_ = true;
    boardId_ = std::move(boardId);
    rows_ = Rank(entries, localName);
    changed_.OnNext(Unit{});
}

void LeaderboardScreen::Show(std::string boardId, std::vector<Row> rows) {
    showing_ = true;
    boardId_ = std::move(boardId);
    rows_ = std::move(rows);
    changed_.OnNext(Unit{});
}

void LeaderboardScreen::Close() {
    if (!showing_) return;
    showing_ = false;
    changed_.OnNext(Unit{});
}

std::int64_t LeaderboardScreen::WatchableRun() const {
    // Rows from Rank keep run at 0, so a board filled by Open gives 0 here.
    if (!showing_ || boardId_.rfind("daily", 0) != 0 || rows_.empty() || rows_.front().rank != 1) return 0;
    return rows_.front().run;
}

void LeaderboardScreen::Watch() {
    if (const std::int64_t run = WatchableRun(); run && onWatch) onWatch(run);
}

std::vector<LeaderboardScreen::Row> LeaderboardScreen::Rank(
    const std::vector<LocalLeaderboard::Entry>& entries, const std::string& localName) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Row row;
        // Ties compare neighbours, so entries must come sorted: scores 90, 80, 80, 70 get ranks 1,
        // 2, 2, 4.
        const bool tied = i > 0 && entries[i].score == entries[i - 1].score;
        row.rank = tied ? rows.back().rank : static_cast<int>(i) + 1;
        row.name = entries[i].name;
        row.score = entries[i].score;
        row.local = !localName.empty() && entries[i].name == localName;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace engine
