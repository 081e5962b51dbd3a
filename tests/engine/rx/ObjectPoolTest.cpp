/*
 * Drives an object pool through a real runtime with a scene loaded, since the pooled items are
 * components on scene objects. The test pool counts each instance it makes, and the tests compare
 * that count with what is idle in the pool to tell reuse from creation. Preloading advances only
 * as frames are run, so those tests step the runtime by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/rx/ObjectPool.hpp"
#include "tests/support/AllocationCounter.hpp"

using namespace engine;

namespace {

class Item : public Component {};

class ItemPool : public ObjectPool<Item> {
public:
    int created = 0;

protected:
    // Makes the object in the current runtime, so a runtime must exist and SetUp has loaded a
    // scene before the first Rent.
    Item* CreateInstance() override {
        ++created;
        return Runtime::Current().CreateObject("Item")->AddComponent<Item>();
    }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Scenes().Register("S", [](Scene&) {});
        rt.Scenes().LoadScene("S");
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    // Declared before the pool, so it is built first and destroyed last.
    Runtime rt;
    ItemPool pool;
};

TEST_F(ObjectPoolTest, RentActivatesReturnDeactivatesAndReuses) {
    Item* a = pool.Rent();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Object().ActiveSelf());
    a->GetTransform().SetPosition({3, 3, 0});
    pool.Return(a);
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_EQ(pool.Count(), 1);
    pool.Return(a);  // twice: still held once
    EXPECT_EQ(pool.Count(), 1);
    Item* b = pool.Rent();
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(b->GetTransform().Position().x, 3.0f) << "the base keeps the position";
    EXPECT_EQ(pool.created, 1);
}

// Giving back more instances than were ever idle at once (blocks late in a long run) takes room
// the pool kept when it made them: no allocation in a frame of play.
TEST_F(ObjectPoolTest, ReturningEveryInstanceItMadeAllocatesNothing) {
    std::vector<Item*> rented;
    for (int i = 0; i < 100; ++i) rented.push_back(pool.Rent());
    // Counting starts after the 100 rents, so only the returns are measured.
    alloctest::CountAllocations count;
    for (Item* item : rented) pool.Return(item);
    EXPECT_EQ(count.Count(), 0);
    EXPECT_EQ(pool.Count(), 100);
}

TEST_F(ObjectPoolTest, PreloadFillsAtMostThresholdPerFrameAndSignalsOnce) {
    int done = 0;
    // Five instances at one per frame take five frames; the last three frames show that nothing
    // more is made and the callback is not repeated.
    auto handle = pool.PreloadAsync(5, 1, [&] { ++done; });
    std::vector<int> perFrame;
    for (int i = 0; i < 8; ++i) {
        Frame();
        perFrame.push_back(pool.created);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 3, 4, 5, 5, 5, 5}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pool.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(pool.Rent() == nullptr);
    EXPECT_EQ(pool.created, 5) << "preloaded instances are rented before new ones are made";
}

TEST_F(ObjectPoolTest, DisposingThePreloadStopsIt) {
    int done = 0;
    auto handle = pool.PreloadAsync(5, 2, [&] { ++done; });
    Frame();
    EXPECT_EQ(pool.created, 2);
    // Two of the five exist by now. They stay made, but the remaining three and the completion
    // callback never come.
    handle.Dispose();
    Frame(5);
    EXPECT_EQ(pool.created, 2);
    EXPECT_EQ(done, 0);
}

TEST_F(ObjectPoolTest, InstancesGoneWithTheirSceneAreSkipped) {
    // Leaves one idle instance in scene S; loading T removes it, so the next Rent has to make a
    // second one.
    pool.Return(pool.Rent());
    rt.Scenes().Register("T", [](Scene&) {});
    rt.Scenes().LoadScene("T");
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_NE(pool.Rent(), nullptr);
    EXPECT_EQ(pool.created, 2);
}

}  // namespace
