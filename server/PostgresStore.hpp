#pragma once
// PostgreSQL for more than one server process: every process opens its own few connections to the
// same database, and every write is one transaction committed before the answer goes out.
#include <string>

#include "server/ConnectionPool.hpp"
#include "server/Store.hpp"

namespace server {

class PostgresStore : public Store {
public:
    // `url` is a libpq connection URI (postgresql://user@host:port/db?...). Throws StoreError.
    explicit PostgresStore(const std::string& url);
    ~PostgresStore() override;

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
    const char* Kind() const override { return "postgresql"; }

    // One libpq connection (defined with the store, so its users need no libpqxx headers).
    struct Connection;

private:
    // Runs `body` on a borrowed connection; a lost connection is dropped from the pool, and every
    // database error comes out as StoreError.
    template <typename Body>
    auto With(Body&& body);

    ConnectionPool<Connection> pool_;
};

}  // namespace server
