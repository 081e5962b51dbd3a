/*
 * Keeps players, runs and each player's best run per board in one SQLite file. A method borrows a
 * connection from the pool, prepares or reuses a statement on it, and reads the rows into records;
 * locals are destroyed in reverse order, so statements are reset and transactions ended before the
 * connection goes back. AddRun is the one path that writes the rankings, and triggers keep the
 * per-score counts in step with it. RankOf and Around rely on the same order: higher score first,
 * then lower run id.
 */
#include "server/SqliteStore.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstring>

namespace server {

namespace {

constexpr int kConnections = 8;
// How long a connection keeps trying for a lock held by another one; after that the call fails and
// comes out as StoreError.
constexpr int kBusyTimeoutMs = 10000;

// Run at each start, so each statement must do no harm when repeated. `best` has one row per board
// and player, and best_rank matches the ranking order. When a player goes from 10 to 12, the
// update trigger lowers the count at 10 and raises the one at 12, or starts it at 1. A count that
// falls to 0 keeps its row, which adds nothing to a sum. AUTOINCREMENT never reuses an id, so a
// lower run id means an earlier run.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  token_hash BLOB NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS runs(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id),
  board TEXT NOT NULL,
  score INTEGER NOT NULL,
  replay BLOB NOT NULL,
  replay_hash BLOB NOT NULL,
  created_at INTEGER NOT NULL,
  UNIQUE(player_id, replay_hash));
CREATE INDEX IF NOT EXISTS runs_board ON runs(board);
CREATE TABLE IF NOT EXISTS best(
  board TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  run_id INTEGER NOT NULL REFERENCES runs(id),
  PRIMARY KEY(board, player_id));
CREATE INDEX IF NOT EXISTS best_rank ON best(board, score DESC, run_id);
-- How many entries each board has at each score, kept by the triggers below whoever writes `best`,
-- so a rank is a sum over the scores above plus a count of the ties, not a count of every entry above.
CREATE TABLE IF NOT EXISTS best_counts(
  board TEXT NOT NULL,
  score INTEGER NOT NULL,
  n INTEGER NOT NULL,
  PRIMARY KEY(board, score)) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS best_counts_insert AFTER INSERT ON best BEGIN
  INSERT INTO best_counts(board, score, n) VALUES (NEW.board, NEW.score, 1)
    ON CONFLICT(board, score) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER IF NOT EXISTS best_counts_update AFTER UPDATE OF board, score ON best
  WHEN OLD.board != NEW.board OR OLD.score != NEW.score BEGIN
  UPDATE best_counts SET n = n - 1 WHERE board = OLD.board AND score = OLD.score;
  INSERT INTO best_counts(board, score, n) VALUES (NEW.board, NEW.score, 1)
    ON CONFLICT(board, score) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER IF NOT EXISTS best_counts_delete AFTER DELETE ON best BEGIN
  UPDATE best_counts SET n = n - 1 WHERE board = OLD.board AND score = OLD.score;
END;
-- A database from before the counts: made once from the entries (the triggers keep them after).
INSERT INTO best_counts(board, score, n)
  SELECT board, score, COUNT(*) FROM best WHERE NOT EXISTS (SELECT 1 FROM best_counts)
  GROUP BY board, score;
)sql";

