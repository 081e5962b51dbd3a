#pragma once
// The stand-in game-services client. Activate() makes it the engine's social platform.
// Sign-in goes through a small dialog and fails at once while the network is off; scores go to a
// local leaderboard file, <data dir>/leaderboard.json. The runtime's (Instance), main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/social/GameServicesClientConfiguration.hpp"
#include "engine/social/LeaderboardScreen.hpp"
#include "engine/social/LocalLeaderboard.hpp"
#include "engine/social/OnlineClient.hpp"
#include "engine/social/SignInDialog.hpp"
#include "engine/social/Social.hpp"

namespace engine {

class GameServicesPlatform : public ISocialPlatform {
public:
    static constexpr const char* kLeaderboardFile = "leaderboard.json";
    // The stored setting with the name the player chose at their first sign-in (set it beforehand,
    // in a headless game, to sign in without typing).
    static constexpr const char* kNameKey = "playername";

    static void InitializeInstance(const GameServicesClientConfiguration& config);
    static GameServicesPlatform& Instance();
    // Makes the instance the active social platform (Social) and returns it.
    static GameServicesPlatform& Activate();

    // When on, each sign-in, report and leaderboard screen is a line on stderr ("[game services] ...").
    // These never reach the engine's debug log or the trace.
    bool DebugLogEnabled = false;

    bool Initialized() const { return initialized_; }
    const GameServicesClientConfiguration& Configuration() const { return config_; }

    // Where the leaderboard file lives. Unset (or ""), it is the directory of the settings file;
    // with in-memory settings the leaderboard is in memory too.
    static void SetDataDir(const std::string& dir);
    std::string LeaderboardPath() const;

    // With a server ("http://host:port") the client is that server's: sign-in makes a player there
    // (once; the token is kept in the data directory), finished runs are sent to it as replays,
    // and the leaderboard screen shows its board. "" keeps the local board (the default).
    static void SetServerUrl(const std::string& url);
    bool HasServer() const { return !serverUrl_.empty(); }
    // The server's client, made at first use; null without a server.
    OnlineClient* Client();
    // A finished run, to be sent to the server (it waits in the data directory until the server
    // has answered for it); a run on the day's seed goes to the daily board. Nothing happens
    // without a server.
    void SubmitRun(const std::string& replay, std::uint64_t seed);
    // Runs handed to the server's client so far in this process.
    std::uint64_t SubmittedRuns() const { return submitted_; }
    // Where the server's page plays the `run`-th of them ("<server>/?run=ID"), once the server has
    // verified and kept it; empty before that, for any run but the last handed on, and offline.
    std::string RunLink(std::uint64_t run) const;
    // The day's seed as the server last gave it (0 before it has).
    std::uint64_t DailySeed() const { return dailySeed_; }
    // Asks the server for the day's seed; `done` gets it through the main-thread queue, 0 without
    // a server or an answer.
    void RequestDailySeed(std::function<void(std::uint64_t seed)> done);
    // Ends the server's client (its thread, its queued answers): before the runtime goes.
    void Disconnect();
    // Fetches the server's run `run` (a day's best, from the leaderboard screen's WATCH), keeps it
    // as kWatchedRunFile in the data directory and plays it with the replay player; the board stays.
    void WatchRun(std::int64_t run);
    static constexpr const char* kWatchedRunFile = "watched-run.json";
    // Signs in (a kept sign-in answers at once) and shows the server's `board` ("all", "daily"), as
    // the leaderboard button would: where a page comes back to after a watched run.
    void OpenBoard(const std::string& board);

    // ISocialPlatform. Results arrive through the main-thread queue.
    bool Authenticated() const override { return authenticated_; }
    std::string UserName() const override { return authenticated_ ? userName_ : std::string(); }
    // Already signed in: true. Network off: false, without a dialog. Otherwise the dialog decides;
    // several calls while it is up all get its answer.
    void Authenticate(std::function<void(bool ok)> done) override;
    // Fails while not signed in, while the network is off, for an empty board id, or when the file
    // cannot be written. A score below the player's best succeeds and changes nothing.
    void ReportScore(std::int64_t score, const std::string& boardId,
                     std::function<void(bool ok)> done) override;
    // Only for a signed-in player: the board last reported to, else the first one on file.
    bool ShowLeaderboardUI() override;

    SignInDialog& Dialog() { return dialog_; }
    LeaderboardScreen& Screen() { return screen_; }
    // The leaderboard at LeaderboardPath(), (re)opened when that path changes.
    LocalLeaderboard& Leaderboard();

    void SignOut() { authenticated_ = false; }
    // Signed out, dialog and screen closed without answers, configuration and data dir cleared (tests).
    void Reset();
    // $USER, else $LOGNAME, sanitised; "Player" when neither gives a usable name.
    static std::string PlayerNameFromEnvironment();

private:
    friend class ServiceTable;  // one per runtime, made by its services
    GameServicesPlatform() = default;
    void Answer(bool signIn);
    // Ends a sign-in: signed in as `name` when `ok`, and every waiting caller told.
    void Finish(bool ok, const std::string& name);
    void Debug(const std::string& message) const;
    // Posts `done(ok)`; false when there is no runtime to post to (dropped, with a warning).
    static void Later(std::function<void(bool)> done, bool ok);

    GameServicesClientConfiguration config_;
    bool initialized_ = false;
    bool authenticated_ = false;
    std::string userName_;
    std::vector<std::function<void(bool)>> waiting_;
    std::string dataDir_;
    bool boardOpened_ = false;
    std::string lastBoard_;
    LocalLeaderboard board_;
    std::string serverUrl_;
    std::unique_ptr<OnlineClient> client_;
    std::uint64_t dailySeed_ = 0;
    // The board the last run went to ("all" or "daily"): the leaderboard screen shows that one.
    std::string lastRunBoard_ = "all";
    std::uint64_t submitted_ = 0;
    std::string lastSubmitted_;  // the last run's name in the client's outbox
    // The server's board as last read, shown at once while a fresh one is asked for.
    std::vector<LeaderboardScreen::Row> lastRows_;
    SignInDialog dialog_;
    LeaderboardScreen screen_;
};

}  // namespace engine
