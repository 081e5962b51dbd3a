#pragma once
// Holds the virtual camera still while the player drags the ball. The drag reads the finger through
// the camera, so a camera chasing the dragged ball would shift the finger's world point after it and
// carry every drag out to its full length; held, a drag goes exactly as far as the finger does.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Tarvel {

class PlayerMove;

class DragSteadyCamera : public engine::Component {
public:
    void Update() override;

private:
    engine::Ref<engine::VirtualCamera> _camera;
    engine::Transform* _target = nullptr;  // what _move was looked up on
    engine::Ref<PlayerMove> _move;
};

}  // namespace Tarvel
