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

HeadlessGame::HeadlessGame(HeadlessGameOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        error_ = "a data directory is needed";
        return;
    }
    runtime_ = std::make_unique<engine::Runtime>();
    engine::Settings::Open(options_.dataDir);
    engine::Random::Seed(options_.seed);

    // The application's order: autoplayer (where the script would be), input, UI, touch, physics,
    // drawing (added only while drawing is on).
    if (options_.autoplay) player_ = &runtime_->Adopt(std::make_unique<Autoplayer>(options_.player));
    if (options_.driver) runtime_->AddSystem(options_.driver);
    engine::EngineSystemsOptions so;
    so.renderer.headless = !options_.window;
    so.renderer.vsync = false;
    so.renderer.width = options_.width;
    so.renderer.height = options_.height;
    so.pollSdl = false;
    so.drawing = false;
    const engine::EngineSystems systems = engine::MakeEngineSystems(*runtime_, so);
    physics_ = &systems.physics;
    renderer_ = &systems.renderer;
    if (!renderer_->Ok()) {
        error_ = "cannot create the headless renderer";
        return;
    }
    if (!engine::Fonts::Init(&error_)) return;
    SetDrawing(options_.drawing);
    engine::AudioManager::Create(false);

    content::RegisterScenes(runtime_->Scenes());
    runtime_->Scenes().LoadScene(names::scene::kStart);
    ok_ = true;
}

HeadlessGame::~HeadlessGame() {
    if (!runtime_) return;
    runtime_->Scenes().UnloadAll();
    if (ok_) {
        engine::Fonts::Shutdown();
        engine::AudioManager::Destroy();
    }
    // The caller's driver is not the runtime's to destroy; the runtime takes its own systems along.
    if (options_.driver) runtime_->RemoveSystem(options_.driver);
    runtime_.reset();
}

void HeadlessGame::RunFrame() {
    runtime_->RunFrame(engine::Runtime::kFixedDelta);
}

void HeadlessGame::SetDrawing(bool on) {
    if (!runtime_ || !renderer_ || on == drawing_) return;
    drawing_ = on;
    if (on) {
        runtime_->AddSystem(renderer_);
    } else {
        runtime_->RemoveSystem(renderer_);
    }
}

}  // namespace Tarvel::Autoplay
