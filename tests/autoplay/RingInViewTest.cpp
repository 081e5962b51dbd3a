// The camera frames the stretch: wherever the built-in player's climb goes, once a catch has had a
// moment to settle the whole next ring is on screen for as long as the ball hangs or is dragged,
// at every aspect from a 3:4 tablet to a 9:21 phone. Checked every frame of many stretches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ChildRun.hpp"
#include "autoplay/HeadlessGame.hpp"
#include "core/GameDocument.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/Camera.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/PointController.hpp"

namespace {

constexpr double kSettle = 0.5;   // s after a catch for the camera to reach the new stretch
constexpr int kFrames = 60 * 90;  // a minute and a half of play per seed and aspect

struct Aspect {
    int width, height;
    const char* name;
};

struct ViewResult {
    int stretches = 0;
    long long frames = 0;
    long long cut = 0;
    float worst = -1e9f;  // how far the ring reached past an edge at most (negative: inside)
    // The first frame the ring was cut: its stage, seconds since the catch, whether dragged.
    long long cutStage = 0;
    float cutAfter = 0;
    bool cutDragged = false;
    float slowest = 0;  // seconds from a catch until its whole ring was first in view, at most
};

// Watches each frame after the camera has moved.
class RingWatch : public engine::System {
public:
    void LateUpdate() override {
        engine::Runtime& rt = engine::Runtime::Current();
        Tarvel::GameDocument& doc = Tarvel::GameDocument::Instance();
        const long long stage = doc.StageCount.Value();
        if (stage != stage_) {
            stage_ = stage;
            caughtAt_ = rt.Time();
            counted_ = false;
            inView_ = false;
        }
        const engine::SceneObject* ball = rt.FindWithTag("Player");
        const auto* move = ball ? ball->GetComponent<Tarvel::PlayerMove>() : nullptr;
        const Tarvel::PointController* ring = doc._nxtPoint.Get();
        const engine::Camera* cam = engine::Camera::Main();
        if (!move || !ring || !cam) return;
        // Hanging or dragged; the release time is the fling already under way.
        const bool aiming = move->IsMove || (move->IsConnected() && !ball->PendingDestroy() &&
                                             engine::TouchGestures::Get().Enabled());
        if (!aiming) return;
        const engine::Vec2 c = cam->GetTransform().Position().XY();
        const engine::Vec2 p = ring->GetTransform().Position().XY();
        const float r = ring->Object().GetComponent<engine::CircleCollider2D>()->WorldRadius();
        // How far the ring's circle reaches past the view's edges (negative: inside).
        const float out = std::max(std::abs(p.x - c.x) + r - cam->HalfWidth(),
                                   std::abs(p.y - c.y) + r - cam->orthographicSize);
        // (The opening stretch comes with the ball, and the camera starts on it.)
        if (!inView_ && out <= 0 && stage >= 2) {
            inView_ = true;
            result.slowest = std::max(result.slowest, static_cast<float>(rt.Time() - caughtAt_));
        }
        if (rt.Time() - caughtAt_ < kSettle) return;
        if (!counted_) ++result.stretches;
        counted_ = true;
        ++result.frames;
        result.worst = std::max(result.worst, out);
        if (out > 0 && result.cut++ == 0) {
            result.cutStage = stage;
            result.cutAfter = static_cast<float>(rt.Time() - caughtAt_);
            result.cutDragged = move->IsMove;
        }
    }

    ViewResult result;

private:
    long long stage_ = -1;
    double caughtAt_ = 0;
    bool counted_ = false;
    bool inView_ = false;
};

ViewResult Watch(const Aspect& a, int seed) {
    ViewResult r;
    char dir[] = "/tmp/upswing-view-XXXXXX";
    if (!mkdtemp(dir)) return r;
    RingWatch watch;
    {
        Tarvel::Autoplay::HeadlessGameOptions options;
        options.seed = static_cast<std::uint64_t>(seed);
        options.dataDir = dir;
        options.width = a.width;
        options.height = a.height;
        options.driver = &watch;
        Tarvel::Autoplay::HeadlessGame game(options);
        if (!game.Ok()) return r;
        for (int f = 0; f < kFrames; ++f) game.RunFrame();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    r = watch.result;
    return r;
}

TEST(RingInView, TheNextRingIsWhollyOnScreenWhileTheBallHangsAtEveryAspect) {
    const Aspect aspects[] = {{720, 960, "3:4"}, {540, 960, "9:16"}, {540, 1260, "9:21"}};
    for (const Aspect& a : aspects) {
        for (int seed = 1; seed <= 6; seed += 2) {
            // Two seeds side by side.
            auto first = autoplaytest::StartChild<ViewResult>([&] { return Watch(a, seed); });
            auto second = autoplaytest::StartChild<ViewResult>([&] { return Watch(a, seed + 1); });
            ViewResult results[2];
            const bool ok[2] = {autoplaytest::FinishChild(first, &results[0]),
                                autoplaytest::FinishChild(second, &results[1])};
            for (int i = 0; i < 2; ++i) {
                const ViewResult& r = results[i];
                const int s = seed + i;
                ASSERT_TRUE(ok[i]) << a.name << " seed " << s << ": the run did not report";
                std::printf(
                    "%-5s seed %d: %d stretches, %lld frames aimed, closest to an edge %.2f, whole "
                    "ring in view %.2f s after a catch at the latest\n",
                    a.name, s, r.stretches, r.frames, -r.worst, r.slowest);
                EXPECT_GE(r.stretches, 8) << a.name << " seed " << s << ": too short a climb to judge";
                EXPECT_EQ(r.cut, 0) << a.name << " seed " << s << ": the ring crossed the edge by " << r.worst
                                    << " units; first at stage " << r.cutStage << ", " << r.cutAfter
                                    << " s after the catch" << (r.cutDragged ? ", dragged" : "");
            }
        }
    }
}

}  // namespace
