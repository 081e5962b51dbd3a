#include "app/App.hpp"

#include <chrono>
#include <iostream>
#include <memory>

#include "app/QuitOnSignal.hpp"
#include "autoplay/Autoplayer.hpp"
#include "content/GameScenes.hpp"
#include "engine/ads/AdCommands.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/ScriptPlayer.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputCommands.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderCommands.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/UISystem.hpp"

namespace app {

App::App(engine::CommandLine options) : options_(std::move(options)) {}

App::~App() = default;

int App::Run() {
    const std::string dataDir =
        options_.dataDir.empty() ? engine::CommandLine::DefaultDataDir() : options_.dataDir;
    engine::Settings::Open(dataDir);
    if (options_.seed) {
        engine::Random::Seed(*options_.seed);
    } else {
        engine::Random::SeedFromClock();
    }
    if (!options_.tracePath.empty() && !engine::Trace::Open(options_.tracePath)) return 1;

    engine::RegisterInputCommands();
    engine::RegisterRenderCommands();
    engine::RegisterAdCommands();

    engine::Runtime rt;
    rt.SetNetworkReachable(options_.network);
    QuitOnSignal quitOnSignal;

    // Systems run in this order in every slot: script, autoplayer, input, UI, touch gestures, physics,
    // drawing. The autoplayer injects its finger before input reads the frame's events, as a script does.
    engine::ScriptPlayer script;
    if (!options_.scriptPath.empty()) {
        std::string error;
        if (!script.LoadFile(options_.scriptPath, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        rt.AddSystem(&script);
    }
    std::unique_ptr<Tarvel::Autoplay::Autoplayer> autoplayer;
    if (options_.autoplay) {
        autoplayer = std::make_unique<Tarvel::Autoplay::Autoplayer>();
        rt.AddSystem(autoplayer.get());
    }
    engine::RendererOptions ro;
    ro.headless = options_.headless;
    ro.width = options_.windowWidth;
    ro.height = options_.windowHeight;
    // Nobody watches a headless run: draw only what is captured (screenshots render on demand).
    ro.drawEveryFrame = !options_.headless;
    auto renderer = std::make_unique<engine::Renderer>(ro);
    if (!renderer->Ok()) {
        std::cerr << "upswing: cannot create a renderer" << (options_.headless ? "" : "; try --headless")
                  << '\n';
        return 1;
    }
    engine::Fonts::SetOverride(options_.fontPath);
    if (std::string error; !engine::Fonts::Init(&error)) {
        std::cerr << "upswing: " << error << '\n';
        return 1;
    }
    engine::Input input;
    engine::UISystem ui;
    engine::TouchGestures touch;
    engine::PhysicsWorld physics;
    rt.AddSystem(&input);
    rt.AddSystem(&ui);
    rt.AddSystem(&touch);
    rt.AddSystem(&physics);
    rt.AddSystem(renderer.get());
    rt.AddSystem(&quitOnSignal);

    engine::AudioManager::Create(!options_.headless);
    if (!options_.headless) {
        // Game time stops under a full-screen ad; its countdown must still take real seconds,
        // whatever the display's refresh rate.
        engine::AdNetwork::SetRealTimeClock([] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        });
    }

    content::RegisterScenes(rt.Scenes());
    rt.Scenes().LoadScene(content::kStartScene);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!rt.HasQuit()) {
        if (options_.maxFrames > 0 && rt.FrameCount() + 1 >= options_.maxFrames) rt.Quit();
        double dt = engine::Runtime::kFixedDelta;
        if (!options_.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        rt.RunFrame(dt);
    }

    int status = script.ExitStatus();
    if (!options_.screenshotPath.empty()) {
        renderer->RenderScene(0.0f);
        if (!renderer->SaveScreenshot(options_.screenshotPath)) status = status ? status : 1;
    }
    rt.Scenes().UnloadAll();
    engine::Fonts::Shutdown();
    engine::AudioManager::Destroy();
    engine::Trace::Close();
    return status;
}

}  // namespace app
