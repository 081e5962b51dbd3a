#pragma once
// The 2D physics world (Box2D inside): one per Runtime, registered with Runtime::AddSystem.
// Units: metres, kilograms, seconds. Each FixedStep syncs moved transforms into their bodies, applies
// the forces added since the last step, steps once, writes dynamic bodies back to their transforms
// (each object keeps its z) and then delivers the trigger contacts that began during the step, in the
// order they began. Game code never sees Box2D: components below are the whole interface.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"
#include "engine/physics/BodyPose.hpp"

class b2World;
class b2Body;

namespace engine {

class Transform;
class Collider2D;
class Rigidbody2D;
class SpringJoint2D;

class PhysicsWorld : public System {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    // Bodies, fixtures and joints die with the world; their components then simply have none.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world components attach to when they enable (the latest one made); null when there is none.
    static PhysicsWorld* Current();

    // Metres per second squared; default (0, -9.81).
    void SetGravity(Vec2 gravity);
    Vec2 Gravity() const;

    void FixedStep(float dt) override;
    long long StepCount() const { return steps_; }
    // Timing each step around Box2D's Step (below) is for benchmarks, and off until asked for: its
    // two clock reads cost a frame about 40 ns that the game has no use for.
    void SetStepTiming(bool on) { timeSteps_ = on; }
    // Nanoseconds spent inside Box2D's Step over the timed steps so far, timed around the call with
    // a steady clock (Box2D's own profile counts whole microseconds): the floor under a frame.
    long long StepNanoseconds() const { return stepNs_; }
    // Milliseconds Box2D's own Step took in the last step (its profile).
    float LastNativeStepMilliseconds() const;
    // The last step alone, timed the same way.
    double LastStepNanoseconds() const { return lastStepNs_; }

    // Colliders (triggers too) of active objects under a world point, top-most first. Top-most is the
    // most recently created collider component: later objects are drawn and picked over earlier ones.
    std::vector<Collider2D*> OverlapPoint(Vec2 world);
    // The same into `hits` (cleared first): a buffer kept by the caller, so picking allocates nothing.
    void OverlapPoint(Vec2 world, std::vector<Collider2D*>& hits);
    // The same into a buffer of the world's own, so picking allocates nothing once warm; the list
    // holds until the next query.
    const std::vector<Collider2D*>& HitsAt(Vec2 world);
    // The top-most of them, or null; into the world's own buffer too.
    Collider2D* TopmostAt(Vec2 world);

    // Position between the last two steps for drawing (alpha in [0, 1] from System::Draw); z from the
    // transform. An object moved by game code since the last step is drawn where it was put.
    Vec3 InterpolatedPosition(const Rigidbody2D& body, float alpha) const;

    // A new Box2D world in place of this one when nothing is in it, so what happens next does not
    // depend on what the world held before (its broad-phase tree and contact lists keep an order
    // made by their history). False, and nothing changes, while any body, collider or joint is left.
    bool Renew();

    // Box2D's world, for engine tests and diagnostics only.
    b2World& Native() { return *world_; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class SpringJoint2D;
    class Listener;

    struct PendingContact {
        bool begin;
        Ref<Collider2D> a, b;
        std::uint64_t serialA, serialB;
    };

    void MakeWorld(Vec2 gravity);
    void Register(Rigidbody2D* c);
    void Unregister(Rigidbody2D* c);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    // The collider's pose and shape are pulled again at the next sync, moved or not.
    void Unsync(const Collider2D* c);
    // A disabled collider whose body is kept for its next enable; told when the world goes.
    void Park(Collider2D* c);
    void Unpark(Collider2D* c);
    void Register(SpringJoint2D* c);
    void Unregister(SpringJoint2D* c);
    void RetryJoints();
    void SyncFromTransforms();
    void DispatchContacts();
    std::uint64_t NextFixtureSerial() { return ++fixtureSerial_; }
    void QueueContact(bool begin, Collider2D* a, Collider2D* b);

    // Teleports `body` when its transform moved since `last`; returns true when it did.
    static bool PullPose(b2Body& body, const Transform& t, BodyPose& last);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    // What the sync before each step reads of each collider, index for index with colliders_: most
    // colliders sit still, and checking them here touches one short array, not every collider.
    struct SyncEntry {
        const Transform* transform;  // the collider's, for its life
        std::uint64_t stamp;         // its world stamp at the last sync; 0 for none
    };
    std::vector<SyncEntry> colliderSync_;
    std::vector<Collider2D*> parked_;
    std::vector<SpringJoint2D*> joints_;
    std::vector<PendingContact> pending_;
    std::vector<Collider2D*> hits_;  // HitsAt's and TopmostAt's
    // (receiver, other) fixture serials whose enter was delivered: only those hear the exit. A sorted
    // vector rather than a set, so that triggers coming and going allocate nothing once warm.
    using SerialPair = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<SerialPair> entered_;
    void MarkEntered(SerialPair pair);
    bool UnmarkEntered(SerialPair pair);
    std::uint64_t fixtureSerial_ = 0;
    long long steps_ = 0;
    long long stepNs_ = 0;
    bool timeSteps_ = false;
    double lastStepNs_ = 0;
};

}  // namespace engine
