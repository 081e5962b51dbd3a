/*
 * Turns a command line into one running scene and a process exit status. Options are parsed first,
 * then the runtime, systems, fonts, script and audio are set up in turn, and a step that fails
 * ends the run with an early return. Frames then run until the runtime quits, after which the
 * script's status, the screenshot and the teardown follow in that order.
 */
#include "DemoHost.hpp"

#include <chrono>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/EngineSystems.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/CommandLine.hpp"
#include "engine/automation/ScriptPlayer.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Fonts.hpp"

namespace demo {

int RunDemo(const std::string& program, int argc, char** argv, const engine::SceneManager::Recipe& scene) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::CommandLine::Parse(args, &error);
    if (!options) {
        std::cerr << program << ": " << error << '\n';
        return 2;
    }
    if (options->help) {
        std::cout << program
                  << " takes the game's options (those about data, ads and autoplay do nothing here):\n"
                  << engine::CommandLine::Usage();
        return 0;
    }

    engine::Runtime rt;
    if (options->seed) engine::Random::Seed(*options->seed);
    if (!options->tracePath.empty() && !engine::Trace::Open(options->tracePath)) return 1;
    engine::ScriptPlayer* script = nullptr;
    // `click` comes with the UI system; the script is checked once every command is known.
    if (!options->scriptPath.empty()) script = &rt.Adopt(std::make_unique<engine::ScriptPlayer>());
    engine::EngineSystemsOptions so;
    so.renderer = {options->headless, options->windowWidth, options->windowHeight, program};
    engine::Renderer& renderer = engine::MakeEngineSystems(rt, so).renderer;
    if (!renderer.Ok()) {
        std::cerr << program << ": cannot create a renderer" << (options->headless ? "" : "; try --headless")
                  << '\n';
        return 1;
    }
    engine::Fonts::SetOverride(options->fontPath);
    if (!engine::Fonts::Init(&error)) {
        std::cerr << program << ": " << error << '\n';
        return 1;
    }
    if (script && !script->LoadFile(options->scriptPath, &error)) {
        std::cerr << program << ": " << error << '\n';
        engine::Fonts::Shutdown();
        return 2;
    }
    engine::AudioManager::Create(!options->headless);

    rt.Scenes().Register("Demo", scene);
    rt.Scenes().LoadScene("Demo");

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!rt.HasQuit()) {
        // The quit is requested before the last frame, which still runs because the loop tests
        // HasQuit only at its top: with a limit of 3, the request comes at frame count 2. A limit
        // of 0 means none.
        if (options->maxFrames > 0 && rt.FrameCount() + 1 >= options->maxFrames) rt.Quit();
        // Headless runs step by a fixed time, so the game time per frame does not depend on the
        // machine's speed.
        double dt = engine::Runtime::kFixedDelta;
        if (!options->headless) {
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        rt.RunFrame(dt);
    }

    int status = script ? script->ExitStatus() : 0;
    if (!options->screenshotPath.empty()) {
        renderer.RenderScene(0.0f);
        // A failed save sets 1 only over a status of 0, so a script's own failure is still what
        // the caller sees.
        if (!renderer.SaveScreenshot(options->screenshotPath) && status == 0) status = 1;
    }
    // The scene goes first, while fonts, audio and trace still exist for its objects to use during
    // their teardown.
    rt.Scenes().UnloadAll();
    engine::Fonts::Shutdown();
    engine::AudioManager::Destroy();
    engine::Trace::Close();
    return status;
}

}  // namespace demo
