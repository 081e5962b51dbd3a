/*
 * Handles sign-in, scores, leaderboards and watched runs, either against a game server or on a
 * local board file; a non-null Client() selects the server's way. Authenticate queues its callers
 * and opens the dialog, Answer takes the player's choice, and Finish settles every queued caller
 * at once. Sign-in and score results leave through Later, so they arrive after the asking call has
 * returned. SubmitRun and OpenBoard set lastRunBoard_, which ShowLeaderboardUI then asks the
 * server for. Callbacks given to the client capture the platform, which is why the client is ended
 * first when things are torn down.
 */
#include "engine/social/GameServicesPlatform.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/automation/BuildIdentity.hpp"
#include "engine/automation/Replay.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Services.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/settings/SettingsFile.hpp"
#include "engine/social/GameServicesOverlayView.hpp"
#include "engine/social/Social.hpp"

namespace engine {

void GameServicesPlatform::InitializeInstance(const GameServicesClientConfiguration& config) {
    Instance().config_ = config;
    Instance().initialized_ = true;
}

GameServicesPlatform& GameServicesPlatform::Instance() {
    return Services::Get<GameServicesPlatform>();
}

GameServicesPlatform& GameServicesPlatform::Activate() {
    Social::SetActivePlatform(&Instance());
    return Instance();
}

void GameServicesPlatform::SetDataDir(const std::string& dir) {
    Instance().dataDir_ = dir;
}

// An empty result means there is no file: Client() then hands on an empty directory, and WatchRun
// falls back to the system's temporary directory.
std::string GameServicesPlatform::LeaderboardPath() const {
    namespace fs = std::filesystem;
    if (!dataDir_.empty()) return (fs::path(dataDir_) / kLeaderboardFile).string();
    const std::string settings = Settings::Current().Path();
    if (settings.empty()) return {};
    return (fs::path(settings).parent_path() / kLeaderboardFile).string();
}

void GameServicesPlatform::SetServerUrl(const std::string& url) {
    // The old client has to go first, because Client() returns an existing one without comparing
    // its URL. The call at the end makes the new client at once, which also sends the runs still
    // waiting.
    Instance().Disconnect();
    Instance().serverUrl_ = url;
    Instance().Client();
}

// Can be null even when HasServer() is true, since a client is not made without a runtime, so
// callers test the pointer and not the URL.
OnlineClient* GameServicesPlatform::Client() {
    if (serverUrl_.empty()) return nullptr;
    if (!client_) {
        if (!HasRuntime()) return nullptr;
        namespace fs = std::filesystem;
        const std::string board = LeaderboardPath();
        const std::string dir = board.empty() ? std::string() : fs::path(board).parent_path().string();
        // Captured on the main thread: the transport's thread posts answers to this runtime, and
        // Disconnect() ends that thread before the runtime goes.
        Runtime* rt = &Runtime::Current();
        client_ = std::make_unique<OnlineClient>(
            serverUrl_, dir,
            HttpTransport::Make(serverUrl_, [rt](std::function<void()> fn) { rt->Post(std::move(fn)); }));
        client_->debug = [this](const std::string& m) { Debug(m); };
        // Runs that waited from an earlier session go as soon as the game is up.
        client_->Flush(nullptr);
    }
    return client_.get();
}

void GameServicesPlatform::SubmitRun(const std::string& replay, std::uint64_t seed) {
    OnlineClient* c = Client();
    if (!c) return;
    // Until the server has given a seed dailySeed_ is 0; the first test keeps a run whose own seed
    // is 0 from passing as a daily one.
    lastRunBoard_ = dailySeed_ != 0 && seed == dailySeed_ ? "daily" : "all";
    lastSubmitted_ = c->Submit(replay, lastRunBoard_);
    // The new count is also the run's number for RunLink: the first run is 1.
    ++submitted_;
}

std::string GameServicesPlatform::RunLink(std::uint64_t run) const {
    // Only the last run's outbox name is kept, so only the newest number can match: after three
    // runs, 3 is looked up and 2 gives "". Zero is refused by itself because submitted_ starts
    // there.
    if (run == 0 || run != submitted_ || !client_) return "";
    return client_->RunLink(client_->RunId(lastSubmitted_));
}

void GameServicesPlatform::RequestDailySeed(std::function<void(std::uint64_t seed)> done) {
    OnlineClient* c = Client();
    if (!c) {
        // Posted, not called, so the answer comes later here too. `done` must be callable, as it
        // is not tested for empty.
        if (HasRuntime()) Application::Post([done = std::move(done)] { done(0); });
        return;
    }
    c->FetchDaily([this, done = std::move(done)](std::uint64_t seed) {
        // An answer of 0 goes to the caller but does not wipe a seed received earlier, which
        // SubmitRun goes on using.
        if (seed) dailySeed_ = seed;
        done(seed);
    });
}

void GameServicesPlatform::Disconnect() {
    client_.reset();
}

void GameServicesPlatform::OpenBoard(const std::string& board) {
    if (!HasServer()) return;
    // Set before the sign-in, because ShowLeaderboardUI reads it to choose the board. Any name
    // other than "daily" becomes "all".
    lastRunBoard_ = board == "daily" ? "daily" : "all";
    Social::LocalUser().Authenticate([](bool ok) {
        if (ok) Social::ShowLeaderboardUI();
    });
}

void GameServicesPlatform::WatchRun(std::int64_t run) {
    OnlineClient* c = Client();
    if (!c || run <= 0) return;
    // `ok` runs through every stage: fetched, readable and of this build, written to disk, taken
    // by the player. The first failure skips the stages after it, but the trace event is sent
    // either way.
    c->FetchReplay(run, [this, run](bool ok, std::string replay) {
        std::string path;
        if (ok) {
            // Only a run this build plays the same way is worth leaving the board for.
            engine::Replay parsed;
            std::string why;
            if (!Replay::Read(replay, &parsed, &why)) {
                ok = false;
                Debug("run " + std::to_string(run) + " is no replay: " + why);
            } else if (parsed.build != BuildIdentity()) {
                ok = false;
                Debug("run " + std::to_string(run) + " was recorded by another build (" + parsed.build + ")");
            }
        }
        if (ok) {
            namespace fs = std::filesystem;
            const std::string board = LeaderboardPath();
            const fs::path dir = board.empty() ? fs::temp_directory_path() : fs::path(board).parent_path();
            path = (dir / kWatchedRunFile).string();
            std::string error;
            // The player is given a path and not the text, so the replay has to be on disk before
            // it is asked.
            ok = SettingsFile::WriteAtomic(path, replay, &error);
            if (!ok) Log::Warn("game services: the run to watch could not be kept: " + error);
        }
        // The replay player says for itself what it thinks of the file (another build, say).
        const Renderer* renderer = Renderer::Current();
        if (ok) ok = platform::WatchReplay(path, renderer && !renderer->Headless());
        Debug(ok ? "watching run " + std::to_string(run)
                 : "run " + std::to_string(run) + " cannot be watched");
        Trace::Emit("social", {{"what", "watch"}, {"ok", ok}, {"run", run}});
    });
}

LocalLeaderboard& GameServicesPlatform::Leaderboard() {
    const std::string path = LeaderboardPath();
    // The flag forces the first Open even if the wanted path equals that of a board not yet
    // opened, as an empty path might.
    if (!boardOpened_ || path != board_.Path()) {
        board_.Open(path);
        boardOpened_ = true;
    }
    return board_;
}

void GameServicesPlatform::Authenticate(std::function<void(bool ok)> done) {
    if (OnlineClient* c = Client(); c && c->SignedIn() && !authenticated_) {
        // Signed in on this device before: the kept token is the sign-in.
        authenticated_ = true;
        userName_ = c->PlayerName();
    }
    if (authenticated_) return Later(std::move(done), true);
    // Comes after the kept sign-in above, so a player known on this device is signed in even while
    // the network is off.
    if (!HasRuntime() || !Application::NetworkReachable()) {
        Debug("sign-in failed, no network");
        return Later(std::move(done), false);
    }
    // Queued before the dialog is looked at, so a call made while it is up shares its answer and
    // no second dialog opens.
    waiting_.push_back(std::move(done));
    if (dialog_.Showing()) return;
    GameServicesOverlayView::Ensure();
    // The first sign-in asks for a name (starting from the system's user name); later ones use it.
    const std::string kept = LocalLeaderboard::SanitizeName(Settings::Current().GetString(kNameKey));
    // With no usable kept name the dialog starts from the environment's name and asks; otherwise
    // it offers the kept one without asking.
    dialog_.Open(
        kept.empty() ? PlayerNameFromEnvironment() : kept, [this](bool signIn) { Answer(signIn); },
        kept.empty());
}

void GameServicesPlatform::Answer(bool signIn) {
    const std::string name = dialog_.PlayerName();
    if (OnlineClient* c = Client(); c && signIn && Application::NetworkReachable()) {
        // The server makes the player; its answer (or its silence) decides.
        c->SignIn(name, [this](bool ok) { Finish(ok, client_ ? client_->PlayerName() : std::string()); });
        return;
    }
    // Reached on a cancel, without a network or without a client. The HasServer() test means that
    // once a server is set only its own answer can sign a player in, never this local path.
    const bool ok = signIn && HasRuntime() && Application::NetworkReachable() && !HasServer();
    Finish(ok, name);
}

void GameServicesPlatform::Finish(bool ok, const std::string& name) {
    if (ok) {
        authenticated_ = true;
        userName_ = name;
        // Stored only when it is new and not empty; a stored name is what lets the next sign-in
        // skip the question.
        if (!name.empty() && Settings::Current().GetString(kNameKey) != name)
            Settings::Current().SetString(kNameKey, name);
    }
    Debug(ok ? "signed in as " + name : "sign-in refused");
    // The list is taken over whole and the member cleared, since a moved-from vector has no
    // promised content, so the next sign-in starts with an empty queue.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) Later(std::move(done), ok);
}

void GameServicesPlatform::ReportScore(std::int64_t score, const std::string& boardId,
                                       std::function<void(bool ok)> done) {
    if (OnlineClient* c = Client()) {
        // A server counts runs it has played again, never a reported number: reporting sends the
        // runs that wait, and succeeds once the server has answered for all of them.
        if (!authenticated_ || !Application::NetworkReachable()) return Later(std::move(done), false);
        Debug("score " + std::to_string(score) + " not reported: the server counts verified runs");
        // The lambda is mutable because it moves the callback on to Later, so it is good for one
        // answer only.
        c->Flush([done = std::move(done)](bool ok) mutable { Later(std::move(done), ok); });
        return;
    }
    bool ok = false;
    if (!authenticated_) {
        Debug("score not reported, not signed in");
    } else if (!HasRuntime() || !Application::NetworkReachable()) {
        Debug("score not reported, no network");
    } else if (boardId.empty()) {
        Log::Warn("game services: a score was reported without a leaderboard id");
    } else {
        ok = Leaderboard().Report(boardId, userName_, score);
        // Kept even when the report failed, so the leaderboard screen opens on the board last
        // tried.
        lastBoard_ = boardId;
        Debug("reported " + std::to_string(score) + " to " + boardId + (ok ? "" : ", failed"));
    }
    Later(std::move(done), ok);
}

bool GameServicesPlatform::ShowLeaderboardUI() {
    if (!authenticated_) {
        Debug("leaderboard not shown, not signed in");
        return false;
    }
    if (OnlineClient* c = Client()) {
        // What was read last shows at once; the server's answer replaces it, or it stays.
        GameServicesOverlayView::Ensure();
        screen_.onWatch = [this](std::int64_t run) { WatchRun(run); };
        screen_.Show(lastRunBoard_, lastRows_);
        constexpr int kTop = 10;
        c->FetchBoard(lastRunBoard_, kTop, [this](bool ok, OnlineClient::Board board) {
            if (!ok) return;
            lastRows_ = board.rows;
            // The rows are kept for next time in any case, but an answer that comes after the
            // player closed the screen must not open it again.
            if (screen_.Showing()) screen_.Show(board.id, board.rows);
        });
        return true;
    }
    LocalLeaderboard& board = Leaderboard();
    std::string id = lastBoard_;
    if (id.empty() && !board.BoardIds().empty()) id = board.BoardIds().front();
    GameServicesOverlayView::Ensure();
    // The id stays empty when nothing was reported and the file holds no board; the screen opens
    // all the same.
    screen_.Open(id, board.Entries(id), userName_);
    Debug("leaderboard " + (id.empty() ? std::string("(none yet)") : id) + " shown");
    return true;
}

void GameServicesPlatform::Reset() {
    // First, so that no answer from the client can write into the fields cleared below.
    Disconnect();
    serverUrl_.clear();
    lastRows_.clear();
    dailySeed_ = 0;
    lastRunBoard_ = "all";
    lastSubmitted_.clear();
    authenticated_ = false;
    userName_.clear();
    waiting_.clear();
    dialog_.Abandon();
    screen_.Close();
    config_ = GameServicesClientConfiguration();
    initialized_ = false;
    DebugLogEnabled = false;
    dataDir_.clear();
    // Makes Leaderboard() open its file again even if the path comes out the same as before.
    boardOpened_ = false;
    lastBoard_.clear();
    board_ = LocalLeaderboard();
}

std::string GameServicesPlatform::PlayerNameFromEnvironment() {
    for (const char* var : {"USER", "LOGNAME"}) {
        const char* value = std::getenv(var);
        if (!value) continue;
        // A value with nothing usable in it counts as unset, and the next variable is tried.
        std::string name = LocalLeaderboard::SanitizeName(value);
        if (!name.empty()) return name;
    }
    return "Player";
}

void GameServicesPlatform::Debug(const std::string& message) const {
    // The client's own diagnostics, like a platform's system log: not the game's debug log, whose
    // lines (and trace) belong to the game alone.
    if (DebugLogEnabled) std::cerr << "[game services] " << message << '\n';
}

void GameServicesPlatform::Later(std::function<void(bool)> done, bool ok) {
    if (!HasRuntime()) {
        Log::Warn("game services: no runtime to deliver a result to; dropped");
        return;
    }
    // An empty `done` is allowed and is tested only when the queue gets to it.
    Application::Post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

}  // namespace engine
