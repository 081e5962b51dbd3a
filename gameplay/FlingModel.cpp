#include "gameplay/FlingModel.hpp"

#include <algorithm>
#include <cmath>

namespace Tarvel {

namespace {
constexpr float kPi = 3.14159265359f;
constexpr float kLinearSlop = 0.005f;    // m; below this the spring has no direction
constexpr float kMaxTranslation = 2.0f;  // m per step, the physics' speed limit
constexpr double kTimeSlack = 1e-7;      // s; how the frame tasks compare elapsed game time

float Dot(engine::Vec2 a, engine::Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Frames after the release frame until a wait of `seconds` is over, counted as the tasks count them.
int FramesToWait(double seconds, float step) {
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds - kTimeSlack) {
        elapsed += static_cast<double>(step);
        ++frames;
    }
    return frames;
}
}  // namespace

FlingModel::FlingModel(const FlingTuning& tuning) : _tuning(tuning) {
    _tuning.springFrequency = std::max(_tuning.springFrequency, 1e-3f);
    _tuning.mass = std::max(_tuning.mass, 1e-6f);
    _tuning.step = std::max(_tuning.step, 1e-4f);
    const float omega = 2.0f * kPi * _tuning.springFrequency;
    _stiffness = _tuning.mass * omega * omega;
    _damping = 2.0f * _tuning.mass * _tuning.springDamping * omega;
    const float releaseTime = 1.0f / (_tuning.springFrequency * 4.0f);
    _springSteps = FramesToWait(releaseTime, _tuning.step) + 1;
    _flightSteps = std::max(1, FramesToWait(_tuning.deathTime, _tuning.step) - 1);
}

void FlingModel::Integrate(BallState& ball) const {
    const float h = _tuning.step;
    const engine::Vec2 g = _tuning.gravity * (_tuning.gravityScale * _tuning.mass);
    ball.velocity = ball.velocity + g * (h * (1.0f / _tuning.mass));
    ball.velocity = ball.velocity * (1.0f / (1.0f + h * _tuning.linearDrag));
}

void FlingModel::Move(BallState& ball) const {
    const float h = _tuning.step;
    const engine::Vec2 translation = ball.velocity * h;
    if (Dot(translation, translation) > kMaxTranslation * kMaxTranslation)
        ball.velocity = ball.velocity * (kMaxTranslation / translation.Length());
    ball.position = ball.position + ball.velocity * h;
}

void FlingModel::StepOnSpring(BallState& ball, engine::Vec2 anchor) const {
    Integrate(ball);
    const float h = _tuning.step;
    engine::Vec2 u = anchor - ball.position;
    const float length = u.Length();
    if (length > kLinearSlop) {
        u = u * (1.0f / length);
        const float invMass = 1.0f / _tuning.mass;
        const float mass = 1.0f / invMass;
        // Soft constraint towards the rest length; one body against a fixed one converges in one pass.
        float gamma = h * (_damping + h * _stiffness);
        gamma = gamma != 0.0f ? 1.0f / gamma : 0.0f;
        const float bias = (length - _tuning.springDistance) * h * _stiffness * gamma;
        const float softMass = 1.0f / (invMass + gamma);
        const float cdot = Dot(u, ball.velocity * -1.0f);
        const float impulse = -softMass * (cdot + bias);
        ball.velocity = ball.velocity - u * (invMass * impulse);
        // The joint's lower limit (length 0) only acts on a ball about to pass through the anchor.
        const float cdotLower = Dot(u, ball.velocity * -1.0f);
        const float lower = std::max(0.0f, -mass * (cdotLower + length / h));
        ball.velocity = ball.velocity - u * (invMass * lower);
    }
    Move(ball);
}

void FlingModel::StepFree(BallState& ball) const {
    Integrate(ball);
    Move(ball);
}

}  // namespace Tarvel
