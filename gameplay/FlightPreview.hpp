#pragma once
// While the player drags the ball, a faint dotted line shows the first part of the flight that
// letting go now would give: the spring's fling and the start of the free flight, worked out with
// the same swing model the built-in player aims with, from the ball's own body and spring. Where the
// free flight would touch a block within that span, the line turns to a warning from there on and
// a ring marks the spot, so a player can aim around it. Only the start is shown, so getting past
// the blocks further up is still the player's judgement.
#include <vector>

#include "engine/render/WorldDrawable.hpp"
#include "gameplay/PlayView.hpp"

namespace Tarvel {

class FlightPreview : public engine::WorldDrawable {
public:
    // Room for more blocks than are ever out at once, so looking at them allocates nothing in play.
    FlightPreview() { _view.blocks.reserve(128); }

    float seconds = 0.45f;                        // of flight shown, from the release
    int stepsPerDot = 3;                          // physics steps between two dots
    float dotRadius = 0.07f;                      // world units
    engine::Color color{1, 1, 1, 0.55f};          // the first half's dots; the later ones fade out
    engine::Color rimColor{0, 0, 0, 0};           // a dark edge round each dot, fading with it
    float rimWidth = 0.025f;                      // world units
    engine::Color warnColor{1, 0.45f, 0.38f, 1};  // the dots from where a block would be hit

    // The dots' world points, first to last, for a release where the ball is held now (none
    // unless it is being dragged). Dot i lies (i + 1) * stepsPerDot physics steps after the release.
    // `firstHit`, when given, gets the first dot at or after the step where the free flight would
    // touch a block (the spring's part passes through blocks, as the ball does), or -1;
    // `hitAt` the ball's centre at that step.
    void Dots(std::vector<engine::Vec2>& out, int* firstHit = nullptr, engine::Vec2* hitAt = nullptr) const;

    // Dot i of n with `base` (the dot's colour or its rim's): the first half at full strength, so
    // the aim reads on any background; the rest fading out towards the last.
    static engine::Color DotColour(engine::Color base, size_t i, size_t n);

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera, float alpha) override;

private:
    std::vector<engine::Vec2> _dots;  // kept between frames
    mutable Tarvel::PlayView _view;   // the blocks, looked at while dragging
};

}  // namespace Tarvel
