#include "app/App.hpp"

#include <chrono>
#include <iostream>

#include "content/GameScenes.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/ScriptPlayer.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"

namespace app {

App::App(engine::CommandLine options) : options_(std::move(options)) {}

App::~App() = default;

int App::Run() {
    const std::string dataDir = options_.dataDir.empty() ? engine::CommandLine::DefaultDataDir() : options_.dataDir;
    engine::Settings::Open(dataDir);
    if (options_.seed) {
        engine::Random::Seed(*options_.seed);
    } else {
        engine::Random::SeedFromClock();
    }
    if (!options_.tracePath.empty() && !engine::Trace::Open(options_.tracePath)) return 1;

    engine::Runtime rt;
    rt.SetNetworkReachable(options_.network);

    engine::ScriptPlayer script;
    if (!options_.scriptPath.empty()) {
        std::string error;
        if (!script.LoadFile(options_.scriptPath, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        rt.AddSystem(&script);
    }

    engine::AudioManager::Create(!options_.headless);

    content::RegisterScenes(rt.Scenes());
    rt.Scenes().LoadScene(content::kStartScene);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!rt.HasQuit()) {
        if (options_.maxFrames > 0 && rt.FrameCount() + 1 >= options_.maxFrames) {
            rt.Quit();
        }
        double dt = engine::Runtime::kFixedDelta;
        if (!options_.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        rt.RunFrame(dt);
    }

    const int status = script.ExitStatus();
    engine::AudioManager::Destroy();
    engine::Trace::Close();
    return status;
}

}  // namespace app
