// The same cases on both stores, each on a real database: SQLite in a temporary file, PostgreSQL
// started by the test.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <pqxx/pqxx>
#include <random>
#include <set>
#include <thread>

#include "server/Store.hpp"
#include "tests/server/TempDatabase.hpp"

namespace {

using server::BoardEntry;
using server::OpenStore;
using server::Store;

// The parameter is the kind of database, "sqlite" or "postgresql". Every case gets a new database
// in SetUp and talks to it through the Store interface; Exec goes around that interface.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        url_ = servertest::TempDatabase::NewUrl(GetParam());
        store_ = OpenStore(url_, "");
    }

    // SQL straight on the store's database, past the store.
    void Exec(const std::string& sql) {
        if (GetParam() == "sqlite") {
            sqlite3* db = nullptr;
            // Dropping the "sqlite:" prefix from the URL leaves the file path that SQLite expects.
            ASSERT_EQ(sqlite3_open(url_.substr(std::string("sqlite:").size()).c_str(), &db), SQLITE_OK);
            char* error = nullptr;
            const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
            EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
            // SQLite allocates the message, so its own function must free it; on success the
            // pointer is null, which sqlite3_free accepts.
            sqlite3_free(error);
            sqlite3_close(db);
        } else {
            pqxx::connection c(url_);
            pqxx::work tx(c);
            tx.exec(sql);
            // A pqxx transaction that is destroyed without a commit is rolled back, so the
            // statements would be lost.
            tx.commit();
        }
    }

    // Every entry's rank as EntryOf counts it, against its place in the board's full order.
    void ExpectRanksMatchTheOrder(const std::string& board) {
        // Only the first 100 entries are compared, which covers the boards built here: the largest
        // has 30 players.
        const auto all = store_->Top(board, 100);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto entry = store_->EntryOf(board, all[i].player);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->rank, static_cast<std::int64_t>(i + 1))
                << board << ": " << all[i].name << " at score " << all[i].score;
        }
    }

    std::int64_t Player(const std::string& name) { return store_->CreatePlayer(name, std::string(32, 'h')); }
    std::int64_t Run(std::int64_t player, std::int64_t score, const std::string& board = "all") {
        // The counter gives each run its own replay text and hash. A repeated hash from the same
        // player would count as a duplicate and not be kept as a new run.
        const std::string n = std::to_string(++runs_);
        return store_->AddRun(player, board, score, "replay " + n, "hash " + n).run;
    }

    std::string url_;
    std::unique_ptr<Store> store_;
    int runs_ = 0;
};

TEST_P(StoreTest, PlayersKeepTheirNameAndTokenHash) {
    // The leading zero byte is built by count, because a string made from a literal would end
    // there. 1 + 3 + 28 bytes make 32, the same length as the other hashes.
    std::string hash = std::string(1, '\0') + "\x01\xff\x7f";
    hash += std::string(28, '\x80');
    const auto a = store_->CreatePlayer("Ann", hash);
    const auto b = store_->CreatePlayer("Ann", std::string(32, 'x'));
    EXPECT_NE(a, b) << "two players may share a name; their ids tell them apart";
    auto found = store_->FindPlayer(a);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Ann");
    EXPECT_EQ(found->tokenHash, hash) << "raw bytes, zero bytes included, come back unchanged";
    EXPECT_FALSE(store_->FindPlayer(b + 1000));
}

TEST_P(StoreTest, AnEntryIsThePlayersBestAndTiesGoToWhoReachedItFirst) {
    const auto ann = Player("Ann"), bob = Player("Bob"), cat = Player("Cat");
    const auto annFirst = Run(ann, 10);
    Run(bob, 12);
    Run(ann, 7);                       // lower: Ann's entry stays 10
    const auto catTen = Run(cat, 10);  // equal to Ann's, later: ranked after her
    Run(ann, 10);                      // equal to her own best: the older run stays
    // The five runs leave three entries: Bob 12, Ann 10, Cat 10.
    const auto top = store_->Top("all", 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "Bob");
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[1].name, "Ann");
    EXPECT_EQ(top[1].score, 10);
    EXPECT_EQ(top[1].run, annFirst);
    EXPECT_EQ(top[2].name, "Cat");
    EXPECT_EQ(top[2].run, catTen);
    EXPECT_EQ(top[2].rank, 3);
    EXPECT_EQ(store_->BoardSize("all"), 3);
    EXPECT_EQ(store_->RunCount("all"), 5) << "every verified run is kept, not only the best";

    const auto beat = store_->AddRun(cat, "all", 20, "cat's best", "cat's best hash");
    EXPECT_EQ(beat.entry.rank, 1);
    EXPECT_EQ(beat.entry.run, beat.run);
    // Cat now has 20, so Bob's 12 is second. His run of 1 is stored but leaves his entry as it
    // was.
    const auto worse = store_->AddRun(bob, "all", 1, "bob low", "bob low hash");
    EXPECT_EQ(worse.entry.score, 12) << "the answer gives the player's entry, their best";
    EXPECT_EQ(worse.entry.rank, 2);
}

