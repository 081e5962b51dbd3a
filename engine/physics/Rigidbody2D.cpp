/*
 * Ties a component's life to a Box2D body: enabling makes the body and moves the object's
 * colliders onto it, disabling tears it down and lets them rebuild. Settings are kept in members,
 * so they work without a body and go into the next one made. The world's step reads the queued
 * force and the pose bookkeeping kept here, which tells a transform moved by game code from one
 * the physics wrote.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/FiniteGuard.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {
// Angles are degrees on the engine side and radians in Box2D: multiply going in, divide coming
// out.
constexpr float kDegToRad = 0.017453292519943295f;

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}
}  // namespace

// With false the colliders are detached but not rebuilt, as this component is going away.
Rigidbody2D::~Rigidbody2D() {
    DestroyBody(false);
}

void Rigidbody2D::OnEnable() {
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    DestroyBody(true);
}

void Rigidbody2D::CreateBody() {
    if (body_) return;
    world_ = PhysicsWorld::Current();
    if (!world_) {
        if (!warnedNoWorld_)
            Log::Warn("Rigidbody2D on '" + Object().Name() + "': no PhysicsWorld, no body made");
        warnedNoWorld_ = true;
        return;
    }
    world_->Register(this);
    const Transform& t = GetTransform();
    b2BodyDef def;
    def.type = ToB2(type_);
    Vec2 p = t.Position().XY();
    float deg = t.Rotation().ZDegrees();
    // A body made at a NaN position would break Box2D for good; it starts at the origin instead.
    if (!AcceptFinite({p.x, p.y, deg}, "position")) p = {}, deg = 0;
    def.position = {p.x, p.y};
    def.angle = deg * kDegToRad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    if (type_ != BodyType::Static) {
        def.linearVelocity = {startVelocity_.x, startVelocity_.y};
        def.angularVelocity = startAngularVelocity_ * kDegToRad;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world_->CreateBody(&def);
    // Start velocities serve one body only. A body disabled and enabled again starts at rest
    // unless a velocity was set in between.
    startVelocity_ = {};
    startAngularVelocity_ = 0.0f;
    pose_ = {p, deg, true};
    // Zero makes the next sync compare the pose again.
    synced_ = 0;
    // Both ends are equal, so drawing before the first step blends no movement.
    previous_ = current_ = p;

    // A collider of this world is registered or parked there; most objects have none to move onto
    // the body, and the walk through their components is left out.
    bool held = false;
    for (const Collider2D* c : world_->colliders_) held = held || &c->Object() == &Object();
    for (const Collider2D* c : world_->parked_) held = held || &c->Object() == &Object();
    if (held) {
        for (const auto& comp : Object().Components()) {
            auto* c = dynamic_cast<Collider2D*>(comp.get());
            if (c && c->world_ == world_) c->Rebuild();
        }
    }
    // Comes after the colliders have moved over, because the inertia is worked out from the
    // fixtures on the body.
    ApplyMass();
    world_->RetryJoints();
}

void Rigidbody2D::DestroyBody(bool rebuildColliders) {
    if (!world_) return;
    PhysicsWorld* w = world_;
    // Kept as a separate list because it is walked twice: to detach while the body still exists,
    // and to rebuild once it is gone.
    std::vector<Collider2D*> moved;
    for (Collider2D* c : w->colliders_) {
        if (c->attached_ == this) moved.push_back(c);
    }
    for (Collider2D* c : moved) c->DestroyFixture();
    if (body_) w->world_->DestroyBody(body_);  // joints on it say goodbye through the listener
    body_ = nullptr;
    // A force still waiting must not reach the next body.
    pendingForce_ = {};
    w->Unregister(this);
    world_ = nullptr;
    // Colliders still enabled (only this component was disabled) fall back to bodies of their own.
    if (rebuildColliders) {
        for (Collider2D* c : moved) c->Rebuild();
    }
}

// Called while the world is being destroyed and walks its own list, so this must not unregister.
// With world_ null, a later DestroyBody returns at once.
void Rigidbody2D::Forget() {
    body_ = nullptr;
    world_ = nullptr;
}

// Gives the body exactly mass_ while keeping the mass distribution of its shapes. Box2D states
// inertia about the body origin, so the offset part is removed, the rest scaled, and the offset
// added back. Shape mass 2, inertia 2.5, centre 1 m away: 0.5 at the centre; for mass_ 4 that
// becomes 1, and 1 + 4 = 5 is set.
void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != BodyType::Dynamic) return;
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    float inertiaAtCentre = md.I - md.mass * c2;
    inertiaAtCentre = md.mass > 0 ? inertiaAtCentre * (mass_ / md.mass) : 0.0f;
    md.mass = mass_;
    // Zero, as with frozen rotation, leaves out the offset term too, since Box2D asserts on a
    // positive value that leaves nothing at the centre.
    md.I = inertiaAtCentre > 0 ? inertiaAtCentre + mass_ * c2 : 0.0f;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    // Start from where game code last put the object, not from the last step.
    PhysicsWorld::PullPose(*body_, GetTransform(), pose_);
    synced_ = 0;
    // Stops drawing from blending across the jump to the new pose.
    previous_ = current_ = pose_.position;
    // A kinematic body keeps its velocity with nothing to slow it, so the speed it had before
    // would carry it on.
    if (type == BodyType::Kinematic) {
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
    }
    body_->SetType(ToB2(type));
    // Changing the type makes Box2D recompute the mass from the fixtures, so mass_ is put back.
    ApplyMass();
    body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float kg) {
    if (!(kg > 0)) {
        Log::Warn("Rigidbody2D::SetMass: mass must be > 0 kg, kept " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDrag(float perSecond) {
    // NaN becomes 0 with the arguments in this order, because max returns its first when the
    // comparison fails.
    linearDrag_ = std::max(0.0f, perSecond);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (!body_) return;
    body_->SetFixedRotation(on);
    // Box2D resets the mass data here as well.
    ApplyMass();
}

Vec2 Rigidbody2D::Velocity() const {
    if (!body_) return startVelocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!AcceptFinite({v.x, v.y}, "velocity")) return;
    if (!body_) {
        startVelocity_ = v;
        return;
    }
    body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / kDegToRad : startAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    if (!AcceptFinite({degPerSecond}, "angular velocity")) return;
    if (!body_) {
        startAngularVelocity_ = degPerSecond;
        return;
    }
    body_->SetAngularVelocity(degPerSecond * kDegToRad);
}

// Impulses act at once, while forces add up until the next step applies and clears them: (1, 0)
// and (0, 2) go in as (1, 2). Without a body both are dropped, unlike a velocity, which is kept.
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (!body_ || type_ != BodyType::Dynamic || !AcceptFinite({force.x, force.y}, "force")) return;
    if (mode == ForceMode::Impulse) {
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
        return;
    }
    pendingForce_ = pendingForce_ + force;
}

Vec2 Rigidbody2D::Position() const {
    const Vec2 placed = GetTransform().Position().XY();
    // A transform that differs from the last synced pose was moved by game code and wins, even
    // though the body follows only at the next sync.
    if (!body_ || placed != pose_.position) return placed;
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

}  // namespace engine
