#include "engine/social/GameServicesPlatform.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesOverlayView.hpp"
#include "engine/social/Social.hpp"

namespace engine {

void GameServicesPlatform::InitializeInstance(const GameServicesClientConfiguration& config) {
    Instance().config_ = config;
    Instance().initialized_ = true;
}

GameServicesPlatform& GameServicesPlatform::Instance() {
    return Runtime::Current().Service<GameServicesPlatform>();
}

GameServicesPlatform& GameServicesPlatform::Activate() {
    Social::SetActivePlatform(&Instance());
    return Instance();
}

void GameServicesPlatform::SetDataDir(const std::string& dir) {
    Instance().dataDir_ = dir;
}

std::string GameServicesPlatform::LeaderboardPath() const {
    namespace fs = std::filesystem;
    if (!dataDir_.empty()) return (fs::path(dataDir_) / kLeaderboardFile).string();
    const std::string settings = Settings::Current().Path();
    if (settings.empty()) return {};
    return (fs::path(settings).parent_path() / kLeaderboardFile).string();
}

LocalLeaderboard& GameServicesPlatform::Leaderboard() {
    const std::string path = LeaderboardPath();
    if (!boardOpened_ || path != board_.Path()) {
        board_.Open(path);
        boardOpened_ = true;
    }
    return board_;
}

void GameServicesPlatform::Authenticate(std::function<void(bool ok)> done) {
    if (authenticated_) return Later(std::move(done), true);
    if (!Runtime::Exists() || !Runtime::Current().NetworkReachable()) {
        Debug("sign-in failed, no network");
        return Later(std::move(done), false);
    }
    waiting_.push_back(std::move(done));
    if (dialog_.Showing()) return;
    GameServicesOverlayView::Ensure();
    dialog_.Open(PlayerNameFromEnvironment(), [this](bool signIn) { Answer(signIn); });
}

void GameServicesPlatform::Answer(bool signIn) {
    const std::string name = dialog_.PlayerName();
    const bool ok = signIn && Runtime::Exists() && Runtime::Current().NetworkReachable();
    if (ok) {
        authenticated_ = true;
        userName_ = name;
    }
    Debug(ok ? "signed in as " + name : "sign-in refused");
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) Later(std::move(done), ok);
}

void GameServicesPlatform::ReportScore(std::int64_t score, const std::string& boardId,
                                       std::function<void(bool ok)> done) {
    bool ok = false;
    if (!authenticated_) {
        Debug("score not reported, not signed in");
    } else if (!Runtime::Exists() || !Runtime::Current().NetworkReachable()) {
        Debug("score not reported, no network");
    } else if (boardId.empty()) {
        Log::Warn("game services: a score was reported without a leaderboard id");
    } else {
        ok = Leaderboard().Report(boardId, userName_, score);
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
    LocalLeaderboard& board = Leaderboard();
    std::string id = lastBoard_;
    if (id.empty() && !board.BoardIds().empty()) id = board.BoardIds().front();
    GameServicesOverlayView::Ensure();
    screen_.Open(id, board.Entries(id), userName_);
    Debug("leaderboard " + (id.empty() ? std::string("(none yet)") : id) + " shown");
    return true;
}

void GameServicesPlatform::Reset() {
    authenticated_ = false;
    userName_.clear();
    waiting_.clear();
    dialog_.Abandon();
    screen_.Close();
    config_ = GameServicesClientConfiguration();
    initialized_ = false;
    dataDir_.clear();
    boardOpened_ = false;
    lastBoard_.clear();
    board_ = LocalLeaderboard();
}

std::string GameServicesPlatform::PlayerNameFromEnvironment() {
    for (const char* var : {"USER", "LOGNAME"}) {
        const char* value = std::getenv(var);
        if (!value) continue;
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
    if (!Runtime::Exists()) {
        Log::Warn("game services: no runtime to deliver a result to; dropped");
        return;
    }
    Runtime::Current().Post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

}  // namespace engine
