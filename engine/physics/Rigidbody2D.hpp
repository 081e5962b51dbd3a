#pragma once
// A 2D rigid body on a scene object. Its Box2D body exists while the component is active and enabled:
// created at the transform's position on enable, destroyed on disable (a deactivated or pooled object
// takes part in no collision). Colliders on the same object attach to it. Settings are kept here and
// survive the body being recreated. Units: metres, kilograms, seconds.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/BodyPose.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
// Force: added for the coming physics step only (newtons). Impulse: changes velocity at once (N*s).
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // May change at any time. A kinematic body is placed by its transform and loses its velocity on
    // the switch; a body made dynamic again starts from where its transform is. Box2D rebuilds the
    // body's contacts on a switch, so a trigger it still overlaps begins again.
    BodyType GetBodyType() const { return type_; }
    void SetBodyType(BodyType type);
    bool IsKinematic() const { return type_ == BodyType::Kinematic; }
    void SetKinematic(bool on) { SetBodyType(on ? BodyType::Kinematic : BodyType::Dynamic); }

    // Kilograms, > 0 (default 1); the colliders give the shape of the inertia only.
    float Mass() const { return mass_; }
    void SetMass(float kg);
    // Multiplies the world's gravity (default 1).
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Linear damping, per second (default 0).
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float perSecond);
    // Angular damping, per second (default 0.05).
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    // Metres per second. Set before the body exists, it is the body's starting velocity.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 metresPerSecond);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degPerSecond);

    // Ignored unless the body is dynamic; continuous forces add up until the next step.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    Vec2 PendingForce() const { return pendingForce_; }

    // World position of the body in metres (the transform's while there is no body).
    Vec2 Position() const;
    bool HasBody() const { return body_ != nullptr; }
    // Box2D's body, for engine tests and diagnostics only; null while there is none.
    b2Body* NativeBody() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class SpringJoint2D;

    void CreateBody();
    void DestroyBody(bool rebuildColliders);
    void ApplyMass();
    void Forget();  // the world is going away

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Vec2 startVelocity_{};
    float startAngularVelocity_ = 0.0f;
    Vec2 pendingForce_{};
    bool warnedNoWorld_ = false;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    BodyPose pose_;
    std::uint64_t synced_ = 0;  // the transform's world stamp at the last sync; 0 for none
    Vec2 previous_{};           // body position after the step before last, for drawing
    Vec2 current_{};            // body position after the last step
};

}  // namespace engine
