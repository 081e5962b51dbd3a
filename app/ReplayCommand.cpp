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
    explicit ReplayApp(engine::CommandLine options) : options_(std::move(options)) {}

    std::optional<int> Start() {
        if (std::string error; !engine::CommandLine::CheckOutputs(options_, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        if (options_.maxFrames > 0) limits_.maxFrames = options_.maxFrames;
        if (std::string error; !engine::Replay::ReadFile(options_.replayPath, &replay_, &error) ||
                               !Tarvel::Replays::CheckReplay(replay_, limits_, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        engine::Fonts::SetOverride(options_.fontPath);
        if (!options_.tracePath.empty() && !engine::Trace::Open(options_.tracePath)) return 1;
        Tarvel::Replays::ReplayGameOptions gameOptions;
        gameOptions.window = !options_.headless;
        game_ = std::make_unique<Tarvel::Replays::ReplayGame>(replay_, gameOptions);
        return std::nullopt;
    }

    bool Frame() override {
        if (!game_->Ok()) return false;
        if (game_->Frame()) return true;
        if (!result_) result_ = game_->Result();
        engine::Runtime& rt = game_->Runtime();
        if (options_.headless || rt.HasQuit() || linger_ >= kLingerFrames) return false;
        ++linger_;
        rt.RunFrame(engine::Runtime::kFixedDelta);
        return true;
    }

    int Finish() override {
        ReplayResult result;
        if (game_ && game_->Ok()) {
            result = result_ ? *result_ : game_->Result();
        } else if (game_) {
            result.error = game_->Error();
        }
        game_.reset();
        // The last line, after the game's own, stamped with its last frame.
        if (result.status == ReplayResult::Status::Played) Tarvel::Replays::EmitReplayTrace(result, replay_);
        int status = 0;
        if (result.status != ReplayResult::Status::Played) {
            std::cerr << "upswing: " << result.error << '\n';
            status = 1;
        } else if (result.stopped && !options_.headless) {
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
    engine::CommandLine options_;
    Tarvel::Replays::ReplayLimits limits_;
    engine::Replay replay_;
    std::unique_ptr<Tarvel::Replays::ReplayGame> game_;
    std::optional<ReplayResult> result_;
    int linger_ = 0;
};
}  // namespace

int RunReplay(const engine::CommandLine& options) {
    auto replayApp = std::make_unique<ReplayApp>(options);
    if (auto failed = replayApp->Start()) return *failed;
    return engine::platform::RunFrameLoop(std::move(replayApp));
}

}  // namespace app
