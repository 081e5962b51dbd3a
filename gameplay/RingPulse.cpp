#include "gameplay/RingPulse.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace Tarvel {

void RingPulse::Capture() {
    if (captured_) return;
    captured_ = true;
    if (ring) ringSize_ = ring->size;
    if (rim) rimSize_ = rim->size;
    if (wave) waveSize_ = wave->size;
}

void RingPulse::Pulse() {
    Capture();
    age_ = 0.0f;
    SetResting(false);
    if (wave) wave->SetEnabled(true);
    Apply(0.0f);
}

void RingPulse::Update() {
    // A still ring has nothing to do until the next catch pulses it.
    if (!Pulsing()) return SetResting(true);
    age_ += engine::Time::Delta();
    Apply(std::min(1.0f, age_ / std::max(seconds, 1e-3f)));
}

void RingPulse::OnDisable() {
    // A pooled point comes back still.
    age_ = 1e9f;
    if (captured_) Apply(1.0f);
}

void RingPulse::Apply(float t) {
    // Up fast, back down slowly: a bump that peaks a fifth of the way in.
    const float bump = t < 0.2f ? t / 0.2f : 1.0f - (t - 0.2f) / 0.8f;
    const float eased = bump * bump * (3.0f - 2.0f * bump);
    if (engine::ShapeRenderer* r = ring.Get()) r->size = ringSize_ * (1.0f + swell * eased);
    if (engine::ShapeRenderer* r = rim.Get())
        r->size = ringSize_ * (1.0f + swell * eased) + (rimSize_ - ringSize_);
    if (engine::ShapeRenderer* w = wave.Get()) {
        const float out = 1.0f - (1.0f - t) * (1.0f - t);
        w->size = waveSize_ * (1.0f + spread * out);
        w->color.a = waveAlpha * (1.0f - t);
        if (t >= 1.0f) w->SetEnabled(false);
    }
}

}  // namespace Tarvel
