/*
 * Keeps players, their submitted runs and each player's best score per board in PostgreSQL through
 * libpqxx. Database work goes through With, which takes a pooled connection, lets the operation
 * run its own transaction on it and turns failures into StoreError. Constructing the store creates
 * the tables, so the operations can rely on them. A new run is written to runs and, if it beats
 * the player's entry, to best, where a trigger updates the per-score counts that ranks are
 * computed from. The queries for lists, ranks and neighbours share one order, higher score first
 * and then lower run id, and must change together.
 */
#include "server/PostgresStore.hpp"

#include <pqxx/pqxx>

namespace server {

// Connecting happens in the constructor, so a server that cannot be reached shows up as an
// exception from the pool's factory.
struct PostgresStore::Connection {
    explicit Connection(const std::string& url) : c(url) {}
    pqxx::connection c;
};

namespace {

constexpr int kConnections = 8;
// Any constant: two processes starting together create the tables one after the other.
constexpr std::int64_t kSchemaLock = 0x5570737769;

// Run at each start, so every statement must be repeatable on a database that already has data. IF
// NOT EXISTS leaves an existing table as it is: a column changed here does not reach it.
// UNIQUE(player_id, replay_hash) is what AddRun detects duplicates by, so two players may store
// the same replay but one player cannot store it twice. A count that falls to 0 keeps its row,
// which adds nothing to a rank's sum.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  token_hash BYTEA NOT NULL,
  created_at TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE TABLE IF NOT EXISTS runs(
  id BIGSERIAL PRIMARY KEY,
  player_id BIGINT NOT NULL REFERENCES players(id),
  board TEXT NOT NULL,
  score BIGINT NOT NULL,
  replay BYTEA NOT NULL,
  replay_hash BYTEA NOT NULL,
  created_at TIMESTAMPTZ NOT NULL DEFAULT now(),
  UNIQUE(player_id, replay_hash));
CREATE INDEX IF NOT EXISTS runs_board ON runs(board);
CREATE TABLE IF NOT EXISTS best(
  board TEXT NOT NULL,
  player_id BIGINT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  run_id BIGINT NOT NULL REFERENCES runs(id),
  PRIMARY KEY(board, player_id));
CREATE INDEX IF NOT EXISTS best_rank ON best(board, score DESC, run_id);
-- How many entries each board has at each score, kept by the trigger below whoever writes `best`,
-- so a rank is a sum over the scores above plus a count of the ties, not a count of every entry
-- above. An entry only ever moves to a higher score, so a transaction locks its count rows in
-- ascending order and two never wait on each other in a cycle.
CREATE TABLE IF NOT EXISTS best_counts(
  board TEXT NOT NULL,
  score BIGINT NOT NULL,
  n BIGINT NOT NULL,
  PRIMARY KEY(board, score));
CREATE OR REPLACE FUNCTION best_counts_keep() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    UPDATE best_counts SET n = n - 1 WHERE board = OLD.board AND score = OLD.score;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    INSERT INTO best_counts(board, score, n) VALUES (NEW.board, NEW.score, 1)
      ON CONFLICT(board, score) DO UPDATE SET n = best_counts.n + 1;
  END IF;
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER best_counts_keep AFTER INSERT OR DELETE OR UPDATE OF board, score ON best
  FOR EACH ROW EXECUTE FUNCTION best_counts_keep();
-- A database from before the counts: made once from the entries (the trigger keeps them after).
INSERT INTO best_counts(board, score, n)
  SELECT board, score, COUNT(*) FROM best WHERE NOT EXISTS (SELECT 1 FROM best_counts)
  GROUP BY board, score;
)sql";

// Columns are read by position in Top, so their order matters. The sort matches the best_rank
// index, and the run id breaks ties: of two equal scores, the run stored under the lower id ranks
// first.
constexpr const char* kEntrySelect =
    "SELECT b.player_id, p.name, b.score, b.run_id FROM best b JOIN players p ON p.id = b.player_id "
    "WHERE b.board = $1 ORDER BY b.score DESC, b.run_id ASC LIMIT $2 OFFSET $3";

// The entries above: every one at a higher score (summed from the kept counts, one row per score),
// then the ties reached earlier (an index range on the same score).
constexpr const char* kRankOf =
    "SELECT b.player_id, p.name, b.score, b.run_id, "
    "  CAST(1 + COALESCE((SELECT SUM(c.n) FROM best_counts c WHERE c.board = b.board AND c.score > b.score), "
    "0)"
    "    + (SELECT COUNT(*) FROM best o WHERE o.board = b.board AND o.score = b.score AND o.run_id < "
    "b.run_id) "
    "    AS BIGINT) "
    "FROM best b JOIN players p ON p.id = b.player_id WHERE b.board = $1 AND b.player_id = $2";

// Takes the caller's transaction so that AddRun sees its own uncommitted writes. With entries of
// 90 (run 7), 80 (run 5) and 80 (run 9), run 9 gets 1 + 1 higher + 1 earlier tie = 3. Empty when
// the player has no entry on the board.
std::optional<BoardEntry> RankOf(pqxx::transaction_base& tx, const std::string& board, std::int64_t player) {
    const pqxx::result r = tx.exec_params(kRankOf, board, player);
    if (r.empty()) return std::nullopt;
    const auto row = r[0];
    return BoardEntry{row[4].as<std::int64_t>(), row[0].as<std::int64_t>(), row[1].as<std::string>(),
                      row[2].as<std::int64_t>(), row[3].as<std::int64_t>()};
}

}  // namespace

