#include "engine/render/RenderCommands.hpp"

#include "engine/automation/ScriptPlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

void RegisterRenderCommands() {
    ScriptPlayer::RegisterCommand(
        "screenshot", [](const auto& a) { return ScriptPlayer::ExpectCount(a, 1, 1); },
        [](const auto& a) -> ScriptPlayer::Blocker {
            Renderer* r = Renderer::Current();
            if (!r || !r->SaveScreenshot(a[1])) {
                if (ScriptPlayer* s = ScriptPlayer::Running()) s->Fail("screenshot: cannot write " + a[1]);
            }
            return nullptr;
        });
}

}  // namespace engine
