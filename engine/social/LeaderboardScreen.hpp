#pragma once
// The stand-in game services' leaderboard screen, without the drawing: ranked rows, the local
// player marked, closed by LeaderboardCloseButton. Views redraw on OnChanged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/rx/Subject.hpp"
#include "engine/social/LocalLeaderboard.hpp"

namespace engine {

class LeaderboardScreen {
public:
    struct Row {
        int rank = 0;  // 1 for the best; equal scores share a rank
        std::string name;
        std::int64_t score = 0;
        bool local = false;    // the signed-in player
        std::int64_t run = 0;  // the server's id of the entry's run (0: none to watch)
        bool operator==(const Row&) const = default;
    };

    bool Showing() const { return showing_; }
    const std::string& BoardId() const { return boardId_; }
    const std::vector<Row>& Rows() const { return rows_; }
    // LeaderboardCloseButton. Ignored while hidden.
    void Close();
    // The run a WATCH on this screen plays: the day's best, on a daily board from the server
    // (0 when there is none).
    std::int64_t WatchableRun() const;
    // LeaderboardWatchButton: asks for the watchable run to be played (onWatch). Ignored without one.
    void Watch();
    // Who plays a run asked for by Watch (the game services).
    std::function<void(std::int64_t run)> onWatch;
    Subject<Unit>& OnChanged() { return changed_; }

    // `entries` best first, as LocalLeaderboard::Entries gives them.
    void Open(std::string boardId, const std::vector<LocalLeaderboard::Entry>& entries,
              const std::string& localName);
    // Rows ranked elsewhere (the leaderboard server), best first; shown as they are. Refreshes the
    // screen when it is up already.
    void Show(std::string boardId, std::vector<Row> rows);
    static std::vector<Row> Rank(const std::vector<LocalLeaderboard::Entry>& entries,
                                 const std::string& localName);

private:
    bool showing_ = false;
    std::string boardId_;
    std::vector<Row> rows_;
    Subject<Unit> changed_;
};

}  // namespace engine
