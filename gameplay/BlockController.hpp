#pragma once
// A block: bursts when the free-flying ball enters it (effect, push on the ball, back to the pool)
// and goes back to the pool by itself once it lies more than 10 units below the camera; while far
// from that it rests (see BlockWatch).
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Camera.hpp"

namespace engine {
class Collider2D;
}

namespace Tarvel {

class BlockController : public engine::Component {
public:
    // The broken-block effect, fired at the block's position when it bursts; the scene's first block
    // makes the idle ones that the bursts fire.
    engine::Template _blokenParticle;
    // A burst shakes the main camera (through its CameraShaker, if it has one) by this much:
    // degrees, and the shaker's decaying measure. 0 leaves the camera alone.
    float shakeAmount = 0.0f;
    float shakeDuration = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    friend class BlockWatch;
    void OnBurst(engine::Collider2D* other);

    // Looking the main camera up walks every component; a block asks every frame, so it keeps it.
    engine::Ref<engine::Camera> _camera;
};

}  // namespace Tarvel
