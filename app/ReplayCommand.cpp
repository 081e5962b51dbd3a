#include "app/ReplayCommand.hpp"

#include <iostream>
#include <string>

#include "engine/automation/Replay.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Fonts.hpp"
#include "replay/ReplayGame.hpp"

namespace app {

namespace {
// After the run's last frame the window stays this long, so the result can be read.
constexpr int kLingerFrames = 180;

Tarvel::Replays::ReplayResult Watch(const engine::Replay& replay) {
    Tarvel::Replays::ReplayResult result;
    {
        Tarvel::Replays::ReplayGameOptions options;
        options.window = true;
        Tarvel::Replays::ReplayGame game(replay, options);
        if (!game.Ok()) {
            result.error = game.Error();
            return result;
        }
        while (game.Frame()) {
        }
        result = game.Result();
        engine::Runtime& rt = game.Runtime();
        for (int i = 0; i < kLingerFrames && !rt.HasQuit(); ++i) rt.RunFrame(engine::Runtime::kFixedDelta);
    }
    Tarvel::Replays::EmitReplayTrace(result, replay);
    return result;
}
}  // namespace

int RunReplay(const engine::CommandLine& options) {
    if (std::string error; !engine::CommandLine::CheckOutputs(options, &error)) {
        std::cerr << "upswing: " << error << '\n';
        return 2;
    }
    engine::Replay replay;
    Tarvel::Replays::ReplayLimits limits;
    if (options.maxFrames > 0) limits.maxFrames = options.maxFrames;
    if (std::string error; !engine::Replay::ReadFile(options.replayPath, &replay, &error) ||
                           !Tarvel::Replays::CheckReplay(replay, limits, &error)) {
        std::cerr << "upswing: " << error << '\n';
        return 2;
    }
    engine::Fonts::SetOverride(options.fontPath);
    if (!options.tracePath.empty() && !engine::Trace::Open(options.tracePath)) return 1;
    const Tarvel::Replays::ReplayResult result =
        options.headless ? Tarvel::Replays::PlayReplay(replay, limits) : Watch(replay);
    int status = 0;
    if (result.status != Tarvel::Replays::ReplayResult::Status::Played) {
        std::cerr << "upswing: " << result.error << '\n';
        status = result.status == Tarvel::Replays::ReplayResult::Status::Refused ? 2 : 1;
    } else if (result.stopped && !options.headless) {
        // The watcher closed the window: nothing went wrong.
    } else if (!result.matches) {
        std::cerr << "upswing: " << result.error << '\n';
        status = 3;
    }
    if (std::string error; !engine::Trace::Close(&error)) {
        std::cerr << "upswing: " << error << '\n';
        status = status ? status : 1;
    }
    return status;
}

}  // namespace app
