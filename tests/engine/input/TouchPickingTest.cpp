/*
 * Checks which object a tap names when no picker is set and the answer comes from the physics
 * colliders. Each tap turns a world point into screen pixels through the camera, injects it as a
 * finger and records the object carried by the touch start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Default picking: 2D colliders under the finger, on the z = 0 plane seen by the main camera.
TEST(TouchPicking, PicksTheTopMostColliderUnderTheFinger) {
    Runtime rt;
    engine::PhysicsWorld physics;
    engine::Input input;
    engine::TouchGestures gestures;
    input.SetPollSdl(false);
    rt.AddSystem(&input);
    rt.AddSystem(&gestures);
    rt.AddSystem(&physics);
    auto* camObj = rt.CreateObject("Main Camera");
    // Off the origin on purpose: picking that ignored this position would look for (1.5, 3) at
    // (0.5, 1), outside both circles.
    camObj->GetTransform().SetPosition({1, 2, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    auto* under = rt.CreateObject("Under");
    under->GetTransform().SetPosition({2, 3, 0});
    under->AddComponent<engine::CircleCollider2D>()->SetRadius(1.0f);
    auto* over = rt.CreateObject("Over");
    over->GetTransform().SetPosition({2.8f, 3, 0});
    over->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    rt.RunFrame(Runtime::kFixedDelta);

    std::vector<SceneObject*> picked;
    auto sub = gestures.OnTouchStart().Subscribe(
        [&](const engine::TouchInfo& t) { picked.push_back(t.picked.Get()); });
    auto tap = [&](Vec3 world) {
        // The camera's screen y counts up from the bottom and injected y counts down from the top,
        // hence the subtraction from the height.
        const Vec3 s = cam->WorldToScreenPoint(world);
        input.InjectDown(0, {s.x, engine::Screen::Height() - s.y});
        rt.RunFrame(Runtime::kFixedDelta);
        input.InjectUp(0);
        rt.RunFrame(Runtime::kFixedDelta);
    };
    // x = 1.5 lies only in the first circle (1 to 3), 2.9 lies in both (the second spans 2.3 to
    // 3.3) and the later object wins; the last point hits nothing and still records a null.
    tap({1.5f, 3, 0});
    tap({2.9f, 3, 0});
    tap({-4, -4, 0});
    EXPECT_EQ(picked, (std::vector<SceneObject*>{under, over, nullptr}));
}

}  // namespace
