#include "gameplay/RingPulse.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameTime.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace Tarvel {

void RingPulse::Capture() {
    if (_captured) return;
    _captured = true;
    if (ring) _ringSize = ring->size;
    if (rim) _rimSize = rim->size;
    if (wave) _waveSize = wave->size;
}

void RingPulse::Pulse() {
    Capture();
    _age = 0.0f;
    SetResting(false);
    if (wave) wave->SetEnabled(true);
    Apply(0.0f);
}

void RingPulse::Update() {
    // A still ring has nothing to do until the next catch pulses it.
    if (!Pulsing()) return SetResting(true);
    _age += engine::Time::Delta();
    Apply(std::min(1.0f, _age / std::max(seconds, 1e-3f)));
}

void RingPulse::OnDisable() {
    // A pooled point comes back still.
    _age = 1e9f;
    if (_captured) Apply(1.0f);
}

void RingPulse::Apply(float t) {
    // Changing every frame until the end: none of these sizes is worth baking.
    for (engine::ShapeRenderer* shape : {ring.Get(), rim.Get(), wave.Get()})
        if (shape) shape->animating = t < 1.0f;
    // Up fast, back down slowly: a bump that peaks a fifth of the way in.
    const float bump = t < 0.2f ? t / 0.2f : 1.0f - (t - 0.2f) / 0.8f;
    const float eased = bump * bump * (3.0f - 2.0f * bump);
    if (engine::ShapeRenderer* r = ring.Get()) r->size = _ringSize * (1.0f + swell * eased);
    if (engine::ShapeRenderer* r = rim.Get())
        r->size = _ringSize * (1.0f + swell * eased) + (_rimSize - _ringSize);
    if (engine::ShapeRenderer* w = wave.Get()) {
        const float out = 1.0f - (1.0f - t) * (1.0f - t);
        w->size = _waveSize * (1.0f + spread * out);
        w->color.a = waveAlpha * (1.0f - t);
        if (t >= 1.0f) w->SetEnabled(false);
    }
}

}  // namespace Tarvel
