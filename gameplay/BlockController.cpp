#include "gameplay/BlockController.hpp"

#include "core/Names.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "gameplay/BlockPool.hpp"
#include "gameplay/BlockWatch.hpp"
#include "gameplay/CameraShaker.hpp"
#include "gameplay/ObjectPoolManager.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/Spawn.hpp"

namespace Tarvel {

namespace {
constexpr float kRecycleBelow = 10.0f;  // world units under the camera's centre
// More bursts than ever play at once: the scene's first block made makes them, so no burst allocates.
constexpr int kBurstsKept = 6;

void GiveBack(BlockController& block, const char* why) {
    TracePooled("block", why, block.GetTransform().Position());
    if (auto& pool = ObjectPoolManager::Instance()._blockPool) {
        pool->Return(&block);
    } else {
        block.Object().SetActive(false);
    }
}
}  // namespace

void BlockController::Awake() {
    ReserveEffects(_blokenParticle, kBurstsKept);
    BlockWatch::Current();  // made with the pool, not in a frame of play
}

void BlockController::Start() {
    if (auto* stream = engine::Collider2D::TriggerEnterStream(Object())) {
        Keep(stream->Subscribe([this](engine::Collider2D* other) { OnBurst(other); }));
    }
}

void BlockController::OnBurst(engine::Collider2D* other) {
    if (!other || !other->Object().CompareTag(names::tag::kPlayer)) return;
    auto* move = other->Object().GetComponent<PlayerMove>();
    if (!move || move->IsConnected() || move->IsMove) return;
    const engine::Vec3 here = GetTransform().Position();
    SpawnEffect(_blokenParticle, here);
    if (shakeAmount > 0.0f) {
        engine::Camera* cam = engine::Camera::Main();
        if (auto* shaker = cam ? cam->Object().GetComponent<CameraShaker>() : nullptr)
            shaker->ShakeCamera(shakeAmount, shakeDuration, false);
    }
    move->Damaged(here);
    GiveBack(*this, "burst");
}

void BlockController::Update() {
    if (!_camera) _camera = engine::Camera::Main();
    const engine::Camera* cam = _camera.Get();
    if (!cam) return;
    const float y = GetTransform().Position().y;
    const float cameraY = cam->GetTransform().Position().y;
    if (y < cameraY - kRecycleBelow) {
        GiveBack(*this, "recycled");
        return;
    }
    // Blocks do not move once placed, and the camera only in the camera slot: until it rises near
    // this block's line there is nothing to check.
    const float wakeAt = y + kRecycleBelow - BlockWatch::kWakeMargin;
    if (cameraY <= wakeAt) BlockWatch::Current().Rest(*this, *cam, wakeAt);
}

void BlockController::OnDisable() {
    BlockWatch::Current().Forget(*this);
}

}  // namespace Tarvel
