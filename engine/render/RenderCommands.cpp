#include "engine/render/RenderCommands.hpp"

#include "engine/automation/ScriptPlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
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
    // The window losing or regaining focus: game time stands still meanwhile, as the renderer
    // does for the real window event. Scripts use `frames` while it is off.
    ScriptPlayer::RegisterCommand(
        "focus",
        [](const auto& a) {
            auto e = ScriptPlayer::ExpectCount(a, 1, 1);
            return !e.empty()                      ? e
                   : a[1] == "on" || a[1] == "off" ? std::string()
                                                   : "focus: expected on or off, not '" + a[1] + "'";
        },
        [](const auto& a) -> ScriptPlayer::Blocker {
            Runtime::Current().SetTimePaused("window", a[1] == "off");
            return nullptr;
        });
}

}  // namespace engine
