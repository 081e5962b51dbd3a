#include "engine/physics/SpringJoint2D.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {
constexpr float kNoUpperLimit = 1.0e6f;  // metres
constexpr float kTwoPi = 6.28318530718f;

// The mass the spring is tuned for. Box2D counts only dynamic bodies, so a spring made while the
// ball is held (kinematic) on a static anchor would get no stiffness at all; then the mass the
// non-static side has once it is let go stands in. Otherwise Box2D's own rule.
float SpringMass(const Rigidbody2D& a, const Rigidbody2D& b) {
    const float ma = a.GetBodyType() == BodyType::Dynamic ? a.NativeBody()->GetMass() : 0.0f;
    const float mb = b.GetBodyType() == BodyType::Dynamic ? b.NativeBody()->GetMass() : 0.0f;
    if (ma > 0 && mb > 0) return ma * mb / (ma + mb);
    if (ma > 0) return ma;
    if (mb > 0) return mb;
    if (a.GetBodyType() == BodyType::Kinematic) return a.Mass();
    if (b.GetBodyType() == BodyType::Kinematic) return b.Mass();
    return 0.0f;
}

// As b2LinearStiffness, with the mass above.
void Stiffness(float& stiffness, float& damping, float hz, float ratio, const Rigidbody2D& a,
               const Rigidbody2D& b) {
    const float mass = SpringMass(a, b);
    const float omega = kTwoPi * hz;
    stiffness = mass * omega * omega;
    damping = 2.0f * mass * ratio * omega;
}
}  // namespace

SpringJoint2D::~SpringJoint2D() {
    DestroyJoint();
    if (world_) world_->Unregister(this);
}

void SpringJoint2D::OnEnable() {
    world_ = PhysicsWorld::Current();
    if (!world_) {
        if (!warnedNoWorld_)
            Log::Warn("SpringJoint2D on '" + Object().Name() + "': no PhysicsWorld, no joint made");
        warnedNoWorld_ = true;
        return;
    }
    world_->Register(this);
    TryCreate();
}

void SpringJoint2D::OnDisable() {
    DestroyJoint();
    if (world_) world_->Unregister(this);
    world_ = nullptr;
}

void SpringJoint2D::Forget() {
    joint_ = nullptr;
    world_ = nullptr;
}

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    DestroyJoint();
    TryCreate();
}

void SpringJoint2D::SetFrequency(float hz) {
    if (!(hz > 0)) {
        Log::Warn("SpringJoint2D::SetFrequency: frequency must be > 0 Hz, kept " +
                  std::to_string(frequency_));
        return;
    }
    frequency_ = hz;
    Refresh();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
    dampingRatio_ = std::max(0.0f, ratio);
    Refresh();
}

void SpringJoint2D::SetDistance(float metres) {
    if (!(metres >= 0) || !std::isfinite(metres)) {
        Log::Warn("SpringJoint2D::SetDistance: distance must be a finite >= 0 m, kept " +
                  std::to_string(distance_));
        return;
    }
    distance_ = metres;
    if (joint_) static_cast<b2DistanceJoint*>(joint_)->SetLength(distance_);
}

void SpringJoint2D::TryCreate() {
    if (joint_ || !world_ || !IsActiveAndEnabled()) return;
    Rigidbody2D* own = Object().GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connected_.Get();
    if (!own || !own->body_ || !other || !other->body_ || own->world_ != world_ || other->world_ != world_)
        return;
    if (own == other) {
        Log::Warn("SpringJoint2D on '" + Object().Name() + "': connected to its own body, no joint made");
        return;
    }
    b2DistanceJointDef def;
    def.bodyA = own->body_;
    def.bodyB = other->body_;
    def.localAnchorA.SetZero();
    def.localAnchorB.SetZero();
    if (autoConfigureDistance_)
        distance_ = (own->body_->GetPosition() - other->body_->GetPosition()).Length();
    def.length = distance_;
    def.minLength = 0.0f;
    // Far beyond any stretch, yet finite: Box2D turns an infinite upper limit into an infinite bias,
    // and between a kinematic and a static body (no mass on either side) that becomes NaN.
    def.maxLength = kNoUpperLimit;
    Stiffness(def.stiffness, def.damping, frequency_, dampingRatio_, *own, *other);
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = world_->world_->CreateJoint(&def);
}

void SpringJoint2D::DestroyJoint() {
    if (!joint_ || !world_) return;
    world_->world_->DestroyJoint(joint_);
    joint_ = nullptr;
}

void SpringJoint2D::Refresh() {
    if (!joint_) return;
    auto* j = static_cast<b2DistanceJoint*>(joint_);
    const Rigidbody2D* own = Object().GetComponent<Rigidbody2D>();
    const Rigidbody2D* other = connected_.Get();
    if (!own || !other || !own->NativeBody() || !other->NativeBody()) return;
    float stiffness = 0, damping = 0;
    Stiffness(stiffness, damping, frequency_, dampingRatio_, *own, *other);
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

}  // namespace engine
