#pragma once
// The caught ring's answer to a catch: its ring swells and settles back, and a faint wave spreads
// out from it and fades. Only the drawn shapes change; the catching collider keeps its size.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class ShapeRenderer;
}

namespace Tarvel {

class RingPulse : public engine::Component {
public:
    engine::Ref<engine::ShapeRenderer> ring;  // swells
    engine::Ref<engine::ShapeRenderer> rim;   // the ring's dark edges, swelling with it
    engine::Ref<engine::ShapeRenderer> wave;  // spreads and fades; left disabled between pulses
    float seconds = 0.4f;                     // length of one pulse
    float swell = 0.35f;                      // the ring's largest growth, a fraction of its size
    float spread = 1.2f;                      // how far the wave grows, a fraction of the ring's size
    float waveAlpha = 0.7f;

    void Pulse();
    bool Pulsing() const { return _age < seconds; }

    void Update() override;
    void OnDisable() override;

private:
    void Apply(float t);
    void Capture();

    engine::Vec2 _ringSize{}, _rimSize{}, _waveSize{};
    float _age = 1e9f;       // seconds since the last pulse
    bool _captured = false;  // the shapes' resting sizes are known
};

}  // namespace Tarvel