TEST_P(StoreTest, BoardsAreApart) {
    const auto ann = Player("Ann");
    Run(ann, 30, "all");
    Run(ann, 4, "daily-2027-01-02");
    EXPECT_EQ(store_->EntryOf("all", ann)->score, 30);
    EXPECT_EQ(store_->EntryOf("daily-2027-01-02", ann)->score, 4);
    EXPECT_FALSE(store_->EntryOf("daily-2027-01-03", ann));
    EXPECT_TRUE(store_->Top("daily-2027-01-03", 10).empty());
}

TEST_P(StoreTest, RanksAroundAPlayer) {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 12; ++i) {
        ids.push_back(Player("P" + std::to_string(i)));
        Run(ids.back(), 100 - i);  // P0 first, P11 last
    }
    // P6 scored 94 and the six players before it 95 to 100, which gives rank 7.
    const auto entry = store_->EntryOf("all", ids[6]);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->rank, 7);
    // The last argument is the number of neighbours on each side: ranks 5 to 9 around rank 7. At
    // either end of the board the missing side is cut off, not made up from the other, so three
    // entries remain.
    const auto around = store_->Around("all", *entry, 2);
    ASSERT_EQ(around.size(), 5u);
    EXPECT_EQ(around.front().rank, 5);
    EXPECT_EQ(around.front().name, "P4");
    EXPECT_EQ(around[2].name, "P6");
    EXPECT_EQ(around.back().name, "P8");
    EXPECT_EQ(around.back().rank, 9);
    const auto last = store_->Around("all", *store_->EntryOf("all", ids[11]), 2);
    ASSERT_EQ(last.size(), 3u) << "the end of the board";
    EXPECT_EQ(last.back().rank, 12);
    const auto first = store_->Around("all", *store_->EntryOf("all", ids[0]), 2);
    ASSERT_EQ(first.size(), 3u) << "the top of the board";
    EXPECT_EQ(first.front().rank, 1);
    // Ties: neighbours come in the ranking's order, by who reached the score first.
    const auto tieA = Player("TieA"), tieB = Player("TieB"), tieC = Player("TieC");
    // P5 already has 95, so four players tie in the order P5, TieA, TieB, TieC. They take ranks 6
    // to 9, and TieB is eighth.
    Run(tieA, 95);
    Run(tieB, 95);
    Run(tieC, 95);
    const auto tied = store_->EntryOf("all", tieB);
    const auto mid = store_->Around("all", *tied, 1);
    ASSERT_EQ(mid.size(), 3u);
    EXPECT_EQ(mid[0].name, "TieA");
    EXPECT_EQ(mid[2].name, "TieC");
    EXPECT_EQ(mid[1].rank, tied->rank);
    EXPECT_EQ(mid[0].rank + 2, mid[2].rank);
    EXPECT_EQ(store_->Top("all", 3).size(), 3u);
}

// A rank adds the entries at higher scores (kept counts) to the ties reached earlier: it must agree
// with the board's order through new entries, improvements, runs below a best, equal scores and
// two boards, with few distinct scores so that most entries are ties.
TEST_P(StoreTest, RanksAgreeWithTheBoardsOrderThroughImprovementsAndTies) {
    std::vector<std::int64_t> players;
    for (int i = 0; i < 30; ++i) players.push_back(Player("R" + std::to_string(i)));
    // The fixed seed repeats the same draws on each run, so a mismatch can be reproduced.
    std::mt19937 random(24);
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 40; ++i) {
            const auto p = players[random() % players.size()];
            // Scores run from 0 to 6 for 30 players, so ties are certain. About two runs in three
            // go to "all".
            Run(p, static_cast<std::int64_t>(random() % 7), random() % 3 ? "all" : "daily-2027-01-02");
        }
        // Checked after each batch of 40 runs rather than once at the end, so a count that goes
        // wrong shows up close to the runs that caused it.
        ExpectRanksMatchTheOrder("all");
        ExpectRanksMatchTheOrder("daily-2027-01-02");
    }
    // Index 10 of the top list is the eleventh entry. With two neighbours on each side it lands in
    // the middle of the five, at index 2.
    const auto around = store_->Around("all", *store_->EntryOf("all", store_->Top("all", 20)[10].player), 2);
    ASSERT_EQ(around.size(), 5u);
    EXPECT_EQ(around[2].rank, 11);
}

