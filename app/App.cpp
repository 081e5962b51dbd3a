#include "app/App.hpp"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "app/QuitOnSignal.hpp"
#include "app/WindowIcon.hpp"
#include "autoplay/Autoplayer.hpp"
#include "content/GameScenes.hpp"
#include "core/Names.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/ReplayRecorder.hpp"
#include "engine/automation/RunArchive.hpp"
#include "engine/automation/ScriptPlayer.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/OnlineClient.hpp"
#include "engine/ui/Fonts.hpp"

namespace app {

// Everything that lives from Start to Finish. The runtime owns the systems; these reach two of them.
struct App::Session {
    engine::Runtime rt;
    engine::ScriptPlayer* script = nullptr;  // when a script plays
    engine::Renderer* renderer = nullptr;
    std::chrono::steady_clock::time_point last;
    bool recordFailed = false;
    std::unique_ptr<engine::RunArchive> archive;  // the last and best runs in the data directory
};

App::App(engine::CommandLine options) : _options(std::move(options)) {}

App::~App() = default;

std::optional<int> App::Start() {
    _session = std::make_unique<Session>();
    engine::Runtime& rt = _session->rt;
    // The generator belongs to the runtime; a new one is seeded from the clock.
    if (_options.seed) engine::Random::Seed(*_options.seed);
    rt.SetNetworkReachable(_options.network);
    // A signal during start-up ends the game at its first frame; it runs after drawing.
    QuitOnSignal& quitOnSignal = rt.Keep(std::make_unique<QuitOnSignal>());

    // Every input is checked, and the display found, before the data directory is touched: a bad
    // command line must not cost the player a moved settings file.
    if (std::string error; !engine::CommandLine::CheckOutputs(_options, &error)) {
        std::cerr << "upswing: " << error << '\n';
        return 2;
    }
    // Systems run in this order in every slot: the run recorder, script, autoplayer, input, UI, touch
    // gestures, physics, drawing. The autoplayer injects its finger before input reads the frame's
    // events, as a script does; the recorder sees the frame before either touches it.
    engine::ReplayRecorder& recorder = rt.Adopt(std::make_unique<engine::ReplayRecorder>());
    if (!_options.scriptPath.empty()) {
        auto script = std::make_unique<engine::ScriptPlayer>();
        std::string error;
        if (!script->LoadFile(_options.scriptPath, &error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;
        }
        _session->script = &rt.Adopt(std::move(script));
    }
    engine::Fonts::SetOverride(_options.fontPath);
    // The system's fonts are looked up while the display starts; a --font is checked at once.
    engine::Fonts::LookUpAhead();
    if (!_options.fontPath.empty()) {
        if (std::string error; !engine::Fonts::Init(&error)) {
            std::cerr << "upswing: " << error << '\n';
            return 2;  // a --font that is no font is a bad command line
        }
    }
    if (_options.autoplay) rt.Adopt(std::make_unique<Tarvel::Autoplay::Autoplayer>());
    engine::EngineSystemsOptions so;
    so.renderer.headless = _options.headless;
    so.renderer.width = _options.windowWidth;
    so.renderer.height = _options.windowHeight;
    so.renderer.fullscreen = _options.fullscreen;
    if (!_options.headless) so.renderer.iconPng = WindowIconPng();
    // Nobody watches a headless run: draw only what is captured (screenshots render on demand).
    so.renderer.drawEveryFrame = !_options.headless;
    _session->renderer = &engine::MakeEngineSystems(rt, so).renderer;
    rt.AddSystem(&quitOnSignal);
    if (std::string error; !engine::Fonts::Init(&error)) {
        std::cerr << "upswing: " << error << '\n';
        return 1;  // a system without fonts
    }
    if (!_session->renderer->Ok()) {
        std::cerr << "upswing: " << _session->renderer->Problem() << '\n';
        return 1;
    }
    if (!_options.tracePath.empty() && !engine::Trace::Open(_options.tracePath)) return 1;

    std::string dataDir = _options.dataDir;
    if (dataDir.empty()) {
        std::string note;
        dataDir = engine::CommandLine::DefaultDataDir(&note);
        if (!note.empty()) std::cerr << "upswing: " << note << '\n';
    }
    engine::Settings::Open(dataDir);
    // Each run as it finishes, so a session that is killed still leaves its last one; with a
    // leaderboard server the run goes there too (the server plays it again before it counts).
    _session->archive = std::make_unique<engine::RunArchive>(dataDir);
    recorder.SetOnFinished([this](const engine::Replay& run) {
        _session->archive->Keep(run);
        engine::GameServicesPlatform::Instance().SubmitRun(run.Write(), run.seed);
        if (_options.recordPath.empty()) return;
        std::string error;  // a warning only when the write succeeded
        const bool written = run.WriteFile(_options.recordPath, &error);
        if (!error.empty()) std::cerr << "upswing: --record " << _options.recordPath << ": " << error << '\n';
        if (!written) _session->recordFailed = true;
    });
    // The leaderboard server, when given; its files (token, waiting runs) live beside the settings.
    engine::GameServicesPlatform::SetServerUrl(_options.servicesUrl);
    if (!_options.board.empty()) {
        // Once, at the first main menu: the board a watched run came from.
        auto opened = std::make_shared<bool>(false);
        rt.Scenes().AddSceneLoaded([board = _options.board, opened](engine::Scene& scene, engine::LoadMode) {
            if (*opened || scene.Name() != names::scene::kMain) return;
            *opened = true;
            engine::GameServicesPlatform::Instance().OpenBoard(board);
        });
    }

    engine::AudioManager::Create(!_options.headless);
    content::RegisterScenes(rt.Scenes());
    rt.Scenes().LoadScene(names::scene::kStart);
    _session->last = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool App::Frame() {
    engine::Runtime& rt = _session->rt;
    if (rt.HasQuit()) return false;
    // A trace that can no longer be written (its reader has gone) is no record: the run ends.
    if (engine::Trace::Failed() && !rt.QuitRequested()) rt.Quit();
    if (_options.maxFrames > 0 && rt.FrameCount() + 1 >= _options.maxFrames) rt.Quit();
    double dt = engine::Runtime::kFixedDelta;
    if (!_options.headless) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - _session->last).count();
        _session->last = now;
    } else if (const engine::OnlineClient* client = engine::GameServicesPlatform::Instance().Client();
               client && client->InFlight() > 0) {
        // A server's answer takes real time: while one is awaited, headless frames keep a device's pace.
        std::this_thread::sleep_until(_session->last + std::chrono::microseconds(16667));
        _session->last = std::chrono::steady_clock::now();
    }
    rt.RunFrame(dt);
    return !rt.HasQuit();
}

int App::Finish() {
    int status = _session->script ? _session->script->ExitStatus() : 0;
    if (!_options.recordPath.empty()) {
        const engine::ReplayRecorder* recorder = engine::ReplayRecorder::Current();
        if (!recorder || !recorder->LastRun()) {
            std::cerr << "upswing: --record " << _options.recordPath
                      << ": no run finished; nothing recorded\n";
        }
        if (_session->recordFailed) status = status ? status : 1;
    }
    if (!_options.screenshotPath.empty()) {
        _session->renderer->RenderScene(0.0f);
        if (!_session->renderer->SaveScreenshot(_options.screenshotPath)) status = status ? status : 1;
    }
    _session->rt.Scenes().UnloadAll();
    // Its thread posts to the runtime, which goes with the session.
    engine::GameServicesPlatform::Instance().Disconnect();
    engine::Fonts::Shutdown();
    engine::AudioManager::Destroy();
    // A trace cut short is no record of the run: the run fails even if the script passed.
    if (std::string error; !engine::Trace::Close(&error)) {
        std::cerr << "upswing: " << error << '\n';
        status = status ? status : 1;
    }
    _session.reset();
    return status;
}

}  // namespace app
