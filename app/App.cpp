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
    if (options_.seed) {
        engine::Random::Seed(*options_.seed);
    } else {
        engine::Random::SeedFromClock();
    }
    engine::RegisterInputCommands();
    engine::RegisterRenderCommands();
    engine::RegisterAdCommands();

    engine::Runtime rt;
    rt.SetNetworkReachable(options_.network);
    QuitOnSignal quitOnSignal;

    // Every input is checked, and the display found, before the data directory is touched: a bad
    // command line must not cost the player a moved settings file.
    if (std::string error; !engine::CommandLine::CheckOutputs(options_, &error)) {
        std::cerr << "upswing: " << error << '\n';
        return 2;
    }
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
    engine::Fonts::SetOverride(options_.fontPath);
    if (std::string error; !engine::Fonts::Init(&error)) {
        std::cerr << "upswing: " << error << '\n';
        // A --font that is no font is a bad command line; a system without fonts is not.
        return options_.fontPath.empty() ? 1 : 2;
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
        std::cerr << "upswing: " << renderer->Problem() << '\n';
        return 1;
    }
    if (!options_.tracePath.empty() && !engine::Trace::Open(options_.tracePath)) return 1;

    std::string dataDir = options_.dataDir;
    if (dataDir.empty()) {
        std::string note;
        dataDir = engine::CommandLine::DefaultDataDir(&note);
        if (!note.empty()) std::cerr << "upswing: " << note << '\n';
    }
    engine::Settings::Open(dataDir);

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
    // A trace cut short is no record of the run: the run fails even if the script passed.
    if (std::string error; !engine::Trace::Close(&error)) {
        std::cerr << "upswing: " << error << '\n';
        status = status ? status : 1;
    }
    return status;
}

}  // namespace app
