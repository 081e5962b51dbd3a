#pragma once
// A spring between this object's Rigidbody2D and a connected body, anchored at both body centres.
// The settings here are the truth: the Box2D joint exists only while this component is active and
// enabled and both bodies exist; disabling destroys it, enabling or reconnecting recreates it with the
// stored values. A joint whose connected body is gone is not created. Disabled, it keeps its
// connected body. The stiffness is tuned to the dynamic body's mass; a joint made while the ball is
// held kinematic uses the mass it will have when let go. Units: Hz, metres.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class SpringJoint2D : public Component {
public:
    SpringJoint2D() = default;
    ~SpringJoint2D() override;

    Rigidbody2D* ConnectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // Oscillations per second, > 0 (default 1).
    float Frequency() const { return frequency_; }
    void SetFrequency(float hz);
    // 0 = no damping, 1 = critical (default 0).
    float DampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    // Rest length in metres (default 1).
    float Distance() const { return distance_; }
    void SetDistance(float metres);
    // When on, the rest length is taken from the bodies' distance each time the joint is made.
    bool AutoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }

    bool HasJoint() const { return joint_ != nullptr; }
    // Box2D's joint, for engine tests and diagnostics only; null while there is none.
    b2Joint* NativeJoint() const { return joint_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void TryCreate();
    void DestroyJoint();
    void Refresh();  // stiffness follows the bodies' masses
    void Forget();

    Ref<Rigidbody2D> connected_;
    float frequency_ = 1.0f;
    float dampingRatio_ = 0.0f;
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = false;

    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool warnedNoWorld_ = false;
};

}  // namespace engine
