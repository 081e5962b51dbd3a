#include "gameplay/DragSteadyCamera.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "gameplay/PlayerMove.hpp"

namespace Tarvel {

void DragSteadyCamera::Update() {
    auto* follow = Object().GetComponent<engine::VirtualCamera>();
    if (!follow) return;
    engine::Transform* target = follow->Follow();
    const PlayerMove* move = target ? target->Object().GetComponent<PlayerMove>() : nullptr;
    const bool hold = move && move->IsMove;
    if (follow->Enabled() == hold) follow->SetEnabled(!hold);
}

}  // namespace Tarvel
