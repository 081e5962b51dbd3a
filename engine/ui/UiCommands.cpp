/*
 * Provides the `click` script command, which finds a named object on the visible canvases, injects
 * a press at its centre and returns a blocker that lifts the finger in a later frame. The touch
 * goes through Input, so whatever the raycast finds on top at that point receives it.
 */
#include "engine/ui/UiCommands.hpp"

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UISystem.hpp"

namespace engine {

namespace {

// Depth first, a parent before its children. An inactive object or a disabled canvas hides its
// whole subtree from the search.
SceneObject* FindVisible(SceneObject& o, const std::string& name) {
    if (!o.ActiveInHierarchy() || o.PendingDestroy()) return nullptr;
    if (auto* c = o.GetComponent<Canvas>(); c && !c->Enabled()) return nullptr;
    if (o.Name() == name) return &o;
    for (Transform* t : o.GetTransform().Children()) {
        if (SceneObject* hit = FindVisible(t->Object(), name)) return hit;
    }
    return nullptr;
}

void FailScript(const std::string& message) {
    if (ScriptPlayer* s = ScriptPlayer::Running()) s->Fail(message);
}

}  // namespace

std::span<const ScriptPlayer::Command> UiCommands() {
    static constexpr ScriptPlayer::Command kCommands[] = {
        {"click", [](const std::vector<std::string>& a) { return ScriptPlayer::ExpectCount(a, 1, 1); },
         [](const std::vector<std::string>& a) -> ScriptPlayer::Blocker {
             Input* in = Input::Current();
             if (!in) {
                 FailScript("click: no input system");
                 return nullptr;
             }
             SceneObject* target = nullptr;
             // No early exit: a later canvas draws over earlier ones, so when two hold the name
             // the last match wins.
             for (Canvas* c : Canvas::RootsInDrawOrder()) {
                 if (!c->Visible()) continue;
                 if (SceneObject* hit = FindVisible(c->Object(), a[1])) target = hit;
             }
             Vec2 p;
             if (!target || !UISystem::ScreenCentreOf(*target, &p)) {
                 FailScript("click: no active UI object named '" + a[1] + "' on a visible canvas");
                 return nullptr;
             }
             in->InjectDown(0, p);
             const long long frame = Runtime::Current().FrameCount();
             return [frame, p]() {
                 // Pressed in frame 120, this keeps the script waiting through 120 and lifts from
                 // 121 on, so press and release fall in different frames.
                 if (Runtime::Current().FrameCount() <= frame) return false;
                 if (Input* i = Input::Current()) i->InjectUp(0, p);
                 return true;
             };
         }},
    };
    return kCommands;
}

}  // namespace engine
