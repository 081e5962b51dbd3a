#pragma once
// Where the server keeps players, runs and boards. The server holds nothing between requests:
// everything a request needs is read here, so several processes can share one database.
// Implementations are safe to call from several threads at once. A storage failure throws
// StoreError; the caller answers 503 and the request changes nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlayerRecord {
    std::int64_t id = 0;
    std::string name;
    // SHA-256 of the token's secret part, 32 raw bytes.
    std::string tokenHash;
};

struct BoardEntry {
    std::int64_t rank = 0;
    std::int64_t player = 0;
    std::string name;
    std::int64_t score = 0;
    std::int64_t run = 0;
};

struct RecordedRun {
    std::int64_t run = 0;
    // The same replay was kept for this player before: `run` is that one and nothing was added.
    bool duplicate = false;
    // The player's entry on the board after this run (their best, which may be an older run).
    BoardEntry entry;
};

class Store {
public:
    virtual ~Store() = default;

    // Returns the new player's id.
    virtual std::int64_t CreatePlayer(const std::string& name, const std::string& tokenHash) = 0;
    virtual std::optional<PlayerRecord> FindPlayer(std::int64_t id) = 0;

    // Keeps a verified run and makes it the player's entry on `board` when it beats their best
    // (an equal score keeps the older run). Committed durably before it returns. A replay the
    // player sent before (same `replayHash`) is kept once: a client that lost an answer and sends
    // again gets the first run back.
    virtual RecordedRun AddRun(std::int64_t player, const std::string& board, std::int64_t score,
                               const std::string& replay, const std::string& replayHash) = 0;

    // Best first; equal scores in the order they were reached. Ranks count from 1.
    virtual std::vector<BoardEntry> Top(const std::string& board, int limit) = 0;
    virtual std::optional<BoardEntry> EntryOf(const std::string& board, std::int64_t player) = 0;
    // `entry` (as EntryOf gives it) with up to `span` entries on either side, best first. Found
    // from the entry's place in the ranking index, so it costs the same at any rank.
    virtual std::vector<BoardEntry> Around(const std::string& board, const BoardEntry& entry, int span) = 0;
    virtual std::int64_t BoardSize(const std::string& board) = 0;

    // A kept run's replay, as it was submitted.
    virtual std::optional<std::string> Replay(std::int64_t run) = 0;
    // How many runs are kept on `board` in all (every submission that was verified).
    virtual std::int64_t RunCount(const std::string& board) = 0;
    // How many runs are kept for `player`, on every board.
    virtual std::int64_t PlayerRunCount(std::int64_t player) = 0;

    // "sqlite" or "postgresql".
    virtual const char* Kind() const = 0;
};

// Opens the store a --database value names: "" (the default) is SQLite in `dataDir`/upswing.db,
// "sqlite:PATH" a SQLite file elsewhere, "postgresql://..." PostgreSQL. Creates the tables when
// they are missing. Throws StoreError with a message that says what failed.
std::unique_ptr<Store> OpenStore(const std::string& url, const std::string& dataDir);

}  // namespace server
