#pragma once
// The embedded default: one SQLite file in WAL mode with full syncs, so a commit that returned is
// on disk and readers never wait for the writer. Each request thread borrows its own connection.
#include <string>

#include "server/ConnectionPool.hpp"
#include "server/Store.hpp"

struct sqlite3;

namespace server {

class SqliteStore : public Store {
public:
    // Opens (creating when missing) the database at `path`. Throws StoreError.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    std::int64_t CreatePlayer(const std::string& name, const std::string& tokenHash) override;
    std::optional<PlayerRecord> FindPlayer(std::int64_t id) override;
    RecordedRun AddRun(std::int64_t player, const std::string& board, std::int64_t score,
                       const std::string& replay, const std::string& replayHash) override;
    std::vector<BoardEntry> Top(const std::string& board, int limit) override;
    std::optional<BoardEntry> EntryOf(const std::string& board, std::int64_t player) override;
    std::vector<BoardEntry> Around(const std::string& board, const BoardEntry& entry, int span) override;
    std::int64_t BoardSize(const std::string& board) override;
    std::optional<std::string> Replay(std::int64_t run) override;
    std::int64_t RunCount(const std::string& board) override;
    std::int64_t PlayerRunCount(std::int64_t player) override;
    const char* Kind() const override { return "sqlite"; }

    class Connection;

private:
    std::string path_;
    ConnectionPool<Connection> pool_;
};

}  // namespace server
