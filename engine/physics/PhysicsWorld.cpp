#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>

#include "engine/core/HasRuntime.hpp"
#include "engine/core/Systems.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/FiniteGuard.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Box2D doubles its broad-phase buffers (the tree's nodes, the proxies moved in a step, the pairs
// found) the first time a step needs more, and never shrinks them. Grown here for more than a
// stage holds, play does not grow them a step at a time. The fixtures share one static body, so
// their pairs make no contacts; a step of 0 s finds the pairs and moves nothing.
void PresizeBroadPhase(b2World& world) {
    constexpr int kProxies = 128;
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = true;
    for (int i = 0; i < kProxies; ++i) body->CreateFixture(&fixture);
    world.Step(0.0f, 1, 1);
    world.DestroyBody(body);
}
}  // namespace

// Box2D calls these inside Step (and while bodies are destroyed): only record, never touch the world.
class PhysicsWorld::Listener : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : world_(w) {}

    void BeginContact(b2Contact* contact) override { Record(true, contact); }
    void EndContact(b2Contact* contact) override { Record(false, contact); }

    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<SpringJoint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer)) c->fixture_ = nullptr;
    }

private:
    void Record(bool begin, b2Contact* contact) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
        if (a && b) world_.QueueContact(begin, a, b);
    }
    PhysicsWorld& world_;
};

void PhysicsWorld::MakeWorld(Vec2 gravity) {
    world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    PresizeBroadPhase(*world_);
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // A resting ball inside a trigger must still be seen leaving it when something else moves.
    world_->SetAllowSleeping(false);
}

bool PhysicsWorld::Renew() {
    if (!bodies_.empty() || !colliders_.empty() || !parked_.empty() || !joints_.empty()) return false;
    if (world_->GetBodyCount() != 0 || world_->GetJointCount() != 0) return false;
    const Vec2 gravity = Gravity();
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
    MakeWorld(gravity);
    pending_.clear();
    entered_.clear();
    return true;
}

PhysicsWorld::PhysicsWorld() : listener_(std::make_unique<Listener>(*this)) {
    MakeWorld({0.0f, -9.81f});
    // Room for a busy step's contacts, so that play does not grow these lists a little at a time.
    pending_.reserve(64);
    entered_.reserve(64);
    if (HasRuntime()) Systems::Provide(this);
}

PhysicsWorld::~PhysicsWorld() {
    if (HasRuntime()) Systems::Remove(this);
    for (auto* j : joints_) j->Forget();
    for (auto* c : colliders_) c->Forget();
    for (auto* c : parked_) c->Forget();
    for (auto* b : bodies_) b->Forget();
    pending_.clear();
    entered_.clear();
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
    if (HasRuntime()) Systems::Withdraw(this);
}

PhysicsWorld* PhysicsWorld::Current() {
    return HasRuntime() ? Systems::Find<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
}

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::Register(Rigidbody2D* c) {
    Add(bodies_, c);
}
void PhysicsWorld::Unregister(Rigidbody2D* c) {
    Erase(bodies_, c);
}
void PhysicsWorld::Register(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    colliders_.push_back(c);
    colliderSync_.push_back({&c->GetTransform(), 0});
    // Any collider may be parked later, in a frame of play: the parked list has room for all of them
    // now, while a collider is made or switched on (a catch), so parking never allocates.
    const size_t all = colliders_.size() + parked_.size();
    if (parked_.capacity() < all) parked_.reserve(2 * all);
}
void PhysicsWorld::Unregister(Collider2D* c) {
    const auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    colliderSync_.erase(colliderSync_.begin() + (it - colliders_.begin()));
    colliders_.erase(it);
}
void PhysicsWorld::Unsync(const Collider2D* c) {
    const auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) colliderSync_[static_cast<size_t>(it - colliders_.begin())].stamp = 0;
}
void PhysicsWorld::Park(Collider2D* c) {
    Add(parked_, c);
}
void PhysicsWorld::Unpark(Collider2D* c) {
    Erase(parked_, c);
}
void PhysicsWorld::Register(SpringJoint2D* c) {
    Add(joints_, c);
}
void PhysicsWorld::Unregister(SpringJoint2D* c) {
    Erase(joints_, c);
}

