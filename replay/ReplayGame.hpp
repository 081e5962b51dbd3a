#pragma once
// A recorded run played again in this process, in a runtime of its own: the game's scenes, the ads
// controller made ready as a session would have it, the clock and the rest restored as the run
// began, the play scene started where the run's started, and the recorded frames fed in one by one.
// Nothing is stored: settings live in memory and the data directory is never opened.
//
// The process-wide state the game still keeps outside the runtime (the game document, the ad
// network, the panels' manager, the settings store, the game-services stand-in) is set back to its
// start values when a game is made, so one process can play any number of replays, one at a time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/automation/Replay.hpp"

namespace engine {
class ReplayPlayer;
class Runtime;
}  // namespace engine

namespace Tarvel::Replays {

struct ReplayLimits {
    std::int64_t maxFrames = engine::Replay::kMaxFrames;  // a longer replay is refused unplayed
};

struct ReplayResult {
    enum class Status {
        Played,   // every frame was played (or the run ended); see `matches`
        Refused,  // not played: another build, over the limits
        Failed,   // the game could not be set up (fonts, renderer)
    };
    Status status = Status::Failed;
    std::int64_t stages = 0;  // the stage count the replayed run reached
    std::int64_t frames = 0;  // frames played
    bool ended = false;       // the game ended the run (its result, or a quit owed a record)
    // Ended in the recording's last frame with the recorded stage count, every outside question
    // asked where it was recorded: the run was reproduced.
    bool matches = false;
    bool stopped = false;  // the game quit before the recording's end (a watcher closed the window)
    std::string error;     // why not, one line
};

// Refused unless `replay` comes from this build and fits `limits`; the reason in `error`.
bool CheckReplay(const engine::Replay& replay, const ReplayLimits& limits, std::string* error);

// Plays `replay` headless to its end and emits the `replay` trace line. Safe to call repeatedly,
// never from inside another runtime's frame.
ReplayResult PlayReplay(const engine::Replay& replay, const ReplayLimits& limits = {});

struct ReplayGameOptions {
    bool window = false;   // a real window to watch in (else the headless target)
    std::string fontPath;  // --font: a font file instead of the system's
};

// The `replay` trace line for a result of `replay`.
void EmitReplayTrace(const ReplayResult& result, const engine::Replay& replay);

// The same, a frame at a time, for a host that draws it (a window) or tests that look inside.
class ReplayGame {
public:
    ReplayGame(const engine::Replay& replay, ReplayGameOptions options = {});
    ~ReplayGame();
    ReplayGame(const ReplayGame&) = delete;
    ReplayGame& operator=(const ReplayGame&) = delete;

    // False, with Error(), when the game could not be set up.
    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    // One recorded frame; false once every frame has been played or the run has ended.
    bool Frame();
    bool Done() const;
    // Where the replay stands (Status Played once Done).
    ReplayResult Result() const;

    engine::Runtime& Runtime() { return *_runtime; }

private:
    const engine::Replay& _replay;
    bool _ok = false;
    std::string _error;
    std::unique_ptr<engine::Runtime> _runtime;
    engine::ReplayPlayer* _player = nullptr;
};

}  // namespace Tarvel::Replays
