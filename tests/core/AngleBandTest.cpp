#include <gtest/gtest.h>

#include <cmath>

#include "core/AngleBand.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"

namespace {

using engine::Vec3;
using Tarvel::AngleBand;

constexpr float kMin = 20.0f, kMax = 50.0f;

bool ByAngle(Vec3 way, Vec3 offset) {
    const float a = Vec3::Angle(way, offset);
    return !(a > kMax || a < kMin);
}

// `way` turned by `deg` (either way round) and stretched by `length`.
Vec3 Turned(Vec3 way, double deg, float length) {
    const double r = deg * 3.14159265358979323846 / 180.0;
    const double n = std::hypot(way.x, way.y);
    const double x = way.x / n, y = way.y / n;
    return {static_cast<float>(length * (x * std::cos(r) - y * std::sin(r))),
            static_cast<float>(length * (x * std::sin(r) + y * std::cos(r))), 0.0f};
}

// The band must answer as the angle does for every offset, above all those right at its bounds,
// where the cosine shortcut hands over to the arc cosine.
TEST(AngleBandTest, JudgesEveryOffsetAsTheAngleDoesUpToTheLastBitAtTheBounds) {
    engine::Runtime rt;  // the generator is the runtime's
    engine::Random::Seed(5);
    int nearBounds = 0, inside = 0;
    for (int i = 0; i < 200000; ++i) {
        const Vec3 way{engine::Random::Layout().Range(-2.0f, 2.0f),
                       engine::Random::Layout().Range(4.0f, 7.0f), 0.0f};
        const AngleBand band(way, kMin, kMax);
        double deg;
        switch (i % 4) {
            case 0:
                deg = kMin + engine::Random::Layout().Range(-0.02f, 0.02f);
                break;
            case 1:
                deg = kMax + engine::Random::Layout().Range(-0.02f, 0.02f);
                break;
            case 2:
                deg = kMin + engine::Random::Layout().Range(-1e-4f, 1e-4f) * (i % 8 == 2 ? 1 : 0.01);
                break;
            default:
                deg = engine::Random::Layout().Range(0.0f, 180.0f);
                break;
        }
        if (i % 2) deg = -deg;
        const Vec3 offset = Turned(way, deg, engine::Random::Layout().Range(0.5f, 6.0f));
        ASSERT_EQ(band.Holds(offset), ByAngle(way, offset))
            << "way " << way.x << "," << way.y << " turned " << deg << " degrees";
        nearBounds += std::abs(std::abs(deg) - kMin) < 0.02 || std::abs(std::abs(deg) - kMax) < 0.02;
        inside += band.Holds(offset);
    }
    EXPECT_GT(nearBounds, 100000);
    EXPECT_GT(inside, 50000);  // both answers come up often
}

TEST(AngleBandTest, EdgeOffsets) {
    const Vec3 up{0, 5, 0};
    const AngleBand band(up, kMin, kMax);
    const struct {
        Vec3 offset;
        bool holds;
    } cases[] = {
        {{0, 0, 0}, false},         // no offset: Angle says 0 degrees
        {{0, 3, 0}, false},         // along the way
        {{0, -3, 0}, false},        // against it
        {Turned(up, 35, 2), true},  // mid-band, either side
        {Turned(up, -35, 2), true},
        {Turned(up, 20, 2), ByAngle(up, Turned(up, 20, 2))},  // the bounds themselves
        {Turned(up, 50, 2), ByAngle(up, Turned(up, 50, 2))},
        {{NAN, 1, 0}, true},  // as the angle test always let through
    };
    for (const auto& c : cases) {
        EXPECT_EQ(band.Holds(c.offset), c.holds) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(band.Holds(c.offset), ByAngle(up, c.offset)) << c.offset.x << "," << c.offset.y;
    }
}

}  // namespace