// Whole seconds of wall-clock time for the created_at columns. Ranking does not use them, so a
// clock that is set back cannot reorder ties.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Owns one database handle and the statements prepared on it. The handle is opened with NOMUTEX,
// so SQLite does no locking for it and only one thread may use it at a time.
class SqliteStore::Connection {
public:
    explicit Connection(const std::string& path) {
        const int rc = sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still leaves a handle, which holds the message and must be
            // closed. The text is copied first because closing frees it; a null handle is fine for
            // sqlite3_close.
            std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw StoreError("cannot open the database " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // FULL: each commit syncs the log, so an answered run survives a crash of the machine too.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    }
    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a handle that still has any.
        for (auto& [sql, st] : statements_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one or more statements that need no bindings and return no rows of interest. SQLite
    // allocates the message, so it is copied and then freed before the throw.
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("sqlite: " + why);
        }
    }

    // A prepared statement, reset and with its bindings cleared when the Query goes.
    class Query {
    public:
        Query(Connection& c, sqlite3_stmt* st) : c_(c), st_(st) {}
        // A statement left in mid-read would hold its snapshot of the database open. Clearing the
        // bindings also lets go of SQLite's copies, which for a replay may be large.
        ~Query() {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        }
        // Parameters count from 1 while the columns in Int and Text count from 0. Returning the
        // query lets binds be chained.
        Query& Bind(int i, std::int64_t v) {
            Check(sqlite3_bind_int64(st_, i, v));
            return *this;
        }
        Query& Bind(int i, const std::string& v) {
            // TRANSIENT makes SQLite copy the bytes, so the caller's string may go before Step
            // runs.
            Check(sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
            return *this;
        }
        // SQLite never treats a blob and a text as equal, even with the same bytes. Hashes must
        // therefore be bound this way both when stored and when looked up, or duplicates would not
        // be found.
        Query& BindBlob(int i, const std::string& v) {
            Check(sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
            return *this;
        }
        // True while there is a row to read.
        bool Step() {
            // A write does all its work in the first call and returns false. A broken constraint,
            // such as an unknown player id, ends in the throw.
            const int rc = sqlite3_step(st_);
            if (rc == SQLITE_ROW) return true;
            if (rc == SQLITE_DONE) return false;
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(c_.db_));
        }
        std::int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }
        std::string Text(int col) const {
            // Reads the raw bytes with their length, so zero bytes survive and the same method
            // serves for text and blobs. NULL and an empty blob both give a null pointer, hence an
            // empty string.
            const void* p = sqlite3_column_blob(st_, col);
            const int n = sqlite3_column_bytes(st_, col);
            return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
        }

    private:
        void Check(int rc) {
            if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(c_.db_));
        }
        Connection& c_;
        sqlite3_stmt* st_;
    };

