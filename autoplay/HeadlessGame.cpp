/*
 * Sets the game up in a fixed order: runtime, settings and seed, systems, fonts, audio, then the
 * start scene. The constructor stops at the first failure it checks for, with the reason in
 * `_error` and `_ok` still false. After that the caller steps frames one by one, and the
 * destructor undoes as much as was set up.
 */
#include "autoplay/HeadlessGame.hpp"

#include "content/GameScenes.hpp"
#include "core/Names.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/ui/Fonts.hpp"

namespace Tarvel::Autoplay {

HeadlessGame::HeadlessGame(HeadlessGameOptions options) : _options(std::move(options)) {
    // Returning here leaves `_runtime` null, which the destructor and SetDrawing both check for.
    if (_options.dataDir.empty()) {
        _error = "a data directory is needed";
        return;
    }
    _runtime = std::make_unique<engine::Runtime>();
    engine::Settings::Open(_options.dataDir);
    engine::Random::Seed(_options.seed);

    // The application's order: autoplayer (where the script would be), input, UI, touch, physics,
    // drawing (added only while drawing is on).
    if (_options.autoplay) _player = &_runtime->Adopt(std::make_unique<Autoplayer>(_options.player));
    if (_options.driver) _runtime->AddSystem(_options.driver);
    engine::EngineSystemsOptions so;
    so.renderer.headless = !_options.window;
    so.renderer.vsync = false;
    so.renderer.width = _options.width;
    so.renderer.height = _options.height;
    so.pollSdl = false;
    so.drawing = false;
    const engine::EngineSystems systems = engine::MakeEngineSystems(*_runtime, so);
    _physics = &systems.physics;
    _renderer = &systems.renderer;
    if (!_renderer->Ok()) {
        _error = "cannot create the headless renderer";
        return;
    }
    if (!engine::Fonts::Init(&_error)) return;
    // `_drawing` starts false, in line with `so.drawing` above, so this adds the renderer only
    // when drawing was asked for.
    SetDrawing(_options.drawing);
    engine::AudioManager::Create(false);

    content::RegisterScenes(_runtime->Scenes());
    _runtime->Scenes().LoadScene(names::scene::kStart);
    _ok = true;
}

HeadlessGame::~HeadlessGame() {
    if (!_runtime) return;
    // Scenes go first, while the systems, fonts and audio are still there.
    _runtime->Scenes().UnloadAll();
    // `_ok` is set last in the constructor, so after a failed set-up neither of these is shut
    // down.
    if (_ok) {
        engine::Fonts::Shutdown();
        engine::AudioManager::Destroy();
    }
    // The caller's driver is not the runtime's to destroy; the runtime takes its own systems along.
    if (_options.driver) _runtime->RemoveSystem(_options.driver);
    _runtime.reset();
}

// Dereferences the runtime, so call it only when Ok() is true.
void HeadlessGame::RunFrame() {
    _runtime->RunFrame(engine::Runtime::kFixedDelta);
}

void HeadlessGame::SetDrawing(bool on) {
    // Asking for the current state does nothing, so the renderer is not added twice.
    if (!_runtime || !_renderer || on == _drawing) return;
    _drawing = on;
    if (on) {
        _runtime->AddSystem(_renderer);
    } else {
        _runtime->RemoveSystem(_renderer);
    }
}

}  // namespace Tarvel::Autoplay
