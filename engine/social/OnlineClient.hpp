#pragma once
// The game's side of the leaderboard server: the player's credentials, kept in the data
// directory (services.json, readable by its owner only), the finished runs waiting to be sent
// (outbox/, one file a run, written durably before anything is sent), and the requests that sign
// in, send runs and read boards. A run's file goes only once the server has answered for it:
// 200 (kept) or 422 (refused for good); any other outcome leaves it for the next attempt, and the
// server keeps a replay sent twice once, so a lost answer cannot make a run count twice.
// Only the data directory's owner (the desktop game holding its lock, the browser tab holding the
// page's) signs in and sends what waits there: a second game or tab on the same data sends its own
// runs, from memory, under the owner's kept sign-in, so nothing is sent twice and no second player
// is made that could not be kept.
// Main thread only; answers come through the transport's delivery (the main-thread queue).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/social/HttpTransport.hpp"
#include "engine/social/LeaderboardScreen.hpp"

namespace engine {

class OnlineClient {
public:
    struct Board {
        std::string id;
        std::vector<LeaderboardScreen::Row> rows;  // the top entries, then the player's own when lower
        std::int64_t playerRank = 0;               // 0 when the player is not on it
    };

    static constexpr const char* kCredentialsFile = "services.json";
    static constexpr const char* kOutboxDir = "outbox";

    // `dataDir` "" keeps everything in memory (nothing waits across a restart then).
    OnlineClient(std::string serverUrl, std::string dataDir, std::unique_ptr<HttpTransport> transport);

    const std::string& ServerUrl() const { return serverUrl_; }
    bool SignedIn() const { return player_ > 0; }
    std::int64_t PlayerId() const { return player_; }
    const std::string& PlayerName() const { return name_; }
    // Whether this game owns the data directory's outbox and sign-in (see above).
    bool OwnsStoredData() const { return owner_; }

    // Asks the server for a player named `name` and keeps the token; false when the server cannot
    // be reached or refuses (the reason goes to the debug stream).
    void SignIn(const std::string& name, std::function<void(bool ok)> done);
    // Keeps `replay` in the outbox, then sends what waits. `board` is "all" or "daily". Returns the
    // run's name in the outbox, by which RunId finds it once the server has answered.
    std::string Submit(const std::string& replay, const std::string& board);
    // The server's id for the run Submit named `name`, once the server has verified and kept it in
    // this session; 0 before that, or when it was refused or not sent from here.
    std::int64_t RunId(const std::string& name) const;
    // Where the page of the server plays the run `id`: "<server>/?run=ID" (the page's own origin
    // when the server is the page's); empty when there is no address to give.
    std::string RunLink(std::int64_t id) const;
    // Sends every waiting run, one after the other; `done` (may be empty) gets whether the server
    // answered for all of them.
    void Flush(std::function<void(bool ok)> done);
    // The top `limit` of `board` ("all", "daily") with the player's own rank.
    void FetchBoard(const std::string& board, int limit, std::function<void(bool ok, Board)> done);
    // A kept run's replay as it was sent (GET /api/v1/runs/RUN/replay); false when it cannot be had.
    void FetchReplay(std::int64_t run, std::function<void(bool ok, std::string replay)> done);
    // Today's seed (UTC) as the server hands it out; `done` gets 0 when it cannot be had.
    void FetchDaily(std::function<void(std::uint64_t seed)> done);
    // Requests to the server not yet answered.
    int InFlight() const { return transport_ ? transport_->InFlight() : 0; }
    // Runs waiting to be sent, oldest first (their file names).
    std::vector<std::string> Waiting() const;

    // Where the client's diagnostics go (sign-in refused, a run refused): the game services'
    // own debug stream.
    std::function<void(const std::string&)> debug;

private:
    void LoadCredentials();
    bool SaveCredentials();
    void SendNext();
    // Notes the server's id of the run `name` from its answer, when the answer says it was verified.
    void Kept(const std::string& name, const std::string& answer);
    std::string OutboxPath() const;

    std::string serverUrl_;
    std::string dataDir_;
    std::unique_ptr<HttpTransport> transport_;
    std::int64_t player_ = 0;
    std::string name_;
    std::string token_;
    bool owner_ = true;
    // With no data directory the outbox is this list of (name, replay) instead.
    std::vector<std::pair<std::string, std::string>> memoryOutbox_;
    bool sending_ = false;
    std::vector<std::function<void(bool)>> flushed_;
    std::uint64_t counter_ = 0;
    // The server's ids of the runs it kept lately, by their names in the outbox (a few only: a
    // link is asked for the run that just ended).
    std::vector<std::pair<std::string, std::int64_t>> kept_;
    // Answers already in the main-thread queue when the client goes find this expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