    // Compiles each query once per connection and compares pointers, not text, so `sql` must stay
    // at the same address with the same content for the connection's life. Two live queries with
    // the same SQL would share one statement; the first must be gone before the second is
    // prepared.
    Query Prepare(const char* sql) {
        for (auto& [text, st] : statements_) {
            if (text == sql) return Query(*this, st);
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        statements_.emplace_back(sql, st);
        return Query(*this, st);
    }

    // Rolls back unless Commit() ran. IMMEDIATE takes the write lock up front, so two writers
    // never both read and then fail to upgrade.
    class Transaction {
    public:
        explicit Transaction(Connection& c) : c_(c) { c_.Exec("BEGIN IMMEDIATE"); }
        // `done_` is set only after COMMIT succeeds, so a failed commit is rolled back too. If
        // BEGIN throws, the object never existed and nothing is rolled back.
        ~Transaction() {
            if (!done_) sqlite3_exec(c_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            c_.Exec("COMMIT");
            done_ = true;
        }

    private:
        Connection& c_;
        bool done_ = false;
    };

    // Belongs to this connection, so inserts by others do not disturb it, but the next insert here
    // into a table with row ids replaces it.
    std::int64_t LastId() const { return sqlite3_last_insert_rowid(db_); }

private:
    sqlite3* db_ = nullptr;
    // Keyed by the SQL text's address: every query is a string literal below.
    std::vector<std::pair<const char*, sqlite3_stmt*>> statements_;
};

namespace {

constexpr const char* kEntrySelect =
    "SELECT b.player_id, p.name, b.score, b.run_id FROM best b JOIN players p ON p.id = b.player_id "
    "WHERE b.board = ?1 ORDER BY b.score DESC, b.run_id ASC LIMIT ?2 OFFSET ?3";

// The entries above: every one at a higher score (summed from the kept counts, one row per score),
// then the ties reached earlier (an index range on the same score).
constexpr const char* kRankOf =
    "SELECT b.player_id, p.name, b.score, b.run_id, "
    "  1 + COALESCE((SELECT SUM(c.n) FROM best_counts c WHERE c.board = b.board AND c.score > b.score), 0)"
    "    + (SELECT COUNT(*) FROM best o WHERE o.board = b.board AND o.score = b.score AND o.run_id < "
    "b.run_id) "
    "FROM best b JOIN players p ON p.id = b.player_id WHERE b.board = ?1 AND b.player_id = ?2";

// Nothing when the player has no entry on the board. With one entry at 20, two at 15, and the
// player at 10 behind one earlier tie, the rank is 1 + 3 + 1 = 5. COALESCE covers the top score,
// where a SUM over no rows is NULL. The rank is the last column but the first field of the record.
std::optional<BoardEntry> RankOf(SqliteStore::Connection& c, const std::string& board, std::int64_t player) {
    auto q = c.Prepare(kRankOf);
    q.Bind(1, board).Bind(2, player);
    if (!q.Step()) return std::nullopt;
    return BoardEntry{q.Int(4), q.Int(0), q.Text(1), q.Int(2), q.Int(3)};
}

}  // namespace

// The factory captures its own copy of the path, because the pool keeps it after the parameter is
// gone.
SqliteStore::SqliteStore(const std::string& path)
    : path_(path), pool_([path] { return std::make_unique<Connection>(path); }, kConnections) {
    auto c = pool_.Take();
    // In one transaction: a second process opening the same file sees all of it or none.
    Connection::Transaction tx(*c);
    c->Exec(kSchema);
    tx.Commit();
}

// Defined here, where Connection is a complete type, as destroying the pooled connections
// requires.
SqliteStore::~SqliteStore() = default;

std::int64_t SqliteStore::CreatePlayer(const std::string& name, const std::string& tokenHash) {
    auto c = pool_.Take();
    auto q = c->Prepare("INSERT INTO players(name, token_hash, created_at) VALUES (?1, ?2, ?3)");
    q.Bind(1, name).BindBlob(2, tokenHash).Bind(3, Now());
    // There is no explicit transaction, so the insert commits by itself in this step. The id is
    // read from the same borrowed connection, so no other caller's insert can come between.
    q.Step();
    return c->LastId();
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(std::int64_t id) {
    auto c = pool_.Take();
    auto q = c->Prepare("SELECT id, name, token_hash FROM players WHERE id = ?1");
    q.Bind(1, id);
    if (!q.Step()) return std::nullopt;
    return PlayerRecord{q.Int(0), q.Text(1), q.Text(2)};
}

// Stores a run once, raises the player's best if the run beats it, and returns the player's
// standing. The entry returned is the best one, not always this run: with a best of 15, a new run
// of 12 is stored but the entry still shows 15.
RecordedRun SqliteStore::AddRun(std::int64_t player, const std::string& board, std::int64_t score,
                                const std::string& replay, const std::string& replayHash) {
    auto c = pool_.Take();
    RecordedRun out;
    // The write lock is held from before the lookup, so two submissions of the same replay cannot
    // both find it missing.
    Connection::Transaction tx(*c);
    std::string runBoard = board;
    {
        auto q = c->Prepare("SELECT id, board FROM runs WHERE player_id = ?1 AND replay_hash = ?2");
        q.Bind(1, player).BindBlob(2, replayHash);
        if (q.Step()) {
            out.run = q.Int(0);
            out.duplicate = true;
            // A replay sent again is answered for the board it was first stored on, whatever board
            // the caller names now; the given score is ignored.
            runBoard = q.Text(1);
        }
    }
    if (!out.duplicate) {
        {
            auto q = c->Prepare(
                "INSERT INTO runs(player_id, board, score, replay, replay_hash, created_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            q.Bind(1, player)
                .Bind(2, board)
                .Bind(3, score)
                .BindBlob(4, replay)
                .BindBlob(5, replayHash)
                .Bind(6, Now());
            q.Step();
            // Read before the insert into `best`, which has row ids of its own and would replace
            // this one.
            out.run = c->LastId();
        }
        // Only a strictly higher score replaces the old best. An equal one keeps the earlier run
        // id, and with it the better place among ties.
        auto q = c->Prepare(
            "INSERT INTO best(board, player_id, score, run_id) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, run_id = excluded.run_id "
            "WHERE excluded.score > best.score");
        q.Bind(1, board).Bind(2, player).Bind(3, score).Bind(4, out.run);
        q.Step();
    }
    // Ranked before the commit, so no other writer can shift the board between the write and the
    // answer. A missing entry throws, which undoes the run as well.
    auto entry = RankOf(*c, runBoard, player);
    if (!entry) throw StoreError("sqlite: the run's board entry is missing after it was written");
    out.entry = *entry;
    tx.Commit();
    return out;
}

std::vector<BoardEntry> SqliteStore::Top(const std::string& board, int limit) {
    std::vector<BoardEntry> out;
    // SQLite takes a negative LIMIT as no limit, so it must not get that far.
    if (limit <= 0) return out;
    auto c = pool_.Take();
    auto q = c->Prepare(kEntrySelect);
    q.Bind(1, board).Bind(2, static_cast<std::int64_t>(limit)).Bind(3, std::int64_t{0});
    // Rows arrive in ranking order from the very top, so counting them gives the rank without
    // RankOf's sums.
    for (std::int64_t rank = 1; q.Step(); ++rank)
        out.push_back({rank, q.Int(0), q.Text(1), q.Int(2), q.Int(3)});
    return out;
}

std::optional<BoardEntry> SqliteStore::EntryOf(const std::string& board, std::int64_t player) {
    auto c = pool_.Take();
    return RankOf(*c, board, player);
}

// The neighbours of an entry (score s, run r) by four short index ranges: the same score reached
// earlier and the next higher scores above it; the same score reached later and the next lower
// ones below. No OFFSET: that would walk every entry above.
std::vector<BoardEntry> SqliteStore::Around(const std::string& board, const BoardEntry& entry, int span) {
    constexpr const char* kSelect =
        "SELECT b.player_id, p.name, b.score, b.run_id FROM best b "
        "JOIN players p ON p.id = b.player_id WHERE b.board = ?1 AND ";
    // Static, so each string keeps one address for Prepare's lookup; a string built per call would
    // break it.
    static const std::string kAboveSame =
        std::string(kSelect) + "b.score = ?2 AND b.run_id < ?3 ORDER BY b.run_id DESC LIMIT ?4";
    static const std::string kAboveHigher =
        std::string(kSelect) + "b.score > ?2 ORDER BY b.score ASC, b.run_id DESC LIMIT ?4";
    static const std::string kBelowSame =
        std::string(kSelect) + "b.score = ?2 AND b.run_id > ?3 ORDER BY b.run_id ASC LIMIT ?4";
    static const std::string kBelowLower =
        std::string(kSelect) + "b.score < ?2 ORDER BY b.score DESC, b.run_id ASC LIMIT ?4";
    auto c = pool_.Take();
    auto fetch = [&](const std::string& sql, std::int64_t limit, std::vector<BoardEntry>& into) {
        if (limit <= 0) return;
        auto q = c->Prepare(sql.c_str());
        // Two of the queries do not mention ?3, but SQLite numbers parameters up to the highest
        // used, ?4, so binding it is still valid. Ranks are filled in at the end.
        q.Bind(1, board).Bind(2, entry.score).Bind(3, entry.run).Bind(4, limit);
        while (q.Step()) into.push_back({0, q.Int(0), q.Text(1), q.Int(2), q.Int(3)});
    };
    std::vector<BoardEntry> above, below;
    fetch(kAboveSame, span, above);
    // Higher scores fill only what the ties left over: with span 3 and one tie above, two more are
    // fetched.
    fetch(kAboveHigher, span - static_cast<int>(above.size()), above);
    fetch(kBelowSame, span, below);
    fetch(kBelowLower, span - static_cast<int>(below.size()), below);
    // `above` was gathered from the nearest entry outwards, so it is reversed to read from the top
    // down.
    std::vector<BoardEntry> out(above.rbegin(), above.rend());
    out.push_back(entry);
    out.insert(out.end(), below.begin(), below.end());
    // Ranks are counted from the given entry: at rank 5 with two above and two below, they run
    // from 3 to 7. Near the top fewer rows are found above, so rank 2 with one above starts at 1.
    const std::int64_t first = entry.rank - static_cast<std::int64_t>(above.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i].rank = first + static_cast<std::int64_t>(i);
    return out;
}

// Counts players with an entry, as `best` has one row for each on a board.
std::int64_t SqliteStore::BoardSize(const std::string& board) {
    auto c = pool_.Take();
    auto q = c->Prepare("SELECT COUNT(*) FROM best WHERE board = ?1");
    q.Bind(1, board);
    return q.Step() ? q.Int(0) : 0;
}

std::optional<std::string> SqliteStore::Replay(std::int64_t run) {
    auto c = pool_.Take();
    auto q = c->Prepare("SELECT replay FROM runs WHERE id = ?1");
    q.Bind(1, run);
    // An unknown run gives nothing, which differs from a stored replay that is empty.
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
}

// Counts each stored run, including those that did not improve a best; a replay sent twice counts
// once per player.
std::int64_t SqliteStore::RunCount(const std::string& board) {
    auto c = pool_.Take();
    auto q = c->Prepare("SELECT COUNT(*) FROM runs WHERE board = ?1");
    q.Bind(1, board);
    return q.Step() ? q.Int(0) : 0;
}

std::int64_t SqliteStore::PlayerRunCount(std::int64_t player) {
    auto c = pool_.Take();
    // The index behind UNIQUE(player_id, replay_hash) starts with the player, so this needs no
    // index of its own.
    auto q = c->Prepare("SELECT COUNT(*) FROM runs WHERE player_id = ?1");
    q.Bind(1, player);
    return q.Step() ? q.Int(0) : 0;
}

}  // namespace server
