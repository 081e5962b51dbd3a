#include "bench/GameSession.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Callgrind's requests cost nothing outside valgrind; without its header profiling is left out.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// A toggle flips the collection state, so calls must come in pairs: one left out would invert what
// is collected from then on.
#define UPSWING_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#define UPSWING_DUMP_STATS(label) CALLGRIND_DUMP_STATS_AT(label)
#else
#define UPSWING_TOGGLE_COLLECT() ((void)0)
#define UPSWING_DUMP_STATS(label) ((void)(label))
#endif

#include "bench/AllocationCounter.hpp"
#include "core/GameDocument.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;

// "12,40,77": frame numbers, in any order.
std::vector<long long> FrameList(const char* text) {
    // A null text gives an empty list. Parsing stops at the first thing that is not a number and
    // keeps what came before it, so "12,,40" gives just 12.
    std::vector<long long> frames;
    for (const char* p = text; p && *p;) {
        char* end = nullptr;
        const long long n = std::strtoll(p, &end, 10);
        if (end == p) break;
        frames.push_back(n);
        p = *end == ',' ? end + 1 : end;
    }
    // Frame looks its number up by binary search, which needs ascending order.
    std::sort(frames.begin(), frames.end());
    return frames;
}
double Ns(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// The median gap between the readings of two back-to-back clock reads: one read's cost.
double ClockReadCost() {
    constexpr int kPairs = 4001;
    std::vector<double> gaps(kPairs);
    for (int round = 0; round < 2; ++round) {  // the first round warms the clock's code and data
        for (double& gap : gaps) {
            const auto a = Clock::now();
            const auto b = Clock::now();
            gap = Ns(b - a);
        }
    }
    // 4001 is odd, so index 2000 is the exact median with 2000 gaps on either side, and a few
    // interrupted pairs barely shift it where they would drag a mean upwards.
    std::nth_element(gaps.begin(), gaps.begin() + kPairs / 2, gaps.end());
    return gaps[kPairs / 2];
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
        // Frame has already switched collection on when this flag is set, so the first toggle
        // turns it off for the autoplayer's turn and the second turns it on again.
        if (collecting) UPSWING_TOGGLE_COLLECT();  // the instrument's instructions are not the game's
        player.BeginFrame();
        if (collecting) UPSWING_TOGGLE_COLLECT();
        phase = player.CurrentPhase();
        ns = Ns(Clock::now() - t0);
        allocations = Allocations() - a0;
        TraceAllocations(true);
    }
    Tarvel::Autoplay::Autoplayer player;
    // The last turn's figures, overwritten on each turn; Frame picks them up once RunFrame has
    // returned.
    double ns = 0;
    long long allocations = 0;
    bool collecting = false;  // callgrind collects in this frame
    Tarvel::Autoplay::Autoplayer::Phase phase = Tarvel::Autoplay::Autoplayer::Phase::Watching;
};

GameSession::GameSession(std::uint64_t seed, bool window)
    : profiled_(FrameList(std::getenv("UPSWING_PROFILE_FRAMES"))),
      listCatches_(std::getenv("UPSWING_LIST_CATCHES") != nullptr),
      dumpFrames_(std::getenv("UPSWING_DUMP_FRAMES") != nullptr),
      frameLog_(std::getenv("UPSWING_FRAME_LOG") != nullptr),
      clockReadNs_(ClockReadCost()) {
    if (frameLog_) {
        // An event's name, with what it was where the line says (a block burst, a sound's name).
        traceListener_ = engine::Trace::AddListener([this](const nlohmann::json& line) {
            frameEvents_ += ' ';
            frameEvents_ += line.value("event", std::string("?"));
            for (const char* key : {"what", "name"}) {
                const auto it = line.find(key);
                if (it != line.end() && it->is_string()) frameEvents_ += ":" + it->get<std::string>();
            }
        });
    }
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
    options.window = window;
    // UPSWING_BENCH_SIZE=WxH: another screen in pixels (a phone's at pixel ratio 3 is 1170x2532).
    if (const char* size = std::getenv("UPSWING_BENCH_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
            options.width = w;
            options.height = h;
        } else {
            std::fprintf(stderr, "UPSWING_BENCH_SIZE=%s is not WxH; drawing at %dx%d\n", size, options.width,
                         options.height);
        }
    }
    game_ = std::make_unique<Tarvel::Autoplay::HeadlessGame>(options);
    if (game_->Ok()) game_->Physics().SetStepTiming(true);
    // Any change: the stage sets the value back to false inside the notification of true, and a
    // later observer of that notification already reads false.
    gameOver_ = Tarvel::GameDocument::Instance().IsGameOver.SubscribeChanges(
        [this](const bool&) { runEnded_ = true; });
}

