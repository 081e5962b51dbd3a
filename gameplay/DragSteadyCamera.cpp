#include "gameplay/DragSteadyCamera.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "gameplay/PlayerMove.hpp"

namespace Tarvel {

void DragSteadyCamera::Update() {
    // Looked up again only when what they came from changed: this runs every frame.
    if (!camera_) camera_ = Object().GetComponent<engine::VirtualCamera>();
    engine::VirtualCamera* follow = camera_.Get();
    if (!follow) return;
    engine::Transform* target = follow->Follow();
    if (target != target_ || (target && !move_)) {
        target_ = target;
        move_ = target ? target->Object().GetComponent<PlayerMove>() : nullptr;
    }
    const PlayerMove* move = move_.Get();
    const bool hold = move && move->IsMove;
    if (follow->Enabled() == hold) follow->SetEnabled(!hold);
}

}  // namespace Tarvel
