#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace {

using engine::Camera;
using engine::Screen;
using engine::Vec3;

Camera* MakeCamera(engine::Runtime& rt, Vec3 at, const std::string& name = "Main Camera") {
    auto* o = rt.CreateObject(name);
    o->GetTransform().SetPosition(at);
    return o->AddComponent<Camera>();
}

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct ScreenCase {
    int w, h;
};

class CameraConversion : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraConversion, FillsTheScreenWithHalfHeightSevenAndRoundTrips) {
    const auto [w, h] = GetParam();
    engine::Runtime rt;
    Screen::SetSize(w, h);
    Camera* cam = MakeCamera(rt, {1.5f, -2.0f, -10.0f});
    ASSERT_EQ(Camera::Main(), cam);
    EXPECT_EQ(Screen::Width(), w);
    EXPECT_EQ(Screen::Height(), h);
    const float hw = 7.0f * w / h;
    EXPECT_NEAR(cam->HalfWidth(), hw, 1e-4f);
    EXPECT_NEAR(cam->PixelsPerUnit(), h / 14.0f, 1e-4f);

    // Bottom-left pixels: the corners and the centre of the screen, on the z = 0 plane.
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {1.5f - hw, -9.0f, 0});
    ExpectNear(cam->ScreenToWorldPoint({float(w), float(h), 10}), {1.5f + hw, 5.0f, 0});
    ExpectNear(cam->ScreenToWorldPoint({w / 2.0f, h / 2.0f, 10}), {1.5f, -2.0f, 0});
    // The depth is along z from the camera.
    EXPECT_NEAR(cam->ScreenToWorldPoint({10, 10, 3}).z, -7.0f, 1e-5f);

    const Vec3 pixels[] = {
        {0, 0, 10}, {12.5f, h - 3.0f, 10}, {w * 0.25f, h * 0.75f, 4}, {-50, h + 80.0f, 10}};
    for (Vec3 px : pixels) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(px)), px, 2e-3f);
    const Vec3 worlds[] = {{0, 0, 0}, {-3.25f, 6.5f, 0}, {hw, -7, 2}};
    for (Vec3 p : worlds) ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-4f);
    // Top-left drawing pixels mirror y only.
    const Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    const auto tl = cam->WorldToPixel({0, 0, 0});
    EXPECT_NEAR(tl.x, s.x, 1e-4f);
    EXPECT_NEAR(tl.y, h - s.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraConversion,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 1920},
                                           ScreenCase{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(CameraMain, TaggedCameraWinsAndInactiveOnesAreSkipped) {
    engine::Runtime rt;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera(rt, {0, 0, -10}, "A");
    Camera* tagged = MakeCamera(rt, {0, 0, -10}, "B");
    EXPECT_EQ(Camera::Main(), first);
    tagged->Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    first->isMain = false;
    EXPECT_EQ(Camera::Main(), nullptr);
}

// Main() is asked every frame without a search of every component, so it must still notice every
// way the answer can change: destruction, a disabled component, a tag taken off or put on an earlier camera,
// a camera made later, a new runtime.
TEST(CameraMain, FollowsCamerasComingGoingAndChangingTags) {
    auto rt = std::make_unique<engine::Runtime>();
    Camera* a = MakeCamera(*rt, {0, 0, -10}, "A");
    Camera* b = MakeCamera(*rt, {0, 0, -10}, "B");
    b->Object().SetTag("MainCamera");
    ASSERT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), b);
    a->Object().SetTag("MainCamera");  // the first tagged one wins
    EXPECT_EQ(Camera::Main(), a);
    a->Object().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), b);
    rt->Destroy(&b->Object());
    rt->RunFrame(engine::Runtime::kFixedDelta);
    EXPECT_EQ(Camera::Main(), a);
    rt->Destroy(a);  // the component alone
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera being destroyed is no longer main";
    rt->RunFrame(engine::Runtime::kFixedDelta);
    Camera* late = MakeCamera(*rt, {0, 0, -10}, "Late");
    late->isMain = false;
    EXPECT_EQ(Camera::Main(), nullptr);
    late->Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), late);
    rt.reset();
    EXPECT_EQ(Camera::Main(), nullptr);
    engine::Runtime fresh;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* c = MakeCamera(fresh, {0, 0, -10}, "C");
    EXPECT_EQ(Camera::Main(), c);
}

// The answer is kept between asks: what changes it without touching a camera itself must still
// be seen. A parent switched off or on, an earlier tagged camera coming back, a camera built
// inside a construction scope (switched on and off with no callbacks), one made in another scene.
TEST(CameraMain, SeesChangesMadeAroundTheCamera) {
    engine::Runtime rt;
    auto* rig = rt.CreateObject("Rig");
    Camera* early = MakeCamera(rt, {0, 0, -10}, "Early");
    early->Object().SetTag("MainCamera");
    early->Object().GetTransform().SetParent(&rig->GetTransform());
    Camera* later = MakeCamera(rt, {0, 0, -10}, "Later");
    later->Object().SetTag("MainCamera");
    ASSERT_EQ(Camera::Main(), early);
    rig->SetActive(false);
    EXPECT_EQ(Camera::Main(), later) << "a camera under a switched-off parent";
    rig->SetActive(true);
    EXPECT_EQ(Camera::Main(), early) << "the earlier tagged camera is back";
    early->Object().SetActive(false);
    ASSERT_EQ(Camera::Main(), later);
    rt.BeginConstruction();
    Camera* built = MakeCamera(rt, {0, 0, -10}, "Built");
    built->Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), later) << "made after it, so it does not come first";
    later->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), built) << "active though not awake yet";
    built->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    rt.EndConstruction();
    EXPECT_EQ(Camera::Main(), nullptr);
    built->Object().SetActive(true);
    EXPECT_EQ(Camera::Main(), built);
}

// Without a renderer the camera, input and UI read one size: a non-positive one goes back to the reference.
TEST(CameraScreenSize, NonPositiveSizesGoBackToTheReferenceSize) {
    engine::Runtime rt;  // the size is the runtime's
    Screen::SetSize(0, 100);
    EXPECT_EQ(Screen::Size(), engine::Vec2(1080, 1920));
    Screen::SetSize(100, -5);
    EXPECT_EQ(Screen::Size(), engine::Vec2(1080, 1920));
    Screen::SetSize(540, 960);
    EXPECT_EQ(Screen::FlipY({10, 100}), engine::Vec2(10, 860));
}

}  // namespace