GameSession::~GameSession() {
    // Both callbacks capture this session, so they are unhooked before the teardown can fire them.
    // The game goes before the player it points to, and the directory last, once the game given it
    // is gone.
    if (traceListener_ >= 0) engine::Trace::RemoveListener(traceListener_);
    gameOver_.Dispose();
    game_.reset();
    player_.reset();
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing out of a destructor.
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
    // The physics counters run on across frames, so the frame's share is the difference from these
    // starting values.
    const long long steps = physics.StepCount();
    const long long stepNs = physics.StepNanoseconds();
    const long long before = Stage();
    // The subscription only ever sets this flag, so it is cleared before each frame.
    runEnded_ = false;
    using Phase = Tarvel::Autoplay::Autoplayer::Phase;
    const bool ballBefore = player_->player.CurrentPhase() != Phase::Watching;
    // frames_ is still the number of the frame about to run, counted from 0, so "0" in the list
    // picks the session's first.
    const bool profiled = dumpFrames_ || std::binary_search(profiled_.begin(), profiled_.end(), frames_);
    frameEvents_.clear();
    const long long a0 = Allocations();
    const auto t0 = Clock::now();
    TraceAllocations(true);
    player_->collecting = dumpFrames_;  // catch_profile.sh's figures keep the autoplayer's share
    if (profiled) UPSWING_TOGGLE_COLLECT();
    game_->RunFrame();
    if (profiled) UPSWING_TOGGLE_COLLECT();
    player_->collecting = false;
    TraceAllocations(false);
    const double total = Ns(Clock::now() - t0);
    const long long allocations = Allocations() - a0;
    s.playerNs = player_->ns;
    s.playerAllocations = player_->allocations;
    s.steps = physics.StepCount() - steps;
    // The stopwatches' own reads out (see the header): 2 for the frame's pair and the autoplayer's,
    // 2 a step in the frame, 1 a step in the step's time.
    const double reads = static_cast<double>(s.steps);
    // With 20 ns a read and 3 steps, 8 reads or 160 ns come off here, and 3 reads or 60 ns off the
    // Box2D time below.
    s.gameNs = total - s.playerNs - (2 + 2 * reads) * clockReadNs_;
    s.allocations = allocations - s.playerAllocations;
    if (s.steps > 0)
        s.box2dNs = static_cast<double>(physics.StepNanoseconds() - stepNs) - reads * clockReadNs_;
    s.stage = Stage();
    s.inPlay = ballBefore && player_->player.CurrentPhase() != Phase::Watching;
    // A count leaving 0 is no catch: 0 to 1 is left out, 3 to 4 is one.
    s.caught = before >= 1 && s.stage > before;
    s.runEnded = runEnded_;
    if (s.caught) climbed_ += s.stage - before;
    if (s.caught && listCatches_) std::fprintf(stderr, "catch_frame %lld\n", frames_);
    if (dumpFrames_) UPSWING_DUMP_STATS(("frame " + std::to_string(frames_)).c_str());
    // The player's phase as it acted this frame: a change marks a press, a release, a fling.
    const auto phase = static_cast<std::size_t>(player_->phase);
    // Compared with the phase of the previous frame's turn, so a phase held over many frames
    // counts as a touch only in its first.
    const bool phaseChanged = phase != lastPhase_;
    lastPhase_ = phase;
    s.touched = phaseChanged && (player_->phase == Phase::Pressing || player_->phase == Phase::Flying);
    if (frameLog_) {
        // Indexed by the phase's numeric value, so the names must keep the order of the Phase
        // enum.
        static constexpr const char* kPhases[] = {"watching", "settling", "pressing",
                                                  "dragging", "holding",  "flying"};
        if (phaseChanged) frameEvents_ += std::string(" player:") + kPhases[phase];
        std::fprintf(
            stderr,
            "frame_log %lld stage %lld caught %d in_play %d run_ended %d ns %.0f box2d_ns %.0f events%s\n",
            frames_, s.stage, s.caught ? 1 : 0, s.inPlay ? 1 : 0, s.runEnded ? 1 : 0, s.gameNs, s.box2dNs,
            frameEvents_.c_str());
    }
    if (AllocationTraceWanted()) {
        std::fprintf(stderr, "== frame %lld stage %lld caught %d in_play %d allocations %lld\n", frames_,
                     s.stage, s.caught ? 1 : 0, s.inPlay ? 1 : 0, s.allocations);
    }
    // Moved on last, so that the profile lookup and every line printed above carry the same number
    // for this frame.
    ++frames_;
    return s;
}

// The stage is tested before each frame, so a run already there plays none; the test after the
// loop covers the last frame allowed.
bool GameSession::PlayTo(long long stage, long long maxFrames) {
    for (long long i = 0; i < maxFrames; ++i) {
        if (Stage() >= stage) return true;
        Frame(false);
    }
    return Stage() >= stage;
}

}  // namespace bench
