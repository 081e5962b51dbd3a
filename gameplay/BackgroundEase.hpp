#pragma once
// Eases the camera's background (on the same object) to a new colour instead of swapping it in one
// frame: a catch's new colour washes in over a quarter second.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Tarvel {

class BackgroundEase : public engine::Component {
public:
    float seconds = 0.25f;  // how long an ease takes

    // Starts from the colour showing now; a new ease replaces a running one.
    void EaseTo(engine::Color target);
    engine::Color Target() const { return _to; }
    bool Easing() const { return _left > 0.0f; }

    void Update() override;

private:
    engine::Color _from{}, _to{};
    float _left = 0.0f;  // seconds
};

}  // namespace Tarvel
