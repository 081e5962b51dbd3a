#pragma once
// One headless game under the autoplayer, measured frame by frame: the whole frame's time with the
// autoplayer's own share taken out (it is the instrument, not the game), the time inside Box2D's
// Step during the frame (timed by the physics world around the call), the heap allocations of the frame (the
// autoplayer's apart), and whether a point caught the ball in it.
// The stopwatches' own clock reads are instrument too, and are taken out of both times: a read
// costs about 20 ns here, and a frame holds several (its own, the autoplayer's, two per step).
// Between the readings of two back-to-back reads lies one read's cost; the session measures that
// once (the median of many such pairs) and takes from each interval the reads that lie inside it:
// one from a step's time, and from the frame's one for its own pair, one left by the autoplayer's
// pair (the other is inside the autoplayer's share, taken out already) and two for each step's pair.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/Autoplayer.hpp"
#include "autoplay/HeadlessGame.hpp"
#include "engine/core/Disposable.hpp"

namespace bench {

struct FrameSample {
    double gameNs = 0;          // the frame without the autoplayer
    double playerNs = 0;        // the autoplayer's share
    double box2dNs = 0;         // inside Box2D's Step during the frame (0 when no step ran)
    long long steps = 0;        // Box2D steps in the frame
    long long allocations = 0;  // the frame's, without the autoplayer's
    long long playerAllocations = 0;
    bool caught = false;    // StageCount went up in a run under way
    bool inPlay = false;    // a ball was on the stage through the frame (no menu, no loading)
    bool runEnded = false;  // IsGameOver turned true in the frame (the run's end, not play)
    bool touched = false;   // the autoplayer put its finger down or let go (flung) in the frame
    long long stage = 0;    // StageCount after the frame
};

class GameSession {
public:
    // `window`: draw into a real window (SDL's accelerated renderer) rather than the software target.
    explicit GameSession(std::uint64_t seed, bool window = false);
    ~GameSession();
    bool Ok() const;

    FrameSample Frame(bool draw);
    // Plays on (measuring nothing) until the run under way stands at `stage` or more; false when it
    // did not within `maxFrames`.
    bool PlayTo(long long stage, long long maxFrames);
    long long Stage() const;
    // Catches since the session began, over every run.
    long long Climbed() const { return climbed_; }
    long long Frames() const { return frames_; }
    // What one read of the stopwatches' clock costs, as measured at the start.
    double ClockReadNs() const { return clockReadNs_; }
    Tarvel::Autoplay::HeadlessGame& Game() { return *game_; }

private:
    class TimedPlayer;
    std::string dir_;
    std::unique_ptr<TimedPlayer> player_;
    std::unique_ptr<Tarvel::Autoplay::HeadlessGame> game_;
    // UPSWING_PROFILE_FRAMES: the frames callgrind collects in (bench/tools/catch_profile.sh);
    // UPSWING_LIST_CATCHES: each catch's frame number on stderr.
    std::vector<long long> profiled_;
    bool listCatches_ = false;
    // UPSWING_DUMP_FRAMES: callgrind collects in every frame and dumps each on its own, so each
    // frame's instructions can be read apart (bench/tools/frame_profile.sh).
    bool dumpFrames_ = false;
    // UPSWING_FRAME_LOG: one line per frame on stderr with what it did, its trace events among it
    // (a listener makes the game build its trace lines, so not for timing or with callgrind).
    bool frameLog_ = false;
    int traceListener_ = -1;
    std::string frameEvents_;
    std::size_t lastPhase_ = 0;
    double clockReadNs_ = 0;
    long long climbed_ = 0;
    long long frames_ = 0;
    // Set when IsGameOver changes: it turns true and back to false in the frame a run ends.
    bool runEnded_ = false;
    engine::Disposable gameOver_;
};

}  // namespace bench
