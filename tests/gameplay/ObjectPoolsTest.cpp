// The point and block pools over their templates.
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "gameplay/BlockController.hpp"
#include "gameplay/BlockPool.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/PointPool.hpp"

namespace {

using engine::Vec3;

// Checks how PointPool and BlockPool create, hand out and take back objects, using templates that
// add just the controller. Both pools create under one parent object, and frames are run by hand
// where work is spread over time or an object has to go. A rented point is put back at the origin,
// while a block stays where it was, so whoever rents a block has to place it.
class ObjectPoolsTest : public ::testing::Test {
protected:
    ObjectPoolsTest() {
        rt.Scenes().Register("S", [](engine::Scene&) {});
        rt.Scenes().LoadScene("S");
        parent = rt.CreateObject("Parent");
        // Away from the origin, so that a point reset to the origin can be told from a block that
        // starts at its parent.
        parent->GetTransform().SetPosition({1.0f, 2.0f, 0});
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(engine::Runtime::kFixedDelta);
    }
    engine::Runtime rt;
    engine::SceneObject* parent;
    engine::Template point{"Point",
                           [](engine::SceneObject& o) { o.AddComponent<Tarvel::PointController>(); }};
    engine::Template block{"Block",
                           [](engine::SceneObject& o) { o.AddComponent<Tarvel::BlockController>(); }};
};

TEST_F(ObjectPoolsTest, ARentedPointIsActiveAtTheOriginWhereverItWasReturned) {
    Tarvel::PointPool pool(parent->GetTransform(), point);
    Tarvel::PointController* p = pool.Rent();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetTransform().Parent(), &parent->GetTransform()) << "made under the pool's parent";
    EXPECT_EQ(p->GetTransform().Position(), Vec3(0, 0, 0));
    p->GetTransform().SetPosition({3.0f, 40.0f, 0});
    pool.Return(p);
    EXPECT_FALSE(p->Object().ActiveSelf());
    // The same pointer shows that the returned object was reused and no second one made.
    EXPECT_EQ(pool.Rent(), p);
    EXPECT_TRUE(p->Object().ActiveSelf());
    EXPECT_EQ(p->GetTransform().Position(), Vec3(0, 0, 0));
}

TEST_F(ObjectPoolsTest, ARentedBlockKeepsThePositionItWasReturnedAt) {
    Tarvel::BlockPool pool(parent->GetTransform(), block);
    Tarvel::BlockController* b = pool.Rent();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTransform().Position(), Vec3(1.0f, 2.0f, 0)) << "a new block starts at its parent";
    b->GetTransform().SetPosition({-2.0f, 7.5f, 0});
    pool.Return(b);
    EXPECT_EQ(pool.Rent(), b);
    EXPECT_EQ(b->GetTransform().Position(), Vec3(-2.0f, 7.5f, 0));
}

TEST_F(ObjectPoolsTest, PreloadMakesOneInstanceAFrameAndSignalsOnce) {
    Tarvel::PointPool pool(parent->GetTransform(), point);
    int done = 0;
    // Five instances, one a frame. The handle is kept in a local so that it lives through the
    // frames run below.
    engine::Disposable preload = pool.PreloadAsync(5, 1, [&] { ++done; });
    for (int frame = 1; frame <= 5; ++frame) {
        Frames();
        EXPECT_EQ(pool.Count(), frame);
    }
    // Further frames show that the preload stops at five and does not signal again.
    Frames(3);
    EXPECT_EQ(pool.Count(), 5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 5);
}

TEST_F(ObjectPoolsTest, ATemplateWithoutItsComponentOrAGoneParentMakesNothing) {
    engine::Template bare{"Bare", [](engine::SceneObject&) {}};
    Tarvel::BlockPool wrong(parent->GetTransform(), bare);
    // The template builds an object without a BlockController, so the pool has nothing to hand out
    // and must also get rid of what it built.
    EXPECT_EQ(wrong.Rent(), nullptr);
    Frames();
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0) << "the stray object is removed";

    // Made while the parent is still alive, so the pool has to notice by itself that the parent
    // has gone since.
    Tarvel::PointPool orphan(parent->GetTransform(), point);
    rt.Destroy(parent);
    Frames();
    EXPECT_EQ(orphan.Rent(), nullptr);
}

}  // namespace
