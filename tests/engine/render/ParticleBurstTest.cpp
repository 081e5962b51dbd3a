/*
 * Runs particle bursts and a trail frame by frame at the fixed delta and checks how long their
 * contents last. The burst tests cover an object that goes away with its last particle, one that
 * is kept for another Emit, and one that stays idle until fired. The trail test checks that points
 * are limited both by age and by number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/render/ParticleBurst.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace {

using engine::ParticleBurst;
using engine::Ref;
using engine::Runtime;
using engine::SceneObject;

TEST(ParticleBurst, DestroysItsObjectOnceTheLastParticleDies) {
    struct Case {
        int count;
        float lifetime;
    };
    // The empty burst has no particle to wait for, so its object must go within two frames despite
    // the 1 s lifetime.
    for (Case c : {Case{12, 0.5f}, Case{1, 0.1f}, Case{0, 1.0f}}) {
        Runtime rt;
        auto* o = rt.CreateObject("DeathEffect");
        auto* burst = o->AddComponent<ParticleBurst>();
        burst->count = c.count;
        burst->lifetime = c.lifetime;
        // The loop needs a handle that turns false on destruction; the raw pointer would dangle.
        Ref<SceneObject> ref(o);
        int frames = 0;
        // The cap ends the loop if the object is never destroyed, and the check after it then
        // fails.
        while (ref && frames < 600) {
            rt.RunFrame(Runtime::kFixedDelta);
            ++frames;
            if (ref && c.count > 0) {
                EXPECT_GT(ref->GetComponent<ParticleBurst>()->AliveCount(), 0);
            }
        }
        EXPECT_FALSE(ref) << c.count << " particles";
        // Gone in the frame its particles reach their lifetime, not before.
        const int lifeFrames = int(std::ceil(c.lifetime / Runtime::kFixedDelta - 1e-4));
        // A 0.5 s lifetime is 30 frames, so 30 to 32 pass. The small subtraction before ceil keeps
        // float error from turning 30 into 31.
        if (c.count > 0) {
            EXPECT_GE(frames, lifeFrames);
            EXPECT_LE(frames, lifeFrames + 2);
        } else {
            EXPECT_LE(frames, 2);
        }
    }
}

TEST(ParticleBurst, KeepsItsObjectWhenAskedAndCanFireAgain) {
    Runtime rt;
    auto* o = rt.CreateObject("Sparks");
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->count = 8;
    burst->lifetime = 0.2f;
    burst->destroyWhenDone = false;
    // 30 frames are 0.5 s, well past the 0.2 s lifetime.
    for (int i = 0; i < 30; ++i) rt.RunFrame(Runtime::kFixedDelta);
    Ref<SceneObject> ref(o);
    ASSERT_TRUE(ref);
    EXPECT_EQ(burst->AliveCount(), 0);
    burst->Emit();
    EXPECT_EQ(burst->AliveCount(), 8);
}

// Made ahead of time: it shows nothing and keeps its object until fired, then plays like any burst.
TEST(ParticleBurst, AnIdleOneWaitsForItsFirstEmit) {
    Runtime rt;
    auto* o = rt.CreateObject("Kept");
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->count = 5;
    burst->lifetime = 0.2f;
    burst->emitOnStart = false;
    burst->destroyWhenDone = false;
    for (int i = 0; i < 30; ++i) rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(burst->AliveCount(), 0);
    // Finished means no burst is playing, not that one has been played.
    EXPECT_TRUE(burst->Finished()) << "free to fire";
    burst->Emit();
    EXPECT_EQ(burst->AliveCount(), 5);
    EXPECT_FALSE(burst->Finished());
    for (int i = 0; i < 30; ++i) rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(burst->Finished());
    EXPECT_TRUE(Ref<SceneObject>(o));
}

TEST(TrailRenderer, KeepsOnlyTheLastStretchOfPositions) {
    Runtime rt;
    auto* o = rt.CreateObject("Ball");
    auto* trail = o->AddComponent<engine::TrailRenderer>();
    trail->time = 0.25f;
    trail->maxPoints = 100;
    for (int i = 0; i < 60; ++i) {
        // A new position each frame, so the trail keeps gaining points while old ones expire.
        o->GetTransform().SetPosition({i * 0.1f, 0, 0});
        rt.RunFrame(Runtime::kFixedDelta);
    }
    // 0.25 s at 60 frames per second: about 15 points.
    EXPECT_GE(trail->PointCount(), 14);
    EXPECT_LE(trail->PointCount(), 17);
    // The lower cap takes effect on the next frame and cuts the trail though its points are still
    // young enough.
    trail->maxPoints = 5;
    rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(trail->PointCount(), 5);
    // Resting, the tail fades away and only the head is left.
    for (int i = 0; i < 30; ++i) rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(trail->PointCount(), 1);
}

}  // namespace