TEST_P(StoreTest, ADatabaseFromBeforeTheKeptCountsIsRankedRightOnceOpened) {
    std::vector<std::int64_t> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(Player("L" + std::to_string(i)));
        // The scores cycle through 0, 1 and 2: L0, L3 and L6 get 0, L1, L4 and L7 get 1, L2 and L5
        // get 2.
        Run(players.back(), i % 3);
    }
    // The store is closed before its tables are changed underneath it. Opening it again has to
    // make the counts from the entries still stored.
    store_.reset();
    // What a database written before the counts looks like: no table, nothing keeping it.
    if (GetParam() == "sqlite") {
        Exec(
            "DROP TRIGGER best_counts_insert; DROP TRIGGER best_counts_update; DROP TRIGGER "
            "best_counts_delete;"
            "DROP TABLE best_counts;");
    } else {
        Exec(
            "DROP TRIGGER best_counts_keep ON best; DROP FUNCTION best_counts_keep(); DROP TABLE "
            "best_counts;");
    }
    store_ = OpenStore(url_, "");
    ExpectRanksMatchTheOrder("all");
    // Five players are above 0, and L0 reached 0 before L3 and L6, so its rank is 5 + 1 = 6.
    EXPECT_EQ(store_->EntryOf("all", players[0])->rank, 6) << "the last of the three at score 0";
    // These runs improve existing entries, L0 from 0 to 5 and L1 from 1 to 2. Each must leave its
    // old score's count and join the new one, so they show that the counts are kept up again after
    // the reopening.
    Run(players[0], 5);
    Run(players[1], 2);
    ExpectRanksMatchTheOrder("all");
    EXPECT_EQ(store_->EntryOf("all", players[0])->rank, 1);
    // Opened once more, the counts are not made a second time on top of the kept ones.
    store_ = OpenStore(url_, "");
    // If the counts had been doubled, entries below the top score would get ranks that are too
    // large.
    ExpectRanksMatchTheOrder("all");
}

TEST_P(StoreTest, TheSameReplayIsKeptOnce) {
    const auto ann = Player("Ann"), bob = Player("Bob");
    const auto first = store_->AddRun(ann, "all", 9, "the replay", "h1");
    // The same player and hash again: the answer carries the first run's id, and no second run is
    // stored. Ann's one run and Bob's one give the count of 2 below.
    const auto again = store_->AddRun(ann, "all", 9, "the replay", "h1");
    EXPECT_FALSE(first.duplicate);
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.run, first.run);
    EXPECT_EQ(again.entry.rank, 1);
    EXPECT_FALSE(store_->AddRun(bob, "all", 9, "the replay", "h1").duplicate) << "per player, not per replay";
    EXPECT_EQ(store_->RunCount("all"), 2);
}

TEST_P(StoreTest, ReplaysComeBackByteForByte) {
    const auto ann = Player("Ann");
    std::string replay;
    // Since 7 is odd, the bytes pass through all 256 values before repeating, so zero bytes and
    // bytes above 127 are both covered.
    for (int i = 0; i < 300000; ++i) replay.push_back(static_cast<char>(i * 7));
    const auto run = store_->AddRun(ann, "all", 3, replay, "big").run;
    EXPECT_EQ(store_->Replay(run), replay);
    EXPECT_FALSE(store_->Replay(run + 1));
}

TEST_P(StoreTest, ConcurrentRunsAreAllKept) {
    constexpr int kThreads = 8, kEach = 25;
    std::vector<std::int64_t> players;
    for (int t = 0; t < kThreads; ++t) players.push_back(Player("T" + std::to_string(t)));
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread inserts only into its own set, so no lock is
    // needed.
    std::vector<std::set<std::int64_t>> ids(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // An exception that left a thread's function would end the whole program, so it is
                // counted here and checked after the joins.
                try {
                    const std::string r = std::to_string(t) + "/" + std::to_string(i);
                    // Thread numbers stay below 10, so i * 10 + t differs for every run and no two
                    // players tie.
                    ids[t].insert(store_->AddRun(players[t], "all", i * 10 + t, r, r).run);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    // The sets and the board are read only after all threads have finished.
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(store_->RunCount("all"), kThreads * kEach);
    std::set<std::int64_t> all;
    for (const auto& s : ids) all.insert(s.begin(), s.end());
    // The merged set drops repeated ids, so it reaches 8 * 25 = 200 only if no id was given twice.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach)) << "every run got its own id";
    const auto top = store_->Top("all", 100);
    ASSERT_EQ(top.size(), static_cast<std::size_t>(kThreads));
    for (std::size_t i = 0; i < top.size(); ++i) {
        // Each player's best comes from the last round, 240 + t, so the board runs from 247 for
        // thread 7 down to 240 for thread 0.
        EXPECT_EQ(top[i].score, (kEach - 1) * 10 + (kThreads - 1 - static_cast<int>(i)));
        EXPECT_EQ(top[i].rank, static_cast<std::int64_t>(i + 1));
    }
}

// The values serve twice: as the kind passed to NewUrl and as the suffix of the test name, where
// GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(OpenStoreTest, SaysWhatItCannotOpen) {
    EXPECT_THROW(OpenStore("mysql://x", ""), server::StoreError);
    // SQLite can create a missing file but not its missing directories.
    EXPECT_THROW(OpenStore("sqlite:/nonexistent-dir/x/y.db", ""), server::StoreError);
    EXPECT_THROW(OpenStore("postgresql://nobody@127.0.0.1:1/none", ""), server::StoreError);
    // None of these nested directories exist yet; opening the store must create them and put the
    // database file inside.
    const std::string dir = servertest::TempDatabase::NewDir() + "/made/for/it";
    auto store = OpenStore("", dir);
    EXPECT_STREQ(store->Kind(), "sqlite");
    EXPECT_TRUE(std::filesystem::exists(dir + "/upswing.db"));
}

}  // namespace
