#include <vector>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

class ColliderTest : public PhysicsFixture {};

TEST_F(ColliderTest, OverlapPointListsTheLatestCreatedFirstTriggersIncluded) {
    auto* first = Make("First", {0, 0})->AddComponent<CircleCollider2D>();
    auto* second = TriggerBox("Second", {0.2f, 0}, {2, 2});
    auto* third = Ball("Third", {-0.2f, 0})->Object().GetComponent<Collider2D>();
    auto* far = Make("Far", {5, 0})->AddComponent<CircleCollider2D>();

    EXPECT_EQ(physics.OverlapPoint({0, 0}), (std::vector<Collider2D*>{third, second, first}));
    EXPECT_EQ(physics.OverlapPoint({0.9f, 0}), std::vector<Collider2D*>{second});
    EXPECT_TRUE(physics.OverlapPoint({2.5f, 0}).empty());

    second->Object().SetActive(false);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), (std::vector<Collider2D*>{third, first}));
    // Moved by code this frame, before any physics step: found where it now is.
    far->GetTransform().SetPosition({0, 0.1f, 0});
    EXPECT_EQ(physics.OverlapPoint({0, 0}), (std::vector<Collider2D*>{far, third, first}));
}

// The sync before a query or a step keeps one entry per collider beside the world's list: colliders
// leaving and coming back between the others must leave every one found where its transform is.
TEST_F(ColliderTest, CollidersComingAndGoingLeaveTheOthersSyncedWithTheirTransforms) {
    auto* a = TriggerBox("A", {0, 0}, {1, 1});
    auto* b = TriggerBox("B", {3, 0}, {1, 1});
    auto* c = TriggerBox("C", {6, 0}, {1, 1});
    Step();
    b->SetEnabled(false);  // parked: its own body is kept, switched off
    c->GetTransform().SetPosition({6, 4, 0});
    b->GetTransform().SetPosition({3, 4, 0});
    EXPECT_EQ(physics.OverlapPoint({6, 4}), std::vector<Collider2D*>{c});
    EXPECT_TRUE(physics.OverlapPoint({3, 4}).empty());
    b->SetEnabled(true);
    EXPECT_EQ(physics.OverlapPoint({3, 4}), std::vector<Collider2D*>{b});
    Step();
    // Gone for good, then moved: the others still follow.
    a->Object().SetActive(false);
    rt.Destroy(&c->Object());
    Step();
    b->GetTransform().SetPosition({-3, 0, 0});
    EXPECT_EQ(physics.OverlapPoint({-3, 0}), std::vector<Collider2D*>{b});
    a->GetTransform().SetPosition({9, 9, 0});
    a->Object().SetActive(true);
    Step();
    EXPECT_EQ(physics.OverlapPoint({9, 9}), std::vector<Collider2D*>{a});
    EXPECT_TRUE(physics.OverlapPoint({0, 0}).empty());
}

TEST_F(ColliderTest, CircleScalesWithTheLargerAxisAndGrowsInPlace) {
    struct Case {
        Vec3 scale;
        float radius;
    };
    auto* circle = Make("Ball", {0, 0})->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    for (const Case& c : {Case{{1, 1, 1}, 0.5f}, Case{{1.2f, 1.2f, 1.2f}, 0.6f}, Case{{1, 1.4f, 1}, 0.7f},
                          Case{{-2, 1, 1}, 1.0f}}) {
        SCOPED_TRACE(c.radius);
        circle->GetTransform().SetLocalScale(c.scale);
        Step();
        EXPECT_FLOAT_EQ(circle->WorldRadius(), c.radius);
        EXPECT_TRUE(circle->OverlapPoint({0, c.radius - 0.01f}));
        EXPECT_FALSE(circle->OverlapPoint({0, c.radius + 0.01f}));
        EXPECT_TRUE(circle->OverlapPoint({c.radius - 0.01f, 0}));
    }
}

TEST_F(ColliderTest, BoxScalesPerAxisAndOffsetsScaleToo) {
    auto* box = Make("Box", {1, 0})->AddComponent<BoxCollider2D>();
    box->SetSize({2, 1});
    box->SetOffset({1, 0});
    box->GetTransform().SetLocalScale({2, 3, 1});
    Step();
    // Centre at 1 + 1*2 = 3, half extents 2 and 1.5.
    EXPECT_TRUE(box->OverlapPoint({4.9f, 1.4f}));
    EXPECT_TRUE(box->OverlapPoint({1.1f, -1.4f}));
    EXPECT_FALSE(box->OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(box->OverlapPoint({3, 1.6f}));
    box->SetSize({-1, 1});  // refused
    EXPECT_EQ(box->Size(), Vec2(2, 1));
}

TEST_F(ColliderTest, RotatedObjectRotatesItsBox) {
    SceneObject* o = Make("Bar", {0, 0});
    o->GetTransform().SetRotation(engine::Quat::AxisAngle({0, 0, 1}, 90));
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({4, 0.5f});
    EXPECT_TRUE(box->OverlapPoint({0, 1.9f}));
    EXPECT_FALSE(box->OverlapPoint({1.9f, 0}));
}

TEST_F(ColliderTest, GrowingChangesTheShapeNotTheSetMass) {
    // A scale change keeps the body's mass: only the shape follows.
    auto* ball = Ball("Ball", {0, 0});
    ball->SetMass(1.5f);
    ball->GetTransform().SetLocalScale({1.4f, 1.4f, 1.4f});
    Step();
    EXPECT_FLOAT_EQ(ball->Object().GetComponent<CircleCollider2D>()->WorldRadius(), 0.7f);
    EXPECT_FLOAT_EQ(ball->Mass(), 1.5f);
    ball->SetVelocity({0, 0});
    ball->AddForce({3, 0}, engine::ForceMode::Impulse);
    EXPECT_NEAR(ball->Velocity().x, 2, 1e-5f);
}

// Physics skips colliders whose transforms did not change; a change to a parent alone must still
// carry the child's shape along, one step after another.
TEST_F(ColliderTest, ChildColliderFollowsEveryChangeOfItsParent) {
    struct Case {
        const char* what;
        void (*change)(engine::Transform&);
        Vec2 inside, outside;
    };
    SceneObject* parent = Make("Parent", {0, 0});
    auto* box = TriggerBox("Child", {1, 0}, {1, 1});
    box->GetTransform().SetParent(&parent->GetTransform(), false);
    box->GetTransform().SetLocalPosition({1, 0, 0});
    const Case cases[] = {
        {"moved",
         [](engine::Transform& t) {
             t.SetPosition({0, 3, 0});
         },
         {1, 3},
         {1, 0}},
        {"rotated",
         [](engine::Transform& t) {
             t.SetRotation(engine::Quat::AxisAngle({0, 0, 1}, 90));
         },
         {0, 4},
         {1, 3}},
        {"scaled",
         [](engine::Transform& t) {
             t.SetLocalScale({3, 3, 1});
         },
         {0, 6},
         {0, 4}},
        {"moved again",
         [](engine::Transform& t) {
             t.SetPosition({5, 0, 0});
         },
         {5, 3},
         {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step();
        c.change(parent->GetTransform());
        Step(2);
        EXPECT_TRUE(box->OverlapPoint(c.inside));
        EXPECT_FALSE(box->OverlapPoint(c.outside));
    }
}

}  // namespace
}  // namespace physics_test
