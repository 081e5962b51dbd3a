#include "app/App.hpp"

#include <chrono>
#include <iostream>
#include <memory>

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

// Everything that lives from Start to Finish, in the order it is made (and unmade in reverse).
struct App::Session {
    engine::Runtime rt;
    engine::ScriptPlayer script;
    std::unique_ptr<Tarvel::Autoplay::Autoplayer> autoplayer;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Input input;
    engine::UISystem ui;
    engine::TouchGestures touch;
    engine::PhysicsWorld physics;
    std::chrono::steady_clock::time_point last;
};

App::App(engine::CommandLine options) : options_(std::move(options)) {}

App::~App() = default;

std::optional<int> App::Start() {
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

    session_ = std::make_unique<Session>();
    engine::Runtime& rt = session_->rt;
    rt.SetNetworkReachable(options_.network);

    // Systems run in this order in every slot: script, autoplayer, input, UI, touch gestures, physics,
    // drawing. The autoplayer injects its finger before input reads the frame's events, as a script does.
    if (!options_.scriptPath.empty()) {
        std::string error;
        if (!session_->script.LoadFile(options_.scriptPath, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        rt.AddSystem(&session_->script);
    }
    if (options_.autoplay) {
        session_->autoplayer = std::make_unique<Tarvel::Autoplay::Autoplayer>();
        rt.AddSystem(session_->autoplayer.get());
    }
    engine::RendererOptions ro;
    ro.headless = options_.headless;
    ro.width = options_.windowWidth;
    ro.height = options_.windowHeight;
    // Nobody watches a headless run: draw only what is captured (screenshots render on demand).
    ro.drawEveryFrame = !options_.headless;
    session_->renderer = std::make_unique<engine::Renderer>(ro);
    if (!session_->renderer->Ok()) {
        std::cerr << "upswing: cannot create a renderer" << (options_.headless ? "" : "; try --headless")
                  << '\n';
        return 1;
    }
    engine::Fonts::SetOverride(options_.fontPath);
    if (std::string error; !engine::Fonts::Init(&error)) {
        std::cerr << "upswing: " << error << '\n';
        return 1;
    }
    rt.AddSystem(&session_->input);
    rt.AddSystem(&session_->ui);
    rt.AddSystem(&session_->touch);
    rt.AddSystem(&session_->physics);
    rt.AddSystem(session_->renderer.get());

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
    session_->last = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool App::Frame() {
    engine::Runtime& rt = session_->rt;
    if (rt.HasQuit()) return false;
    if (options_.maxFrames > 0 && rt.FrameCount() + 1 >= options_.maxFrames) rt.Quit();
    double dt = engine::Runtime::kFixedDelta;
    if (!options_.headless) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - session_->last).count();
        session_->last = now;
    }
    rt.RunFrame(dt);
    return !rt.HasQuit();
}

int App::Finish() {
    int status = session_->script.ExitStatus();
    if (!options_.screenshotPath.empty()) {
        session_->renderer->RenderScene(0.0f);
        if (!session_->renderer->SaveScreenshot(options_.screenshotPath)) status = status ? status : 1;
    }
    session_->rt.Scenes().UnloadAll();
    engine::Fonts::Shutdown();
    engine::AudioManager::Destroy();
    engine::Trace::Close();
    session_.reset();
    return status;
}

}  // namespace app
