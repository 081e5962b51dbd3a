#include "engine/input/TouchGestures.hpp"

#include "engine/automation/Trace.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Systems.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
// Touch depends on physics: the object under a finger is the top-most collider there.
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {
constexpr float kPickDepth = 10.0f;  // world units in front of the camera: the z = 0 plane
}  // namespace

TouchGestures::TouchGestures() {
    if (HasRuntime()) Systems::Provide(this);
}

TouchGestures::~TouchGestures() {
    if (HasRuntime()) Systems::Withdraw(this);
}

namespace {
// What code talks to when the runtime has no gesture system (a broken contract, fatal in the tests):
// one per runtime, never fed by input and never provided.
struct StandIn {
    TouchGestures gestures;
    StandIn() { Systems::Withdraw(&gestures); }
};
}  // namespace

TouchGestures& TouchGestures::Get() {
    TouchGestures* live = Systems::Find<TouchGestures>();
    if (ENGINE_CHECK(live, "touch gestures were asked for, but this runtime has no gesture system"))
        return *live;
    return Services::Get<StandIn>().gestures;
}

void TouchGestures::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Trace::Active()) Trace::Emit("touch_delivery", {{"enabled", on}});
}

SceneObject* TouchGestures::PickWithPhysics(Vec2 screenPx) {
    Camera* cam = Camera::Main();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!cam || !world) return nullptr;
    const Vec3 p = cam->ScreenToWorldPoint({screenPx.x, screenPx.y, kPickDepth});
    Collider2D* top = world->TopmostAt(p.XY());
    return top ? &top->Object() : nullptr;
}

void TouchGestures::ProcessInput() {
    Input* input = Input::Current();
    if (!input) return;
    for (const PointerEvent& e : input->FrameEvents()) {
        if (e.type == PointerEvent::Move) continue;
        const bool deliver = enabled_ && !input->ModalActive();
        if (e.type == PointerEvent::Down) {
            Ref<SceneObject> picked;
            if (deliver) picked = picker_ ? picker_(e.bottomLeftPx) : PickWithPhysics(e.bottomLeftPx);
            picked_[e.finger] = picked;
            if (deliver) onStart_.OnNext({e.finger, e.bottomLeftPx, picked});
        } else {
            // Reset, not erased: a finger's entry stays, so touches allocate nothing once warm.
            Ref<SceneObject> picked;
            if (auto it = picked_.find(e.finger); it != picked_.end()) {
                picked = it->second;
                it->second.Reset();
            }
            if (deliver) onUp_.OnNext({e.finger, e.bottomLeftPx, picked, e.cancelled});
        }
    }
}

}  // namespace engine
