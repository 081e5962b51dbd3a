#pragma once
// Base of the 2D colliders. The fixture lives on the Rigidbody2D of the same object when there is an
// active one, otherwise on a static body of the collider's own that follows the transform. Sizes are in
// metres in the object's local space and scale with the transform's lossy scale; a scale change resizes
// the fixture in place, so contacts under way carry on.
// Triggers: a contact in which at least one collider is a trigger begins once, when the two start to
// overlap, and begins again only after they have separated. OnTriggerEnter fires with the OTHER
// collider after the physics step, in the order contacts began; a collider disabled or deactivated in
// the meantime (even by an earlier event of the same step) hears nothing and is not reported.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/BodyPose.hpp"
#include "engine/rx/Subject.hpp"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class SceneObject;

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    // Centre of the shape relative to the object, metres in local space (scaled).
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    Subject<Collider2D*>& OnTriggerEnter() { return enter_; }
    Subject<Collider2D*>& OnTriggerExit() { return exit_; }
    // The streams of the first collider on `object`; null when it has none.
    static Subject<Collider2D*>* TriggerEnterStream(SceneObject& object);
    static Subject<Collider2D*>* TriggerExitStream(SceneObject& object);

    // The rigid body the fixture is attached to; null for a collider on its own static body or none.
    Rigidbody2D* AttachedRigidbody() const;
    bool HasFixture() const { return fixture_ != nullptr && !parked_; }
    // Whether the world point lies inside the shape as the physics has it now.
    bool OverlapPoint(Vec2 world) const;
    // Order of creation among all colliders: a higher number was made later.
    std::uint64_t CreationOrder() const { return creationOrder_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Scale is the lossy scale's |x|, |y|; centre is the scaled offset in the body's frame.
    virtual b2Shape* NewShape(Vec2 scale, Vec2 centre) const = 0;
    virtual void ResizeShape(b2Shape& shape, Vec2 scale, Vec2 centre) const = 0;
    // Subclasses call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void Rebuild();
    bool Unpark();  // re-enables a kept body; false when it has to be built afresh
    void DestroyFixture();
    void RefreshShape();
    Vec2 CurrentScale() const;
    Vec2 Centre(Vec2 scale) const { return {offset_.x * scale.x, offset_.y * scale.y}; }
    void Forget();  // the world is going away

    bool isTrigger_ = false;
    Vec2 offset_{};
    Subject<Collider2D*> enter_;
    Subject<Collider2D*> exit_;
    std::uint64_t creationOrder_;
    bool warnedNoWorld_ = false;

    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body when no Rigidbody2D carries the fixture
    // While disabled, ownBody_ is kept switched off in the world, so a pooled object coming back
    // costs a re-pose instead of a new body and fixture.
    bool parked_ = false;
    Rigidbody2D* attached_ = nullptr;
    std::uint64_t serial_ = 0;  // this fixture's incarnation; contacts of an older one are stale
    Vec2 appliedScale_{};
    BodyPose pose_;  // of ownBody_
    // Has the world pull the pose and shape again at its next sync (its sync list holds the stamps).
    void Unsync() const;
};

}  // namespace engine
