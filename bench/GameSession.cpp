#include "bench/GameSession.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/AllocationCounter.hpp"
#include "core/GameDocument.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;
double Ns(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}
}  // namespace

// The autoplayer with a stopwatch and an allocation count around its turn.
class GameSession::TimedPlayer : public engine::System {
public:
    explicit TimedPlayer(Tarvel::Autoplay::AutoplayerOptions options) : player(options) {}
    void BeginFrame() override {
        TraceAllocations(false);
        const long long a0 = Allocations();
        const auto t0 = Clock::now();
        player.BeginFrame();
        ns = Ns(Clock::now() - t0);
        allocations = Allocations() - a0;
        TraceAllocations(true);
    }
    Tarvel::Autoplay::Autoplayer player;
    double ns = 0;
    long long allocations = 0;
};

GameSession::GameSession(std::uint64_t seed) {
    char dir[] = "/tmp/upswing-bench-XXXXXX";
    if (mkdtemp(dir)) dir_ = dir;
    Tarvel::Autoplay::AutoplayerOptions playerOptions;
    playerOptions.traceAims = false;
    player_ = std::make_unique<TimedPlayer>(playerOptions);
    Tarvel::Autoplay::HeadlessGameOptions options;
    options.seed = seed;
    options.dataDir = dir_;
    options.autoplay = false;
    options.driver = player_.get();
    game_ = std::make_unique<Tarvel::Autoplay::HeadlessGame>(options);
}

GameSession::~GameSession() {
    game_.reset();
    player_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

bool GameSession::Ok() const {
    return game_ && game_->Ok();
}

long long GameSession::Stage() const {
    return Tarvel::GameDocument::Instance().StageCount.Value();
}

FrameSample GameSession::Frame(bool draw) {
    FrameSample s;
    game_->SetDrawing(draw);
    engine::PhysicsWorld& physics = game_->Physics();
    const long long steps = physics.StepCount();
    const long long before = Stage();
    using Phase = Tarvel::Autoplay::Autoplayer::Phase;
    const bool ballBefore = player_->player.CurrentPhase() != Phase::Watching;
    const long long a0 = Allocations();
    const auto t0 = Clock::now();
    TraceAllocations(true);
    game_->RunFrame();
    TraceAllocations(false);
    const double total = Ns(Clock::now() - t0);
    const long long allocations = Allocations() - a0;
    s.playerNs = player_->ns;
    s.playerAllocations = player_->allocations;
    s.gameNs = total - s.playerNs;
    s.allocations = allocations - s.playerAllocations;
    if (physics.StepCount() != steps) s.box2dNs = physics.LastStepNanoseconds();
    s.stage = Stage();
    s.inPlay = ballBefore && player_->player.CurrentPhase() != Phase::Watching;
    s.caught = before >= 1 && s.stage > before;
    if (s.caught) climbed_ += s.stage - before;
    if (AllocationTraceWanted()) {
        std::fprintf(stderr, "== frame %lld stage %lld caught %d in_play %d allocations %lld\n", frames_,
                     s.stage, s.caught ? 1 : 0, s.inPlay ? 1 : 0, s.allocations);
    }
    ++frames_;
    return s;
}

bool GameSession::PlayTo(long long stage, long long maxFrames) {
    for (long long i = 0; i < maxFrames; ++i) {
        if (Stage() >= stage) return true;
        Frame(false);
    }
    return Stage() >= stage;
}

}  // namespace bench
