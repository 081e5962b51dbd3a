/*
 * Fades and scales a panel's canvas through three states: Idle, Showing and Hiding. Show and Hide
 * drop requests that change nothing, fire the before hook, then finish on the spot or call Begin.
 * Update eases the values until FinishShow or FinishHide returns to Idle and fires the after hook.
 */
#include "engine/ui/PanelElement.hpp"

#include <algorithm>

#include "engine/automation/Trace.hpp"
#include "engine/core/GameTime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UIManager.hpp"

namespace engine {

Canvas* PanelElement::TargetCanvas() const {
    if (Canvas* c = canvas.Get()) return c;
    return Object().GetComponent<Canvas>();
}

bool PanelElement::Visible() const {
    Canvas* c = TargetCanvas();
    return c && c->Enabled();
}

void PanelElement::Awake() {
    UIManager::Register(*this);
}

void PanelElement::OnDestroy() {
    UIManager::Unregister(*this);
}

void PanelElement::Apply(float alpha, float scale) {
    alpha_ = alpha;
    scale_ = scale;
    Canvas* c = TargetCanvas();
    if (!c) return;
    c->SetAlpha(alpha);
    Transform& t = c->GetTransform();
    const Vec3 s = t.LocalScale();
    t.SetLocalScale({scale, scale, s.z});
}

void PanelElement::Begin(State s) {
    state_ = s;
    // An idle panel rests, so it must be woken here for Update to advance the animation.
    SetResting(false);
    start_ = Time::Now();
    // Starting from the last applied values keeps a reversal smooth: a show cut off at alpha 0.75
    // fades out from 0.75, still over the full 0.25 s.
    fromAlpha_ = alpha_;
    fromScale_ = scale_;
}

void PanelElement::Show(bool instant) {
    Canvas* c = TargetCanvas();
    if (!c) return;
    if (state_ == State::Showing) return;
    if (state_ == State::Idle && c->Enabled() && c->IsActiveAndEnabled()) return;
    if (!Object().ActiveSelf()) Object().SetActive(true);
    if (!c->Object().ActiveSelf()) c->Object().SetActive(true);
    // FinishHide leaves alpha and scale at 1, so a fresh show resets them; one that interrupts a
    // hide keeps the half-faded values.
    if (state_ == State::Idle) Apply(0.0f, kHiddenScale);  // from hidden
    beforeShow_.OnNext(Unit{});
    c->SetEnabled(true);
    c->SetBlocksRaycasts(true);
    if (instant) {
        state_ = State::Idle;
        FinishShow();
        return;
    }
    Begin(State::Showing);
}

void PanelElement::Hide(bool instant) {
    Canvas* c = TargetCanvas();
    if (!c) return;
    if (state_ == State::Hiding) return;
    if (state_ == State::Idle && !c->Enabled()) return;
    beforeHide_.OnNext(Unit{});
    c->SetBlocksRaycasts(false);
    if (instant) {
        state_ = State::Idle;
        FinishHide();
        return;
    }
    Begin(State::Hiding);
}

void PanelElement::FinishShow() {
    // Idle is set before the hook fires, so a subscriber can start a hide from it without its
    // state being overwritten.
    state_ = State::Idle;
    Apply(1.0f, 1.0f);
    if (Trace::Active()) Trace::Emit("panel_shown", {{"name", name}, {"category", category}});
    afterShow_.OnNext(Unit{});
}

void PanelElement::FinishHide() {
    state_ = State::Idle;
    if (Canvas* c = TargetCanvas()) {
        c->SetEnabled(false);
        c->SetBlocksRaycasts(true);
    }
    Apply(1.0f, 1.0f);
    afterHide_.OnNext(Unit{});
}

void PanelElement::Update() {
    // Between animations there is nothing to do until the next Show or Hide begins one.
    if (state_ == State::Idle) return SetResting(true);
    const double elapsed = Time::Now() - start_;
    const float t = std::clamp(static_cast<float>(elapsed / kAnimationSeconds), 0.0f, 1.0f);
    const float e = 1.0f - (1.0f - t) * (1.0f - t);  // ease out
    const bool showing = state_ == State::Showing;
    const float toAlpha = showing ? 1.0f : 0.0f;
    const float toScale = showing ? 1.0f : kHiddenScale;
    if (elapsed + 1e-6 >= kAnimationSeconds) {
        if (showing) {
            FinishShow();
        } else {
            FinishHide();
        }
        return;
    }
    // Half way through a show from hidden, t = 0.5 gives e = 0.75: alpha 0.75 and scale 0.85 +
    // 0.15 * 0.75 = 0.9625.
    Apply(fromAlpha_ + (toAlpha - fromAlpha_) * e, fromScale_ + (toScale - fromScale_) * e);
}

}  // namespace engine
