#pragma once
// Scratch physics for the flight preview and the autoplayer: one ball on a soft spring to a fixed anchor,
// then in free flight, stepped the way the physics world steps it (semi-implicit Euler at the fixed step,
// drag as v / (1 + h * c), the spring as a soft distance constraint solved exactly for a single body). Game
// code does not reach the physics engine itself, and the world there is the live game's, so candidate flings
// are tried here instead. Units: metres, kilograms, seconds.
#include "engine/core/Math.hpp"

namespace Tarvel {

// What the ball template and the world are tuned to; the planner takes them from the game's tuning.
struct FlingTuning {
    engine::Vec2 gravity{0.0f, -9.81f};  // m/s^2
    float gravityScale = 1.0f;
    float mass = 1.0f;             // kg
    float linearDrag = 0.0f;       // per second
    float springFrequency = 1.0f;  // Hz, > 0
    float springDamping = 0.0f;    // ratio, 0 = none, 1 = critical
    float springDistance = 1.0f;   // rest length, m
    float maxDistance = 5.0f;      // how far from the anchor the ball can be dragged, m
    float deathTime = 3.5f;        // s of free flight before the run is lost
    float step = 1.0f / 60.0f;     // s per physics step
};

struct BallState {
    engine::Vec2 position;  // m
    engine::Vec2 velocity;  // m/s
};

class FlingModel {
public:
    explicit FlingModel(const FlingTuning& tuning);

    const FlingTuning& Tuning() const { return _tuning; }
    // Steps with the spring still on after a release from rest: the release frame's step plus one per
    // frame until the release time (a quarter period) has passed, the frame that cuts it included.
    int SpringSteps() const { return _springSteps; }
    // Steps of free flight before the game-over check, less one for the contact arriving a step late.
    int FlightSteps() const { return _flightSteps; }

    void StepOnSpring(BallState& ball, engine::Vec2 anchor) const;
    void StepFree(BallState& ball) const;

private:
    void Integrate(BallState& ball) const;
    void Move(BallState& ball) const;

    FlingTuning _tuning;
    float _stiffness;  // N/m
    float _damping;    // N*s/m
    int _springSteps;
    int _flightSteps;
};

}  // namespace Tarvel
