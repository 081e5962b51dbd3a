/*
 * Fades a camera's background from the colour showing to a new one. EaseTo records both ends and
 * the time left and wakes the component; Update counts that time down, writes the blend, and rests
 * the component once none is left.
 */
#include "gameplay/BackgroundEase.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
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
    from_ = cam->backgroundColor;
    to_ = target;
    left_ = seconds;
    SetResting(false);
    // With `seconds` at 0 no blend will run: Update returns before it divides by `seconds`, so the
    // colour is set here.
    if (left_ <= 0.0f) cam->backgroundColor = target;
}

void BackgroundEase::Update() {
    // Done easing: nothing to do until the next EaseTo.
    if (left_ <= 0.0f) return SetResting(true);
    auto* cam = Object().GetComponent<engine::Camera>();
    if (!cam) return;
    left_ = std::max(0.0f, left_ - engine::Time::Delta());
    const float t = 1.0f - left_ / seconds;
    // Smoothstep: no jolt at either end.
    cam->backgroundColor = Mix(from_, to_, t * t * (3.0f - 2.0f * t));
}

}  // namespace Tarvel
