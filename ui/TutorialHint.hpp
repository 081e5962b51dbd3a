#pragma once
// Moves the tutorial hint with the play scene: on a loop, a hand takes the hanging ball, pulls it
// away from the next ring (so the fling goes towards it), lets go, and a ghost of the ball flies
// off towards the ring. It reads where the ball and the ring are on screen every frame, so the
// hint fits whatever the camera frames.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace Tarvel {

class TutorialHint : public engine::Component {
public:
    engine::Ref<engine::RectTransform> hand;  // its fingertip lies `fingertip` from its centre
    engine::Ref<engine::Canvas> handFade;     // the hand's own canvas, to fade it in and out
    engine::Ref<engine::RectTransform> ghost;
    engine::Ref<engine::Image> ghostLook;
    std::vector<engine::Ref<engine::RectTransform>> links;  // dots from the ball to the ghost
    engine::Vec2 fingertip{0, 145};                         // reference units
    float pull = 3.0f;                                      // world units the hand pulls the ball
    float loopSeconds = 2.6f;
    // Reference units kept clear of the hand at the top (the caption) and at the bottom (the
    // banner strip); the hand also stays inside the screen's sides.
    float topKeepOut = 0;
    float bottomKeepOut = 150;
    engine::Vec2 handSize{240, 360};  // reference units

    void Update() override;

    // Where the loop stands at `t` seconds into it: the ghost's way from the ball (0) to the full
    // pull (1), then on release its flight towards the ring (1 to 2); and the hand's opacity.
    struct Pose {
        float way = 0;
        float handAlpha = 0;
        float ghostAlpha = 0;
    };
    static Pose PoseAt(float t);

private:
    float _clock = 0;  // seconds into the loop
};

}  // namespace Tarvel
