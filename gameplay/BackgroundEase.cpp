/*
 * EaseTo notes the colour showing and the target, then wakes the component; Update counts the time
 * left down and blends between the two, resting once none is left.
 */
#include "gameplay/BackgroundEase.hpp"

#include <algorithm>

#include "engine/core/GameTime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace Tarvel {

namespace {
engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void BackgroundEase::EaseTo(engine::Color target) {
    auto* cam = Object().GetComponent<engine::Camera>();
    if (!cam) return;
    _from = cam->backgroundColor;
    _to = target;
    _left = seconds;
    SetResting(false);
    // With no duration Update returns before it writes a colour, so the target is set here.
    if (_left <= 0.0f) cam->backgroundColor = target;
}

void BackgroundEase::Update() {
    // Done easing: nothing to do until the next EaseTo.
    if (_left <= 0.0f) return SetResting(true);
    auto* cam = Object().GetComponent<engine::Camera>();
    if (!cam) return;
    // Stopping at zero makes t end at exactly 1, on the target.
    _left = std::max(0.0f, _left - engine::Time::Delta());
    const float t = 1.0f - _left / seconds;
    // Smoothstep: no jolt at either end.
    cam->backgroundColor = Mix(_from, _to, t * t * (3.0f - 2.0f * t));
}

}  // namespace Tarvel
