#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Math.hpp"

namespace {

using engine::Quat;

// The angle as atan2 gives it for every rotation, bit for bit (a pose's signed zero included):
// bodies are placed from it, and a stored trace must not move by the last bit.
float ByAtan2(const Quat& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
           57.29577951308232f;
}

TEST(MathTest, ZDegreesIsAtan2OfTheRotationToTheLastBit) {
    const Quat cases[] = {
        Quat::Identity(),
        {0.0f, 0.0f, -0.0f, 1.0f},  // a negative zero turn
        {0.0f, 0.0f, 0.0f, -1.0f},  // the identity the other way round
        {-0.0f, 0.0f, -0.0f, -1.0f},
        {-0.0f, 0.0f, -0.0f, 1.0f},  // both products -0: the angle is -0
        {0.3f, 0.0f, 0.0f, 0.95f},   // turned about x only: no angle about z
        Quat::AxisAngle({0, 0, 1}, 30.0f),
        Quat::AxisAngle({0, 0, 1}, -170.0f),
        Quat::AxisAngle({0, 1, 0}, 40.0f),
        Quat::Euler(10.0f, 20.0f, 30.0f),
        {NAN, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, INFINITY},
    };
    for (const Quat& q : cases) {
        const float got = q.ZDegrees(), want = ByAtan2(q);
        EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want)))
            << q.x << " " << q.y << " " << q.z << " " << q.w << ": " << got << " against " << want;
    }
}

}  // namespace