void PhysicsWorld::RetryJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->TryCreate();
}

bool PhysicsWorld::PullPose(b2Body& body, const Transform& t, BodyPose& last) {
    const Vec2 p = t.Position().XY();
    const float a = t.Rotation().ZDegrees();
    if (last.valid && p == last.position && a == last.angleDeg) return false;
    if (!AcceptFinite({p.x, p.y, a}, "position")) return false;
    body.SetTransform({p.x, p.y}, a * kDegToRad);
    last = {p, a, true};
    return true;
}

void PhysicsWorld::SyncFromTransforms() {
    // Most colliders sit still: one whose transform (and parents) did not change since the last
    // sync has nothing to pull, so its pose and scale are not worked out again.
    for (size_t i = 0; i < colliderSync_.size(); ++i) {
        const SyncEntry& e = colliderSync_[i];
        const std::uint64_t stamp = e.transform->WorldStamp();
        if (stamp == e.stamp) continue;
        Collider2D* c = colliders_[i];
        if (c->ownBody_) PullPose(*c->ownBody_, *e.transform, c->pose_);
        c->RefreshShape();
        // Neither call touches the lists; the entry is checked again all the same.
        if (i < colliders_.size() && colliders_[i] == c) colliderSync_[i].stamp = stamp;
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i];
        if (!rb->body_) continue;
        const std::uint64_t stamp = rb->GetTransform().WorldStamp();
        if (stamp == rb->synced_) continue;
        if (PullPose(*rb->body_, rb->GetTransform(), rb->pose_))
            rb->previous_ = rb->current_ = rb->pose_.position;
        rb->synced_ = stamp;
    }
}

void PhysicsWorld::FixedStep(float dt) {
    SyncFromTransforms();
    for (size_t i = 0; i < joints_.size(); ++i) {
        joints_[i]->TryCreate();
        joints_[i]->Refresh();
    }
    for (Rigidbody2D* rb : bodies_) {
        if (rb->body_ && rb->type_ == BodyType::Dynamic &&
            (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)) {
            rb->body_->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
        }
        rb->pendingForce_ = {};
    }

    if (timeSteps_) {
        const auto t0 = std::chrono::steady_clock::now();
        world_->Step(dt, kVelocityIterations, kPositionIterations);
        const double stepNs =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        stepNs_ += static_cast<long long>(stepNs);
        lastStepNs_ = stepNs;
    } else {
        world_->Step(dt, kVelocityIterations, kPositionIterations);
    }
    ++steps_;

    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        const b2Vec2 p = rb->body_->GetPosition();
        rb->previous_ = rb->current_;
        rb->current_ = {p.x, p.y};
        const bool moves =
            rb->type_ == BodyType::Dynamic ||
            (rb->type_ == BodyType::Kinematic &&
             (rb->body_->GetLinearVelocity().LengthSquared() > 0 || rb->body_->GetAngularVelocity() != 0));
        if (!moves) continue;
        Transform& t = rb->GetTransform();
        if (rb->current_ != rb->pose_.position) {
            t.SetPosition({p.x, p.y, t.Position().z});
            rb->pose_.position = t.Position().XY();
        }
        const float deg = rb->body_->GetAngle() / kDegToRad;
        if (!rb->freezeRotation_ && std::abs(deg - rb->pose_.angleDeg) > 1e-4f) {
            t.SetRotation(Quat::AxisAngle({0, 0, 1}, deg));
            rb->pose_.angleDeg = t.Rotation().ZDegrees();
        }
    }
    DispatchContacts();
}

