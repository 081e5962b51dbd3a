#include "autoplay/HeadlessGame.hpp"

#include "content/GameScenes.hpp"
#include "core/Names.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/UISystem.hpp"

namespace Tarvel::Autoplay {

HeadlessGame::HeadlessGame(HeadlessGameOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        error_ = "a data directory is needed";
        return;
    }
    engine::Settings::Open(options_.dataDir);
    engine::Random::Seed(options_.seed);
    runtime_ = std::make_unique<engine::Runtime>();

    engine::RendererOptions ro;
    ro.headless = !options_.window;
    ro.vsync = false;
    ro.width = options_.width;
    ro.height = options_.height;
    renderer_ = std::make_unique<engine::Renderer>(ro);
    if (!renderer_->Ok()) {
        error_ = "cannot create the headless renderer";
        return;
    }
    if (!engine::Fonts::Init(&error_)) return;

    // The application's order: autoplayer (where the script would be), input, UI, touch, physics, drawing.
    if (options_.autoplay) {
        player_ = std::make_unique<Autoplayer>(options_.player);
        runtime_->AddSystem(player_.get());
    }
    if (options_.driver) runtime_->AddSystem(options_.driver);
    input_ = std::make_unique<engine::Input>();
    input_->SetPollSdl(false);
    ui_ = std::make_unique<engine::UISystem>();
    touch_ = std::make_unique<engine::TouchGestures>();
    physics_ = std::make_unique<engine::PhysicsWorld>();
    runtime_->AddSystem(input_.get());
    runtime_->AddSystem(ui_.get());
    runtime_->AddSystem(touch_.get());
    runtime_->AddSystem(physics_.get());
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
    // Systems go before the runtime they are registered with.
    if (options_.driver) runtime_->RemoveSystem(options_.driver);
    physics_.reset();
    touch_.reset();
    ui_.reset();
    input_.reset();
    player_.reset();
    renderer_.reset();
    runtime_.reset();
}

void HeadlessGame::RunFrame() {
    runtime_->RunFrame(engine::Runtime::kFixedDelta);
}

void HeadlessGame::SetDrawing(bool on) {
    if (!runtime_ || !renderer_ || on == drawing_) return;
    drawing_ = on;
    if (on) {
        runtime_->AddSystem(renderer_.get());
    } else {
        runtime_->RemoveSystem(renderer_.get());
    }
}

}  // namespace Tarvel::Autoplay
