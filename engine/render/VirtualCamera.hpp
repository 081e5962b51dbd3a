#pragma once
// Follows a target; once per frame, after the updates and tasks, it moves to the target (plus offset)
// and the main camera takes its x and y (the camera's z stays, -10 by convention).
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;
class Transform;

class VirtualCamera : public Component {
public:
    float dampingTime = 0.0f;  // seconds, time constant of the exponential follow; 0 = rigid
    Vec3 offset{};             // world units, added to the target's position

    // Where to look instead of the target plus offset. Called every step with the target (null
    // once it is gone); it sets `want` (world x, y) and returns true, or returns false to leave the
    // camera where it is. The damping applies as for a target.
    using Framing = std::function<bool(const Transform* target, Vec2& want)>;

    // The target's object is held weakly: a destroyed target leaves the camera where it is.
    void SetFollow(Transform* target);
    Transform* Follow() const;
    void SetFraming(Framing framing) { framing_ = std::move(framing); }

    void OnEnable() override;
    void OnDisable() override;
    // One follow step of dt seconds; the runtime's camera slot calls it with the frame's delta.
    void Step(float dt);

private:
    Ref<SceneObject> follow_;
    Framing framing_;
    int job_ = 0;
    bool snapped_ = false;
};

}  // namespace engine