void PhysicsWorld::QueueContact(bool begin, Collider2D* a, Collider2D* b) {
    pending_.push_back({begin, Ref<Collider2D>(a), Ref<Collider2D>(b), a->serial_, b->serial_});
}

void PhysicsWorld::MarkEntered(SerialPair pair) {
    auto it = std::lower_bound(entered_.begin(), entered_.end(), pair);
    if (it == entered_.end() || *it != pair) entered_.insert(it, pair);
}

bool PhysicsWorld::UnmarkEntered(SerialPair pair) {
    auto it = std::lower_bound(entered_.begin(), entered_.end(), pair);
    if (it == entered_.end() || *it != pair) return false;
    entered_.erase(it);
    return true;
}

void PhysicsWorld::DispatchContacts() {
    // The fixture an event was recorded for must still be the collider's current one: a collider
    // disabled (or disabled and enabled again) by an earlier handler has moved on.
    auto live = [](const Ref<Collider2D>& ref, std::uint64_t serial) -> Collider2D* {
        Collider2D* c = ref.Get();
        return (c && c->fixture_ && c->serial_ == serial && c->IsActiveAndEnabled()) ? c : nullptr;
    };
    // Handlers may disable colliders, which queues their exits here too; index, never iterators.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const PendingContact e = pending_[i];
        if (e.begin) {
            Collider2D* a = live(e.a, e.serialA);
            Collider2D* b = live(e.b, e.serialB);
            if (!a || !b) continue;
            MarkEntered({e.serialA, e.serialB});
            a->enter_.OnNext(b);
            a = live(e.a, e.serialA);
            b = live(e.b, e.serialB);
            if (!a || !b) continue;
            MarkEntered({e.serialB, e.serialA});
            b->enter_.OnNext(a);
        } else {
            const bool toA = UnmarkEntered({e.serialA, e.serialB});
            const bool toB = UnmarkEntered({e.serialB, e.serialA});
            if (Collider2D* a = live(e.a, e.serialA); a && toA && e.b) a->exit_.OnNext(e.b.Get());
            if (Collider2D* b = live(e.b, e.serialB); b && toB && e.a) b->exit_.OnNext(e.a.Get());
        }
    }
    pending_.clear();
}

const std::vector<Collider2D*>& PhysicsWorld::HitsAt(Vec2 p) {
    OverlapPoint(p, hits_);
    return hits_;
}

Collider2D* PhysicsWorld::TopmostAt(Vec2 p) {
    const std::vector<Collider2D*>& hits = HitsAt(p);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 p) {
    std::vector<Collider2D*> hits;
    OverlapPoint(p, hits);
    return hits;
}

void PhysicsWorld::OverlapPoint(Vec2 p, std::vector<Collider2D*>& hits) {
    hits.clear();
    SyncFromTransforms();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider2D*>& hits;
        explicit Query(std::vector<Collider2D*>& out) : hits(out) {}
        bool ReportFixture(b2Fixture* f) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (c && f->TestPoint(point) && std::find(hits.begin(), hits.end(), c) == hits.end())
                hits.push_back(c);
            return true;
        }
    } query{hits};
    query.point = {p.x, p.y};
    b2AABB box;
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    world_->QueryAABB(&query, box);
    std::erase_if(hits, [](Collider2D* c) { return !c->IsActiveAndEnabled(); });
    std::sort(hits.begin(), hits.end(),
              [](Collider2D* a, Collider2D* b) { return a->CreationOrder() > b->CreationOrder(); });
}

Vec3 PhysicsWorld::InterpolatedPosition(const Rigidbody2D& rb, float alpha) const {
    const Vec3 now = rb.GetTransform().Position();
    if (!rb.body_ || now.XY() != rb.pose_.position) return now;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    const Vec2 p = rb.previous_ + (rb.current_ - rb.previous_) * alpha;
    return {p.x, p.y, now.z};
}

}  // namespace engine
