#pragma once
// Keeps its object 20 units behind a target along z, at the target's x and y.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace Tarvel {

class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _followTarget;
    void Update() override;
};

}  // namespace Tarvel
