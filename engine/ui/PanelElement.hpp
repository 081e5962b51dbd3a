#pragma once
// Makes an object a panel the UIManager shows and hides by name and category. The panel is
// visible while its canvas (by default the one on this object) is enabled. Showing enables the
// canvas and fades it in from a slightly smaller scale over 0.25 s of game time; hiding fades it
// out and then disables it. The hooks fire once per request that does something: BeforeShow at
// the start of a show, AfterShow when it has finished (a hide cut in first: no AfterShow).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

class Canvas;

class PanelElement : public Component {
public:
    static constexpr float kAnimationSeconds = 0.25f;
    static constexpr float kHiddenScale = 0.85f;

    std::string name;
    std::string category;
    Ref<Canvas> canvas;  // null: the canvas on this object

    bool Visible() const;
    bool Animating() const { return state_ != State::Idle; }
    bool Showing() const { return state_ == State::Showing; }
    bool Hiding() const { return state_ == State::Hiding; }

    Subject<Unit>& OnBeforeShow() { return beforeShow_; }
    Subject<Unit>& OnAfterShow() { return afterShow_; }
    Subject<Unit>& OnBeforeHide() { return beforeHide_; }
    Subject<Unit>& OnAfterHide() { return afterHide_; }

    // Called by the UIManager (which also traces the requests).
    void Show(bool instant);
    void Hide(bool instant);
    Canvas* TargetCanvas() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class State { Idle, Showing, Hiding };
    void Apply(float alpha, float scale);
    void Begin(State s);
    void FinishShow();
    void FinishHide();

    State state_ = State::Idle;
    double start_ = 0.0;
    float fromAlpha_ = 0.0f, fromScale_ = 1.0f;
    float alpha_ = 1.0f, scale_ = 1.0f;
    Subject<Unit> beforeShow_, afterShow_, beforeHide_, afterHide_;
};

}  // namespace engine
