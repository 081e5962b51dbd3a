#include "engine/EngineSystems.hpp"

#include <SDL.h>

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

EngineSystems MakeEngineSystems(Runtime& rt, const EngineSystemsOptions& options) {
    // The order they are adopted in is the order they run in, which every trace depends on.
    Input& input = rt.Adopt(std::make_unique<Input>());
    input.SetPollSdl(options.pollSdl);
    UISystem& ui = rt.Adopt(std::make_unique<UISystem>());
    TouchGestures& touch = rt.Adopt(std::make_unique<TouchGestures>());
    PhysicsWorld& physics = rt.Adopt(std::make_unique<PhysicsWorld>());
    auto made = std::make_unique<Renderer>(options.renderer);
    Renderer& renderer = options.drawing ? rt.Adopt(std::move(made)) : rt.Keep(std::move(made));
    return {input, ui, touch, physics, renderer};
}

void ReleaseThreadState() {
    SDL_TLSCleanup();
}

}  // namespace engine
