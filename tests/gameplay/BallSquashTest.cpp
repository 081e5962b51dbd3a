// The ball as drawn gives with its motion: round at rest, leaning along the spring while pulled
// back, longer along its velocity in flight, flattened against the ring that catches it, and lit
// for a moment by the catch. Read from the pixels of a headless frame, not from the component.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SwingRig.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;
const engine::Color kBackdrop = engine::Color::FromBytes(40, 60, 120);

// The drawn ball's outline: its long axis (world degrees, 0 to 180) and how much longer it is
// than it is wide, from the second moments of the ball's pixels.
struct Outline {
    float degrees = 0;
    float ratio = 0;
    engine::Color centre;  // the pixel at the ball's centre
};

bool Near(engine::Color a, engine::Color b, float tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Angle between two axes, 0 to 90 degrees.
float AxisGap(float a, float b) {
    float d = std::fmod(std::abs(a - b), 180.0f);
    return std::min(d, 180.0f - d);
}

float AxisOf(Vec2 v) {
    float d = std::atan2(v.y, v.x) * 180.0f / kPi;
    return d < 0 ? d + 180.0f : d;
}

template <class Base>
class Drawn : public Base {
protected:
    Drawn() { this->rt.AddSystem(&renderer); }

    // The ball's rim and fill as drawn now, alone on the backdrop (the rings' edges are the same
    // ink), with the main camera on the ball; and the measure of what was drawn.
    Outline Measure() {
        engine::Camera* cam = engine::Camera::Main();
        const Vec3 at = this->BallPos();
        cam->GetTransform().SetPosition({at.x, at.y, -10});
        const engine::Color saved = cam->backgroundColor;
        cam->backgroundColor = kBackdrop;
        renderer.RenderEmpty();
        cam->backgroundColor = saved;
        const std::vector<engine::ShapeRenderer*> shapes =
            this->Ball()->template GetComponentsInChildren<engine::ShapeRenderer>();
        // The last two: the dark rim, then the colour on it.
        for (std::size_t i = shapes.size() - 2; i < shapes.size(); ++i)
            shapes[i]->DrawWorld(renderer, *cam, 1.0f);

        const Vec2 c = cam->WorldToPixel(at);
        const float radius = this->Ball()->template GetComponent<engine::CircleCollider2D>()->WorldRadius();
        const int reach = static_cast<int>(radius * 4.0f * cam->PixelsPerUnit());
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int y = int(c.y) - reach; y <= int(c.y) + reach; ++y) {
            for (int x = int(c.x) - reach; x <= int(c.x) + reach; ++x) {
                if (Near(renderer.ReadPixel(x, y), kBackdrop, 3.0f / 255)) continue;
                const double wx = x, wy = -y;  // y up, as the world's
                n += 1;
                sx += wx;
                sy += wy;
                sxx += wx * wx;
                syy += wy * wy;
                sxy += wx * wy;
            }
        }
        Outline out;
        out.centre = renderer.ReadPixel(int(c.x), int(c.y));
        if (n < 10) return out;
        const double mx = sx / n, my = sy / n;
        const double a = sxx / n - mx * mx, b = syy / n - my * my, d = sxy / n - mx * my;
        const double mid = (a + b) / 2, half = std::sqrt((a - b) * (a - b) / 4 + d * d);
        out.ratio = static_cast<float>(std::sqrt((mid + half) / std::max(mid - half, 1e-9)));
        const float deg = static_cast<float>(0.5 * std::atan2(2 * d, a - b) * 180.0 / kPi);
        out.degrees = deg < 0 ? deg + 180.0f : deg;
        return out;
    }
    engine::ShapeRenderer* Fill() const {
        return this->Ball()->template GetComponentsInChildren<engine::ShapeRenderer>().back();
    }

    engine::Renderer renderer{{true, 540, 960}};
};

class BallSquashFlight : public Drawn<stagetest::SwingRig>, public ::testing::WithParamInterface<Vec3> {};

TEST_P(BallSquashFlight, RoundAtRestLeaningWhilePulledLongAlongItsVelocityInFlight) {
    Hang();
    const Outline still = Measure();
    EXPECT_LT(still.ratio, 1.03f) << "a hanging ball is round";

    Grab();
    MoveFingerTo(anchor->GetTransform().Position() + GetParam());
    Frames(10);
    const Outline pulled = Measure();
    EXPECT_GT(pulled.ratio, 1.08f) << "pulled back, it leans";
    EXPECT_LT(AxisGap(pulled.degrees, AxisOf(GetParam().XY())), 4.0f) << "along the spring";

    Release();
    ASSERT_TRUE(RunUntilCut());
    bool flew = false;
    for (int i = 0; i < 30 && Ball(); ++i) {
        Frames();
        const Vec2 v = Body()->Velocity();
        if (v.Length() < 8.0f) continue;
        flew = true;
        const Outline o = Measure();
        SCOPED_TRACE(i);
        EXPECT_GT(o.ratio, 1.3f) << "at " << v.Length() << " m/s it is clearly longer";
        EXPECT_LT(AxisGap(o.degrees, AxisOf(v)), 4.0f) << "and longer along its velocity";
    }
    EXPECT_TRUE(flew) << "the fling never got fast";
}

// Straight down, a little off to either side, and a long way sideways.
INSTANTIATE_TEST_SUITE_P(Drags, BallSquashFlight,
                         ::testing::Values(Vec3(0, -4.5f, 0), Vec3(2.0f, -3.5f, 0), Vec3(-3.0f, -2.0f, 0)));

TEST_F(BallSquashFlight, SlowAtTheTopOfAStraightFlingItIsRoundAgain) {
    Hang();
    Fling({0, -5.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    ASSERT_TRUE(RunUntil([&] { return Body()->Velocity().y < 0; }, 3.0));
    EXPECT_LT(Measure().ratio, 1.05f);
}

class BallSquashCatch : public Drawn<stagetest::StageFixture> {};

TEST_F(BallSquashCatch, TheCaughtBallFlattensAgainstItsWayInIsLitAndSpringsBack) {
    LoadStage();
    for (auto* b : ActiveBlocks()) Tarvel::ObjectPoolManager::Instance()._blockPool->Return(b);
    // Straight above the anchor: the ball arrives going straight up.
    doc._nxtPoint->GetTransform().SetPosition({0, 6.0f, 0});
    Frames(60);
    const engine::Color own = Fill()->color;
    Fling({0, -5.0f, 0});
    ASSERT_TRUE(RunUntil([&] { return doc.StageCount.Value() == 2; }, 3.0)) << "the ball flew past";
    Frames(2);
    const Outline caught = Measure();
    EXPECT_GT(caught.ratio, 1.3f) << "flattened";
    EXPECT_LT(AxisGap(caught.degrees, 0.0f), 6.0f) << "across its way in, which was straight up";
    EXPECT_GT(caught.centre.r, own.r + 3.0f / 255) << "lit by the catch";

    RunFor(0.6);
    const Outline later = Measure();
    EXPECT_TRUE(Near(later.centre, own, 1.5f / 255)) << "its own colour again";
}

}  // namespace
