#include "app/ReplayCommand.hpp"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/Replay.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/ui/Fonts.hpp"
#include "replay/ReplayGame.hpp"

namespace app {

namespace {
// After the run's last frame a watched replay stays up this long, so the result can be read.
constexpr int kLingerFrames = 180;

using Tarvel::Replays::ReplayResult;

// A replay played a frame at a time by the host's loop: as fast as it goes headless, at the
// display's pace in a window or a browser tab.
class ReplayApp : public engine::platform::FrameLoop {
public:
    explicit ReplayApp(engine::CommandLine options) : _options(std::move(options)) {}

    std::optional<int> Start() {
        if (std::string error; !engine::CommandLine::CheckOutputs(_options, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        if (_options.maxFrames > 0) _limits.maxFrames = _options.maxFrames;
        if (std::string error; !engine::Replay::ReadFile(_options.replayPath, &_replay, &error) ||
                               !Tarvel::Replays::CheckReplay(_replay, _limits, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        if (!_options.tracePath.empty() && !engine::Trace::Open(_options.tracePath)) return 1;
        Tarvel::Replays::ReplayGameOptions gameOptions;
        gameOptions.window = !_options.headless;
        gameOptions.fontPath = _options.fontPath;
        _game = std::make_unique<Tarvel::Replays::ReplayGame>(_replay, gameOptions);
        return std::nullopt;
    }

    bool Frame() override {
        if (!_game->Ok()) return false;
        if (_game->Frame()) return true;
        if (!_result) _result = _game->Result();
        engine::Runtime& rt = _game->Runtime();
        if (_options.headless || rt.HasQuit() || _linger >= kLingerFrames) return false;
        ++_linger;
        rt.RunFrame(engine::Runtime::kFixedDelta);
        return true;
    }

    int Finish() override {
        ReplayResult result;
        if (_game && _game->Ok()) {
            result = _result ? *_result : _game->Result();
        } else if (_game) {
            result.error = _game->Error();
        }
        _game.reset();
        // The last line, after the game's own, stamped with its last frame.
        if (result.status == ReplayResult::Status::Played) Tarvel::Replays::EmitReplayTrace(result, _replay);
        int status = 0;
        if (result.status != ReplayResult::Status::Played) {
            std::cerr << "upswing: " << result.error << '\n';
            status = 1;
        } else if (result.stopped && !_options.headless) {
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

private:
    engine::CommandLine _options;
    Tarvel::Replays::ReplayLimits _limits;
    engine::Replay _replay;
    std::unique_ptr<Tarvel::Replays::ReplayGame> _game;
    std::optional<ReplayResult> _result;
    int _linger = 0;
};
}  // namespace

int RunReplay(const engine::CommandLine& options) {
    auto replayApp = std::make_unique<ReplayApp>(options);
    if (auto failed = replayApp->Start()) return *failed;
    return engine::platform::RunFrameLoop(std::move(replayApp));
}

}  // namespace app
