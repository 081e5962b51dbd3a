#include "engine/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <memory>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/physics/FiniteGuard.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {
// Numbers the colliders made in the current runtime, in creation order.
struct CreationCounter {
    std::uint64_t last = 0;
};
std::uint64_t NextCreationOrder() {
    return HasRuntime() ? ++Services::Get<CreationCounter>().last : 0;
}
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kFriction = 0.4f;
}  // namespace

Collider2D::Collider2D() : creationOrder_(NextCreationOrder()) {}

// For a parked collider DestroyFixture clears world_, so the second step is skipped; OnDisable has
// already unregistered it.
Collider2D::~Collider2D() {
    DestroyFixture();
    if (world_) world_->Unregister(this);
}

void Collider2D::OnEnable() {
    // When Unpark fails it has destroyed the old body, and the code below builds afresh.
    if (parked_ && Unpark()) return;
    world_ = PhysicsWorld::Current();
    if (!world_) {
        if (!warnedNoWorld_)
            Log::Warn("Collider2D on '" + Object().Name() + "': no PhysicsWorld, no collisions");
        warnedNoWorld_ = true;
        return;
    }
    world_->Register(this);
    Rebuild();
}

void Collider2D::OnDisable() {
    if (world_ && fixture_ && ownBody_) {
        // Switching the body off drops its proxies and contacts just as destroying it would.
        ownBody_->SetEnabled(false);
        // Unregistered, it has no sync entry left to reset: the next Register makes a fresh one.
        world_->Unregister(this);
        world_->Park(this);
        parked_ = true;
        return;
    }
    DestroyFixture();
    if (world_) world_->Unregister(this);
    world_ = nullptr;
}

// Clears the pointers without destroying anything in Box2D, so the caller must answer for the body
// and fixture.
void Collider2D::Forget() {
    parked_ = false;
    fixture_ = nullptr;
    ownBody_ = nullptr;
    attached_ = nullptr;
    world_ = nullptr;
}

Subject<Collider2D*>* Collider2D::TriggerEnterStream(SceneObject& object) {
    auto* c = object.GetComponent<Collider2D>();
    return c ? &c->OnTriggerEnter() : nullptr;
}

Subject<Collider2D*>* Collider2D::TriggerExitStream(SceneObject& object) {
    auto* c = object.GetComponent<Collider2D>();
    return c ? &c->OnTriggerExit() : nullptr;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return fixture_ ? attached_ : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    return HasFixture() && fixture_->TestPoint({p.x, p.y});
}

// Signs are dropped so that a mirrored object keeps positive extents.
Vec2 Collider2D::CurrentScale() const {
    const Vec3 s = GetTransform().LossyScale();
    return {std::abs(s.x), std::abs(s.y)};
}

void Collider2D::SetTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    // On a parked collider this only tears the body down; the next OnEnable builds one with the
    // new flag.
    if (fixture_) Rebuild();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    // No real scale is negative, so this value forces RefreshShape past its equality test.
    appliedScale_ = {-1, -1};
    Unsync();
    RefreshShape();
}

void Collider2D::Rebuild() {
    DestroyFixture();
    if (!world_ || !IsActiveAndEnabled()) return;
    b2Body* body = nullptr;
    // Only an object with a body in this world can carry the fixture. Most have none, and looking
    // the component up would walk every one of theirs.
    bool bodied = false;
    for (const Rigidbody2D* b : world_->bodies_) bodied = bodied || &b->Object() == &Object();
    Rigidbody2D* rb = bodied ? Object().GetComponent<Rigidbody2D>() : nullptr;
    if (rb && rb->body_ && rb->world_ == world_ && rb->IsActiveAndEnabled()) {
        body = rb->body_;
        attached_ = rb;
    } else {
        const Transform& t = GetTransform();
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec2 p = t.Position().XY();
        float deg = t.Rotation().ZDegrees();
        // A body made at a NaN position would break Box2D for good; it starts at the origin instead.
        if (!AcceptFinite({p.x, p.y, deg}, "position")) p = {}, deg = 0;
        def.position = {p.x, p.y};
        def.angle = deg * kDegToRad;
        ownBody_ = world_->world_->CreateBody(&def);
        pose_ = {p, deg, true};
        body = ownBody_;
    }
    const Vec2 scale = CurrentScale();
    // Box2D copies the shape in CreateFixture, so this one can be freed on return.
    std::unique_ptr<b2Shape> shape(NewShape(scale, Centre(scale)));
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = isTrigger_;
    def.density = 1.0f;
    def.friction = kFriction;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    serial_ = world_->NextFixtureSerial();
    fixture_ = body->CreateFixture(&def);
    appliedScale_ = scale;
    Unsync();
    // Adding a fixture makes Box2D recompute the body's mass, so the rigid body's own mass is
    // applied again.
    if (attached_) attached_->ApplyMass();
}

// Returns true if the parked body is back in use. On false the body is gone and world_ is null.
bool Collider2D::Unpark() {
    PhysicsWorld* world = PhysicsWorld::Current();
    bool carried = false;  // by a body of this object's, which the fixture must move onto
    if (world == world_) {
        for (const Rigidbody2D* rb : world_->bodies_) carried = carried || &rb->Object() == &Object();
    }
    if (world != world_ || carried) {
        DestroyFixture();
        return false;
    }
    parked_ = false;
    world_->Unpark(this);
    world_->Register(this);
    const Transform& t = GetTransform();
    Vec2 p = t.Position().XY();
    float deg = t.Rotation().ZDegrees();
    if (!AcceptFinite({p.x, p.y, deg}, "position")) p = {}, deg = 0;
    // The body is moved only if the transform changed while it was parked.
    if (!(pose_.valid && p == pose_.position && deg == pose_.angleDeg)) {
        ownBody_->SetTransform({p.x, p.y}, deg * kDegToRad);
        pose_ = {p, deg, true};
    }
    const Vec2 scale = CurrentScale();
    if (scale != appliedScale_) {
        ResizeShape(*fixture_->GetShape(), scale, Centre(scale));
        appliedScale_ = scale;
    }
    serial_ = world_->NextFixtureSerial();
    // Comes after the move and the resize, because Box2D creates the broad-phase proxies here from
    // the current transform and shape.
    ownBody_->SetEnabled(true);
    Unsync();
    return true;
}

void Collider2D::DestroyFixture() {
    if (!world_) return;
    const bool wasParked = parked_;
    if (parked_) {
        parked_ = false;
        world_->Unpark(this);
    }
    if (fixture_) {
        b2Fixture* f = fixture_;
        // Cleared first because destroying the fixture ends its contacts, and a contact callback
        // must not find it still set here.
        fixture_ = nullptr;
        f->GetBody()->DestroyFixture(f);
        if (attached_) attached_->ApplyMass();
    }
    if (ownBody_) world_->world_->DestroyBody(ownBody_);
    ownBody_ = nullptr;
    attached_ = nullptr;
    Unsync();
    // A parked collider is disabled: like any other, it holds no world once its body is gone.
    if (wasParked) world_ = nullptr;
}

void Collider2D::Unsync() const {
    if (world_) world_->Unsync(this);
}

void Collider2D::RefreshShape() {
    if (!fixture_) return;
    const Vec2 scale = CurrentScale();
    if (scale == appliedScale_) return;
    ResizeShape(*fixture_->GetShape(), scale, Centre(scale));
    appliedScale_ = scale;
    // Re-placing the body refreshes the broad-phase bounds without touching its contacts.
    b2Body* body = fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    // Box2D does not update a body's mass when a shape is edited in place.
    if (attached_) attached_->ApplyMass();
}

}  // namespace engine
