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

FlingModel::FlingModel(const FlingTuning& tuning) : tuning_(tuning) {
    tuning_.springFrequency = std::max(tuning_.springFrequency, 1e-3f);
    tuning_.mass = std::max(tuning_.mass, 1e-6f);
    tuning_.step = std::max(tuning_.step, 1e-4f);
    const float omega = 2.0f * kPi * tuning_.springFrequency;
    stiffness_ = tuning_.mass * omega * omega;
    damping_ = 2.0f * tuning_.mass * tuning_.springDamping * omega;
    const float releaseTime = 1.0f / (tuning_.springFrequency * 4.0f);
    springSteps_ = FramesToWait(releaseTime, tuning_.step) + 1;
    flightSteps_ = std::max(1, FramesToWait(tuning_.deathTime, tuning_.step) - 1);
}

void FlingModel::Integrate(BallState& ball) const {
    const float h = tuning_.step;
    const engine::Vec2 g = tuning_.gravity * (tuning_.gravityScale * tuning_.mass);
    ball.velocity = ball.velocity + g * (h * (1.0f / tuning_.mass));
    ball.velocity = ball.velocity * (1.0f / (1.0f + h * tuning_.linearDrag));
}

void FlingModel::Move(BallState& ball) const {
    const float h = tuning_.step;
    const engine::Vec2 translation = ball.velocity * h;
    if (Dot(translation, translation) > kMaxTranslation * kMaxTranslation)
        ball.velocity = ball.velocity * (kMaxTranslation / translation.Length());
    ball.position = ball.position + ball.velocity * h;
}

void FlingModel::StepOnSpring(BallState& ball, engine::Vec2 anchor) const {
    Integrate(ball);
    const float h = tuning_.step;
    engine::Vec2 u = anchor - ball.position;
    const float length = u.Length();
    if (length > kLinearSlop) {
        u = u * (1.0f / length);
        const float invMass = 1.0f / tuning_.mass;
        const float mass = 1.0f / invMass;
        // Soft constraint towards the rest length; one body against a fixed one converges in one pass.
        float gamma = h * (damping_ + h * stiffness_);
        gamma = gamma != 0.0f ? 1.0f / gamma : 0.0f;
        const float bias = (length - tuning_.springDistance) * h * stiffness_ * gamma;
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
