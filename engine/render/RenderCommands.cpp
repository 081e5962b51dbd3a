#include "engine/render/RenderCommands.hpp"

#include <algorithm>

#include "engine/audio/AudioManager.hpp"
#include "engine/automation/ScriptPlayer.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

std::span<const ScriptPlayer::Command> RenderCommands() {
    static constexpr ScriptPlayer::Command kCommands[] = {
        {"screenshot", [](const auto& a) { return ScriptPlayer::ExpectCount(a, 1, 1); },
         [](const auto& a) -> ScriptPlayer::Blocker {
             Renderer* r = Renderer::Current();
             if (!r || !r->SaveScreenshot(a[1])) {
                 if (ScriptPlayer* s = ScriptPlayer::Running()) s->Fail("screenshot: cannot write " + a[1]);
             }
             return nullptr;
         }},
        // The window (or the headless target) changing size, as a player dragging its edge or turning
        // the phone does; pixel positions in later commands are in the new size.
        {"resize",
         [](const auto& a) {
             auto e = ScriptPlayer::ExpectCount(a, 2, 2);
             for (size_t i = 1; e.empty() && i < a.size(); ++i) {
                 e = ScriptPlayer::ExpectNumber(a[i], true);
                 if (e.empty() && std::stod(a[i]) > 8192) e = "at most 8192";
                 if (!e.empty()) e = "resize: " + e;
             }
             return e;
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             Renderer* r = Renderer::Current();
             const int w = static_cast<int>(std::stod(a[1])), h = static_cast<int>(std::stod(a[2]));
             if (!r || !r->Resize(w, h)) {
                 if (ScriptPlayer* s = ScriptPlayer::Running())
                     s->Fail("resize: cannot resize to " + a[1] + "x" + a[2]);
                 return nullptr;
             }
             // The size asked for: a window takes its new size when the window system says so.
             Trace::Emit("resize", {{"width", std::clamp(w, 1, 8192)}, {"height", std::clamp(h, 1, 8192)}});
             return nullptr;
         }},
        // The window losing or regaining focus: game time stands still and the sound is quiet meanwhile,
        // and a drag lost with the focus is cancelled, as for the real window event. Scripts use
        // `frames` while it is off.
        {"focus",
         [](const auto& a) {
             auto e = ScriptPlayer::ExpectCount(a, 1, 1);
             return !e.empty()                      ? e
                    : a[1] == "on" || a[1] == "off" ? std::string()
                                                    : "focus: expected on or off, not '" + a[1] + "'";
         },
         [](const auto& a) -> ScriptPlayer::Blocker {
             Time::SetPaused("window", a[1] == "off");
             if (Input* input = Input::Current(); input && a[1] == "off") input->CancelHeld();
             if (AudioManager* audio = AudioManager::Instance()) audio->SetWindowAway(a[1] == "off");
             return nullptr;
         }},
    };
    return kCommands;
}

}  // namespace engine
