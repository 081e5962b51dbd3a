#include "ui/TutorialHint.hpp"

#include <algorithm>
#include <cmath>

#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "gameplay/PointController.hpp"

namespace Tarvel {

namespace {
// Eases in and out with zero slope at both ends, so the motion starts and stops gently: 0.25 gives
// about 0.156, 0.5 gives 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// Phases of the loop, in seconds.
constexpr float kAppear = 0.3f;  // the hand comes down on the ball
constexpr float kPull = 1.2f;    // and pulls until here
constexpr float kHold = 1.45f;   // holds
constexpr float kFly = 1.9f;     // lets go; the ghost flies until here
}  // namespace

// Halfway through the pull, at t = 0.75, way is 0.5. Halfway through the flight, at t = 1.675, way
// is 1.5, the hand's alpha 0.5 and the ghost's 0.4. From 1.9 on both alphas stay 0, a pause before
// the loop repeats.
TutorialHint::Pose TutorialHint::PoseAt(float t) {
    Pose p;
    if (t < kAppear) {
        p.handAlpha = t / kAppear;
    } else if (t < kPull) {
        p.way = Smooth((t - kAppear) / (kPull - kAppear));
        p.handAlpha = 1.0f;
        p.ghostAlpha = 0.8f;
    } else if (t < kHold) {
        p.way = 1.0f;
        p.handAlpha = 1.0f;
        p.ghostAlpha = 0.8f;
    } else if (t < kFly) {
        const float f = (t - kHold) / (kFly - kHold);
        p.way = 1.0f + Smooth(f);
        p.handAlpha = 1.0f - f;
        p.ghostAlpha = 0.8f * (1.0f - f);
    } else {
        p.way = 2.0f;
    }
    return p;
}

void TutorialHint::Update() {
    // Nothing to move while the panel is hidden (its canvas is off, the hand's with it).
    const engine::Canvas* fade = handFade.Get();
    if (!fade || !fade->Visible()) return;
    _clock = std::fmod(_clock + engine::Time::Delta(), loopSeconds);
    const engine::Camera* cam = engine::Camera::Main();
    const engine::SceneObject* ball = engine::Objects::FindWithTag(names::tag::kPlayer);
    const PointController* ring = GameDocument::Instance()._nxtPoint.Get();
    if (!cam || !ball || !ring) return;
    const engine::Vec2 from = ball->GetTransform().Position().XY();
    const engine::Vec2 to = ring->GetTransform().Position().XY();
    engine::Vec2 away = from - to;
    const float length = away.Length();
    if (length < 1e-3f) return;
    away = away * (1.0f / length);
    const engine::Vec2 pulled = from + away * pull;

    const Pose pose = PoseAt(_clock);
    // Out along the pull, then back past the ball towards the ring.
    const engine::Vec2 at = pose.way <= 1.0f ? from + (pulled - from) * pose.way
                                             : pulled + (to - pulled) * ((pose.way - 1.0f) * 0.7f);
    const engine::Vec2 half = engine::Canvas::CanvasSize() * 0.5f;
    auto toCanvas = [&](engine::Vec2 world) {
        return engine::Canvas::ToCanvasPoint(cam->WorldToPixel({world.x, world.y, 0.0f})) - half;
    };
    const engine::Vec2 ghostAt = toCanvas(at);
    if (engine::RectTransform* g = ghost.Get()) g->anchoredPosition = ghostAt;
    if (engine::Image* look = ghostLook.Get()) look->color.a = pose.ghostAlpha;
    const engine::Vec2 tip = toCanvas(pose.way <= 1.0f ? at : pulled);
    if (engine::RectTransform* h = hand.Get()) {
        // Slid back inside the screen and below the caption rather than clipped or over it.
        const engine::Vec2 box = handSize * 0.5f;
        engine::Vec2 at = tip - fingertip;
        at.x = std::clamp(at.x, -half.x + box.x, std::max(-half.x + box.x, half.x - box.x));
        const float low = -half.y + bottomKeepOut + box.y, high = half.y - topKeepOut - box.y;
        at.y = std::clamp(at.y, low, std::max(low, high));
        h->anchoredPosition = at;
    }
    handFade->SetAlpha(pose.handAlpha);
    // The stretched spring while pulled.
    const engine::Vec2 ballAt = toCanvas(from);
    const float stretched = pose.way <= 1.0f ? pose.way : 0.0f;
    for (size_t i = 0; i < links.size(); ++i) {
        engine::RectTransform* link = links[i].Get();
        if (!link) continue;
        const float k = static_cast<float>(i + 1) / static_cast<float>(links.size() + 1);
        link->anchoredPosition = ballAt + (ghostAt - ballAt) * k;
        link->sizeDelta = stretched > 0.05f ? engine::Vec2{20, 20} : engine::Vec2{0, 0};
    }
}

}  // namespace Tarvel
