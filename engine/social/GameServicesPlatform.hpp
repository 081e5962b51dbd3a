#pragma once
// The stand-in game-services client. Activate() makes it the engine's social platform.
// Sign-in goes through a small dialog and fails at once while the network is off; scores go to a
// local leaderboard file, <data dir>/leaderboard.json. Process-wide, main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/social/GameServicesClientConfiguration.hpp"
#include "engine/social/LeaderboardScreen.hpp"
#include "engine/social/LocalLeaderboard.hpp"
#include "engine/social/SignInDialog.hpp"
#include "engine/social/Social.hpp"

namespace engine {

class GameServicesPlatform : public ISocialPlatform {
public:
    static constexpr const char* kLeaderboardFile = "leaderboard.json";

    static void InitializeInstance(const GameServicesClientConfiguration& config);
    static GameServicesPlatform& Instance();
    // Makes the instance the active social platform (Social) and returns it.
    static GameServicesPlatform& Activate();
    // When on, each sign-in, report and leaderboard screen is a line on stderr ("[game services] ...").
    // These never reach the engine's debug log or the trace.
    static inline bool DebugLogEnabled = false;

    bool Initialized() const { return initialized_; }
    const GameServicesClientConfiguration& Configuration() const { return config_; }

    // Where the leaderboard file lives. Unset (or ""), it is the directory of the settings file;
    // with in-memory settings the leaderboard is in memory too.
    static void SetDataDir(const std::string& dir);
    std::string LeaderboardPath() const;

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
    friend class Runtime;  // one per runtime, made by it
    GameServicesPlatform() = default;
    void Answer(bool signIn);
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
    SignInDialog dialog_;
    LeaderboardScreen screen_;
};

}  // namespace engine
