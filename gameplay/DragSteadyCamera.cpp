#include "gameplay/DragSteadyCamera.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "gameplay/PlayerMove.hpp"

namespace Tarvel {

void DragSteadyCamera::Update() {
    // Looked up again only when what they came from changed: this runs every frame.
    if (!_camera) _camera = Object().GetComponent<engine::VirtualCamera>();
    engine::VirtualCamera* follow = _camera.Get();
    if (!follow) return;
    engine::Transform* target = follow->Follow();
    if (target != _target || (target && !_move)) {
        _target = target;
        _move = target ? target->Object().GetComponent<PlayerMove>() : nullptr;
    }
    const PlayerMove* move = _move.Get();
    const bool hold = move && move->IsMove;
    if (follow->Enabled() == hold) follow->SetEnabled(!hold);
}

}  // namespace Tarvel