// The body's transaction is destroyed as an exception leaves it, so whatever it had not committed
// is rolled back before a handler here runs. The specific handlers must stay ahead of
// std::exception, which would otherwise catch those errors too.
template <typename Body>
auto PostgresStore::With(Body&& body) {
    // Called on the spot, so a failure to connect gets its own message while the lease stays in
    // scope for the handlers below, which need it for Discard.
    auto lease = [&] {
        try {
            return pool_.Take();
        } catch (const std::exception& e) {
            throw StoreError(std::string("postgresql: cannot connect: ") + e.what());
        }
    }();
    try {
        return body(lease->c);
    } catch (const pqxx::broken_connection& e) {
        lease.Discard();
        throw StoreError(std::string("postgresql: connection lost: ") + e.what());
    } catch (const pqxx::in_doubt_error& e) {
        // The connection was lost during the commit, so the changes may or may not be stored.
        // Repeating AddRun then is harmless, as the replay's hash finds the first row, but
        // repeating CreatePlayer can add a second player.
        lease.Discard();
        throw StoreError(std::string("postgresql: commit in doubt: ") + e.what());
    } catch (const StoreError&) {
        // AddRun's own StoreError already carries the prefix, so it passes unchanged.
        throw;
    } catch (const std::exception& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

// The factory copies the url because it may be called after the constructor's argument is gone.
PostgresStore::PostgresStore(const std::string& url)
    : pool_([url] { return std::make_unique<Connection>(url); }, kConnections) {
    With([](pqxx::connection& c) {
        pqxx::work tx(c);
        // Held until the transaction ends, so it has to come first and in the same transaction as
        // the schema. IF NOT EXISTS alone does not prevent errors when two sessions create the
        // same table at once.
        tx.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
        // Plain exec, since a parameterised call accepts only one statement and the schema holds
        // several.
        tx.exec(kSchema);
        tx.commit();
        return 0;
    });
}

PostgresStore::~PostgresStore() = default;

// Names are not unique: the id is what tells players apart. The hash is passed as binary because
// its bytes need not be valid text.
std::int64_t PostgresStore::CreatePlayer(const std::string& name, const std::string& tokenHash) {
    return With([&](pqxx::connection& c) {
        pqxx::work tx(c);
        const auto row = tx.exec_params1("INSERT INTO players(name, token_hash) VALUES ($1, $2) RETURNING id",
                                         name, pqxx::binarystring(tokenHash));
        tx.commit();
        return row[0].as<std::int64_t>();
    });
}

std::optional<PlayerRecord> PostgresStore::FindPlayer(std::int64_t id) {
    return With([&](pqxx::connection& c) -> std::optional<PlayerRecord> {
        pqxx::read_transaction tx(c);
        const pqxx::result r = tx.exec_params("SELECT id, name, token_hash FROM players WHERE id = $1", id);
        if (r.empty()) return std::nullopt;
        return PlayerRecord{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(),
                            pqxx::binarystring(r[0][2]).str()};
    });
}

// Run, best entry and rank share one transaction, so a failure leaves none of them behind. The
// entry returned is the player's best, not necessarily this run: with a best of 500, a run of 300
// is stored but the entry still shows 500, while a run of 700 replaces it.
RecordedRun PostgresStore::AddRun(std::int64_t player, const std::string& board, std::int64_t score,
                                  const std::string& replay, const std::string& replayHash) {
    return With([&](pqxx::connection& c) {
        pqxx::work tx(c);
        RecordedRun out;
        // A duplicate may have been stored under another board than the one passed now; its rank
        // is looked up where the run really is.
        std::string runBoard = board;
        // Two processes given the same replay at once: one inserts, the other finds its row.
        const pqxx::result inserted = tx.exec_params(
            "INSERT INTO runs(player_id, board, score, replay, replay_hash) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT(player_id, replay_hash) DO NOTHING RETURNING id",
            player, board, score, pqxx::binarystring(replay), pqxx::binarystring(replayHash));
        // No row back means this player's replay is already stored. If another transaction was
        // inserting it, the insert above waited for that one to finish, and at the default
        // isolation level the next statement sees its committed row.
        if (inserted.empty()) {
            const auto row =
                tx.exec_params1("SELECT id, board FROM runs WHERE player_id = $1 AND replay_hash = $2",
                                player, pqxx::binarystring(replayHash));
            out.run = row[0].as<std::int64_t>();
            runBoard = row[1].as<std::string>();
            out.duplicate = true;
        } else {
            out.run = inserted[0][0].as<std::int64_t>();
            // Strictly greater: an equal score keeps the earlier run, and with it the better place
            // among ties.
            tx.exec_params(
                "INSERT INTO best(board, player_id, score, run_id) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, run_id = "
                "excluded.run_id "
                "WHERE excluded.score > best.score",
                board, player, score, out.run);
        }
        auto entry = RankOf(tx, runBoard, player);
        // Thrown before the commit, so the run just inserted is rolled back as well.
        if (!entry) throw StoreError("postgresql: the run's board entry is missing after it was written");
        out.entry = *entry;
        tx.commit();
        return out;
    });
}

// Ranks can simply be counted from 1 because the query starts at offset 0 in rank order. A limit
// of zero or less returns early, without taking a connection.
std::vector<BoardEntry> PostgresStore::Top(const std::string& board, int limit) {
    std::vector<BoardEntry> out;
    if (limit <= 0) return out;
    return With([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        const pqxx::result r =
            tx.exec_params(kEntrySelect, board, static_cast<std::int64_t>(limit), std::int64_t{0});
        std::int64_t rank = 1;
        for (const auto& row : r)
            out.push_back({rank++, row[0].as<std::int64_t>(), row[1].as<std::string>(),
                           row[2].as<std::int64_t>(), row[3].as<std::int64_t>()});
        return out;
    });
}

std::optional<BoardEntry> PostgresStore::EntryOf(const std::string& board, std::int64_t player) {
    return With([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        return RankOf(tx, board, player);
    });
}

// The neighbours of an entry (score s, run r) by four short index ranges: the same score reached
// earlier and the next higher scores above it; the same score reached later and the next lower
// ones below. No OFFSET: that would walk every entry above.
std::vector<BoardEntry> PostgresStore::Around(const std::string& board, const BoardEntry& entry, int span) {
    constexpr const char* kSelect =
        "SELECT b.player_id, p.name, b.score, b.run_id FROM best b "
        "JOIN players p ON p.id = b.player_id WHERE b.board = $1 AND ";
    static const std::string kAboveSame =
        std::string(kSelect) + "b.score = $2 AND b.run_id < $3 ORDER BY b.run_id DESC LIMIT $4";
    // This range has no use for the run id, but fetch binds the same parameters to all four
    // queries, so $3 = $3 uses it without filtering anything. Rows come nearest first: the lowest
    // of the higher scores, and within it the latest run.
    static const std::string kAboveHigher =
        std::string(kSelect) + "b.score > $2 AND $3 = $3 ORDER BY b.score ASC, b.run_id DESC LIMIT $4";
    static const std::string kBelowSame =
        std::string(kSelect) + "b.score = $2 AND b.run_id > $3 ORDER BY b.run_id ASC LIMIT $4";
    static const std::string kBelowLower =
        std::string(kSelect) + "b.score < $2 AND $3 = $3 ORDER BY b.score DESC, b.run_id ASC LIMIT $4";
    return With([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        // Rank 0 is a placeholder until the whole list is known. The limit reaches zero when ties
        // alone have filled the span.
        auto fetch = [&](const std::string& sql, std::int64_t limit, std::vector<BoardEntry>& into) {
            if (limit <= 0) return;
            for (const auto& row : tx.exec_params(sql, board, entry.score, entry.run, limit))
                into.push_back({0, row[0].as<std::int64_t>(), row[1].as<std::string>(),
                                row[2].as<std::int64_t>(), row[3].as<std::int64_t>()});
        };
        std::vector<BoardEntry> above, below;
        fetch(kAboveSame, span, above);
        // Only the places the ties left free: with a span of 3 and one earlier tie, up to two
        // higher scores are fetched.
        fetch(kAboveHigher, span - static_cast<int>(above.size()), above);
        fetch(kBelowSame, span, below);
        fetch(kBelowLower, span - static_cast<int>(below.size()), below);
        // The rows above were gathered nearest first, so they are reversed to run from best to
        // worst.
        std::vector<BoardEntry> out(above.rbegin(), above.rend());
        out.push_back(entry);
        out.insert(out.end(), below.begin(), below.end());
        // Ranks follow from the given entry's rank rather than a new query: rank 10 with 3 rows
        // above starts at 7. Near the top fewer rows are found, so rank 2 with 1 above starts at
        // 1.
        const std::int64_t first = entry.rank - static_cast<std::int64_t>(above.size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i].rank = first + static_cast<std::int64_t>(i);
        return out;
    });
}

// Counts players rather than runs, as best holds one row per player and board.
std::int64_t PostgresStore::BoardSize(const std::string& board) {
    return With([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        return tx.exec_params1("SELECT COUNT(*) FROM best WHERE board = $1", board)[0].as<std::int64_t>();
    });
}

// Empty when no run has this id; otherwise the bytes as they were stored, decoded from BYTEA.
std::optional<std::string> PostgresStore::Replay(std::int64_t run) {
    return With([&](pqxx::connection& c) -> std::optional<std::string> {
        pqxx::read_transaction tx(c);
        const pqxx::result r = tx.exec_params("SELECT replay FROM runs WHERE id = $1", run);
        if (r.empty()) return std::nullopt;
        return pqxx::binarystring(r[0][0]).str();
    });
}

// Includes runs that did not improve a best score; a repeated replay adds no row and is not
// counted.
std::int64_t PostgresStore::RunCount(const std::string& board) {
    return With([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        return tx.exec_params1("SELECT COUNT(*) FROM runs WHERE board = $1", board)[0].as<std::int64_t>();
    });
}

// Covers all boards together. The index behind UNIQUE(player_id, replay_hash) starts with the
// player, so it can serve this lookup.
std::int64_t PostgresStore::PlayerRunCount(std::int64_t player) {
    return With([&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        return tx.exec_params1("SELECT COUNT(*) FROM runs WHERE player_id = $1", player)[0]
            .as<std::int64_t>();
    });
}

}  // namespace server
