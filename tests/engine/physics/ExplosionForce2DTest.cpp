/*
 * Checks a radial push that weakens linearly with distance down to zero at the radius, with the
 * sign of each component decided by its own random draw. The pure calculation is tested first,
 * with a table of fixed draws and then with random inputs. The fixture tests then apply the push
 * to a real body and use that calculation as the reference. Reseeding the generator replays the
 * same draws, which shows how many were consumed and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/ExplosionForce2D.hpp"

namespace physics_test {
namespace {

using engine::ExplosionForce2D;
using engine::Random;

TEST(ExplosionForce2D, FallsOffWithDistanceAndFlipsComponentsByTheDraws) {
    struct Case {
        const char* what;
        Vec2 body, centre;
        float drawX, drawY;
        Vec2 expected;
    };
    // Force 500, radius 400 as a block pushes the ball; d = (3, 4), |d| = 5, k = 1 - 5/400.
    const float k = 1.0f - 5.0f / 400.0f;
    // The direction (0.6, 0.8) times 500 gives (300, 400), and k is 0.9875, so this is (296.25,
    // 395).
    const Vec2 away{300 * k, 400 * k};
    // A draw of 0.5 or more flips its component: 0.49 keeps the sign and 0.5 turns it.
    const Case cases[] = {
        {"both kept", {3, 4}, {0, 0}, 0.0f, 0.49f, away},
        {"x flipped", {3, 4}, {0, 0}, 0.5f, 0.2f, {-away.x, away.y}},
        {"y flipped", {3, 4}, {0, 0}, 0.1f, 1.0f, {away.x, -away.y}},
        {"both flipped", {3, 4}, {0, 0}, 0.99f, 0.5f, {-away.x, -away.y}},
        {"centre anywhere", {13, 24}, {10, 20}, 0.2f, 0.7f, {away.x, -away.y}},
        {"at the centre", {1, 1}, {1, 1}, 0.0f, 0.0f, {0, 0}},
        {"at the radius", {400, 0}, {0, 0}, 0.0f, 0.0f, {0, 0}},
        {"beyond the radius", {0, -401}, {0, 0}, 0.0f, 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 v = ExplosionForce2D::Compute(c.body, c.centre, 500, 400, c.drawX, c.drawY);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    }
    // A zero or negative radius has to give no force at all, even for a body close to the centre.
    EXPECT_EQ(ExplosionForce2D::Compute({1, 0}, {0, 0}, 500, 0, 0, 0), Vec2(0, 0));
    EXPECT_EQ(ExplosionForce2D::Compute({1, 0}, {0, 0}, 500, -3, 0, 0), Vec2(0, 0));
}

TEST(ExplosionForce2D, MagnitudeNeverExceedsTheForce) {
    engine::Runtime rt;  // the generator is the runtime's
    Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        const Vec2 body{Random::Effects().Range(-500, 500), Random::Effects().Range(-500, 500)};
        const Vec2 centre{Random::Effects().Range(-20, 20), Random::Effects().Range(-20, 20)};
        const float dist = (body - centre).Length();
        // C++ leaves the order of these two draws open, which is harmless here because they affect
        // signs and not the length being checked.
        const Vec2 v = ExplosionForce2D::Compute(body, centre, 500, 400, Random::Effects().Value(),
                                                 Random::Effects().Value());
        ASSERT_LE(v.Length(), 500.0f * (1 + 1e-6f));
        if (dist >= 400) {
            ASSERT_EQ(v, Vec2(0, 0));
        }
        // From 399 up to 400 just the upper bound above is checked.
        if (dist < 399) {
            ASSERT_NEAR(v.Length(), 500 * (1 - dist / 400), 1e-2f);
        }
    }
}

class ExplosionApplyTest : public PhysicsFixture {};

TEST_F(ExplosionApplyTest, AddsTheComputedForceUsingTwoDrawsXFirst) {
    physics.SetGravity({0, 0});
    auto* ball = Ball("Ball", {3, 4});
    Random::Seed(42);
    // Separate statements fix the order, so the first draw belongs to x.
    const float drawX = Random::Effects().Value();
    const float drawY = Random::Effects().Value();
    const Vec2 expected = ExplosionForce2D::Compute({3, 4}, {0, 0}, 500, 400, drawX, drawY);

    Random::Seed(42);
    // The centre's z of 7 must not change the result.
    const Vec2 applied = ExplosionForce2D::Apply(*ball, 500, {0, 0, 7}, 400);
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(ball->PendingForce(), expected);
    Step();
    // With gravity off, one step adds force times step time, which is the whole velocity for a
    // mass of 1.
    EXPECT_NEAR(ball->Velocity().x, expected.x * Runtime::kFixedDelta, 1e-3f);
    EXPECT_NEAR(ball->Velocity().y, expected.y * Runtime::kFixedDelta, 1e-3f);
}

TEST_F(ExplosionApplyTest, OutOfRangeDrawsNothingAndPushesNothing) {
    auto* ball = Ball("Ball", {0, 500});
    Random::Seed(9);
    const float firstDraw = Random::Effects().Value();
    Random::Seed(9);
    EXPECT_EQ(ExplosionForce2D::Apply(*ball, 500, {0, 0, 0}, 400), Vec2(0, 0));
    EXPECT_EQ(ball->PendingForce(), Vec2(0, 0));
    // Seeing the seed's first value again proves that no draw was taken for a ball 500 away with a
    // radius of 400.
    EXPECT_EQ(Random::Effects().Value(), firstDraw);
}

}  // namespace
}  // namespace physics_test
