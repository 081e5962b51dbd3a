#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace {

using engine::Color;
using engine::Renderer;
using engine::Runtime;
using engine::ShapeRenderer;
using engine::Vec2;
using engine::Vec3;

const Color kBackground = Color::FromBytes(20, 40, 200);
const Color kRed = Color::FromBytes(230, 30, 30);
const Color kGreen = Color::FromBytes(30, 220, 60);

// Compares red, green and blue only; alpha is ignored. The default tolerance lets a channel be two
// 8-bit steps off: 228 passes for 230, 227 does not.
bool Near(Color a, Color b, float tol = 2.5f / 255) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Adding 0.5 before the cast rounds to the nearest byte, so a channel of 0.5 prints as 128.
std::string Str(Color c) {
    return "(" + std::to_string(int(c.r * 255 + 0.5f)) + "," + std::to_string(int(c.g * 255 + 0.5f)) + "," +
           std::to_string(int(c.b * 255 + 0.5f)) + ")";
}

// The runtime is given the address of the renderer member and draws through it, so a Scene has to
// stay where it was built.
struct Scene {
    Runtime rt;
    Renderer renderer{{true, 540, 960}};
    engine::Camera* cam;
    Scene() {
        rt.AddSystem(&renderer);
        auto* c = rt.CreateObject("Main Camera");
        // With x and y at 0, the world origin falls on the middle of the target, pixel (270, 480).
        c->GetTransform().SetPosition({0, 0, -10});
        cam = c->AddComponent<engine::Camera>();
        cam->backgroundColor = kBackground;
    }
    // Leaves the component's kind at its default, which the tests rely on being a circle. The
    // component is returned so that a test can still change it before the frame is run.
    ShapeRenderer* Shape(Vec3 at, float diameter, Color color, int order = 0) {
        auto* o = rt.CreateObject("Shape");
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<ShapeRenderer>();
        s->size = {diameter, diameter};
        s->color = color;
        s->sortingOrder = order;
        return s;
    }
    // Projects through the camera as it stands now, so it follows a moved camera or a resized
    // target, but the pixel comes from the last frame drawn.
    Color At(Vec3 world) {
        const Vec2 p = cam->WorldToPixel(world);
        return renderer.ReadPixel(int(p.x), int(p.y));
    }
};

TEST(RendererHeadless, HasTheRequestedSizeAndDrivesTheCameraScreen) {
    Scene s;
    ASSERT_TRUE(s.renderer.Ok());
    EXPECT_TRUE(s.renderer.Headless());
    EXPECT_EQ(s.renderer.Width(), 540);
    EXPECT_EQ(s.renderer.Height(), 960);
    EXPECT_EQ(Renderer::Current(), &s.renderer);
    EXPECT_EQ(engine::Screen::Width(), 540);
    // The view is 14 units high, and its width follows the aspect: 7 * 540 / 960 = 3.9375 units to
    // each side.
    EXPECT_NEAR(s.cam->HalfWidth(), 7.0f * 540 / 960, 1e-5f);
}

TEST(RendererHeadless, ScreenshotShowsBackgroundAndACircleWhereTheWorldPutsIt) {
    Scene s;
    // A ball of diameter 2 at (2, 3), with the camera looking at (1, 1).
    s.cam->GetTransform().SetPosition({1, 1, -10});
    s.Shape({2, 3, 0}, 2.0f, kRed);
    s.rt.RunFrame(Runtime::kFixedDelta);

    const float ppu = 960 / 14.0f;
    // The ball is 1 unit right of the camera and 2 above it. Pixel rows grow downwards, so up is
    // subtracted: about (338.6, 342.9).
    const Vec2 centre{270 + 1 * ppu, 480 - 2 * ppu};  // top-left pixels
    EXPECT_TRUE(Near(s.renderer.ReadPixel(int(centre.x), int(centre.y)), kRed));
    // The radius is 1 unit, about 68.6 pixels. Probing at 0.9 and 1.1 of it stays some 7 pixels
    // clear of the soft edge on both sides.
    EXPECT_TRUE(Near(s.renderer.ReadPixel(int(centre.x + 0.9f * ppu), int(centre.y)), kRed));
    EXPECT_TRUE(Near(s.renderer.ReadPixel(int(centre.x + 1.1f * ppu), int(centre.y)), kBackground));
    EXPECT_TRUE(Near(s.renderer.ReadPixel(5, 5), kBackground));
    // The middle of the target shows world (1, 1), about 2.24 units from the ball's centre and so
    // outside it.
    EXPECT_TRUE(Near(s.renderer.ReadPixel(270, 480), kBackground));

    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("upswing_render_test_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(s.renderer.SaveScreenshot(path));
    std::string error;
    const auto shot = engine::PngImage::Load(path, &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->Width(), 540);
    EXPECT_EQ(shot->Height(), 960);
    auto pixel = [&](int x, int y) {
        const engine::PngImage::Pixel v = shot->At(x, y);
        return Color::FromBytes(v.r, v.g, v.b);
    };
    EXPECT_TRUE(Near(pixel(int(centre.x), int(centre.y)), kRed)) << Str(pixel(int(centre.x), int(centre.y)));
    EXPECT_TRUE(Near(pixel(10, 950), kBackground)) << Str(pixel(10, 950));
    std::remove(path.c_str());
}

TEST(RendererHeadless, CircleEdgeIsFeathered) {
    Scene s;
    s.Shape({0, 0, 0}, 4.0f, Color{1, 1, 1});
    // White on black makes the red channel a direct measure of how far the circle covers a pixel.
    s.cam->backgroundColor = Color{0, 0, 0};
    s.rt.RunFrame(Runtime::kFixedDelta);
    const float r = 2.0f * 960 / 14.0f;
    // Along a row through the centre, brightness falls from full to none within about two pixels.
    int partial = 0;
    // The radius is 2 units or 137.1 pixels, so the edge lies near x = 407.1 and the loop looks at
    // 404 to 410.
    for (int x = int(270 + r) - 3; x <= int(270 + r) + 3; ++x) {
        const float v = s.renderer.ReadPixel(x, 480).r;
        partial += v > 0.05f && v < 0.95f;
    }
    // No partly covered pixel would mean a hard edge, more than three a blurred one.
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 3);
}

// A deformed disc is the disc through its map: twice as long along the map's first column (a
// diagonal here, so no axis-aligned shortcut passes), half as wide across it.
TEST(RendererHeadless, ADeformedDiscIsAnEllipseAlongItsMap) {
    Scene s;
    ShapeRenderer* disc = s.Shape({0, 0, 0}, 2.0f, kRed);
    const float c = std::sqrt(0.5f);
    const Vec2 u{c, c}, w{-c, c};
    // 2 u u^T + 0.5 w w^T, by columns.
    disc->deformX = u * (2.0f * u.x) + w * (0.5f * w.x);
    disc->deformY = u * (2.0f * u.y) + w * (0.5f * w.y);
    s.rt.RunFrame(Runtime::kFixedDelta);
    auto along = [&](Vec2 dir, float d) { return s.At({dir.x * d, dir.y * d, 0}); };
    for (Vec2 dir : {u, u * -1.0f}) {
        EXPECT_TRUE(Near(along(dir, 1.8f), kRed)) << "long along the map";
        EXPECT_TRUE(Near(along(dir, 2.2f), kBackground));
    }
    for (Vec2 dir : {w, w * -1.0f}) {
        EXPECT_TRUE(Near(along(dir, 0.4f), kRed)) << "short across it";
        EXPECT_TRUE(Near(along(dir, 0.6f), kBackground));
    }
    // Back to the identity, the plain disc.
    disc->deformX = {1, 0};
    disc->deformY = {0, 1};
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(Near(along(w, 0.9f), kRed));
    EXPECT_TRUE(Near(along(u, 1.1f), kBackground));
}

TEST(RendererHeadless, WorldShapesDrawBySortingOrderThenCreation) {
    struct Case {
        int firstOrder, secondOrder;
        bool secondOnTop;
    };
    // Both circles cover the same spot, so the pixel shows whichever was drawn last. Equal orders
    // leave the one created later on top; otherwise the higher order wins, also below zero: -5
    // covers -6.
    const Case cases[] = {{0, 0, true}, {0, 1, true}, {1, 0, false}, {-5, -6, false}, {3, 3, true}};
    for (const Case& c : cases) {
        // A new scene for each case keeps the circles of the case before out of the picture.
        Scene s;
        s.Shape({0, 0, 0}, 2, kRed, c.firstOrder);
        s.Shape({0, 0, 0}, 2, kGreen, c.secondOrder);
        s.rt.RunFrame(Runtime::kFixedDelta);
        EXPECT_TRUE(Near(s.At({0, 0, 0}), c.secondOnTop ? kGreen : kRed))
            << c.firstOrder << " vs " << c.secondOrder << " gave " << Str(s.At({0, 0, 0}));
    }
}

TEST(RendererHeadless, InactiveAndDisabledShapesAreNotDrawn) {
    Scene s;
    auto* hidden = s.Shape({-2, 0, 0}, 1, kRed);
    auto* off = s.Shape({2, 0, 0}, 1, kRed);
    // One shape is hidden through its object, the other through the component alone. Both lie
    // within the 3.94 units visible to each side, so either would show if it were drawn.
    hidden->Object().SetActive(false);
    off->SetEnabled(false);
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(Near(s.At({-2, 0, 0}), kBackground));
    EXPECT_TRUE(Near(s.At({2, 0, 0}), kBackground));
}

TEST(RendererHeadless, ShapesScaleWithTheTransformAndBoxesRotate) {
    Scene s;
    auto* ball = s.Shape({0, 0, 0}, 1, kRed);
    // Diameter 1 scaled by 3 gives a radius of 1.5, hence the probes at 1.3 and 1.7.
    ball->Object().GetTransform().SetLocalScale({3, 3, 3});
    auto* box = s.Shape({0, 4, 0}, 1, kGreen);
    box->kind = ShapeRenderer::Kind::RoundedBox;
    // Centred on (0, 4), the box reaches 2 units to each side but only 0.25 up and down. So (1.8,
    // 4) is inside and (0, 5.8) outside, and the quarter turn below swaps the two.
    box->size = {4, 0.5f};
    box->cornerRadius = 0;
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(Near(s.At({1.3f, 0, 0}), kRed));
    EXPECT_TRUE(Near(s.At({1.7f, 0, 0}), kBackground));
    EXPECT_TRUE(Near(s.At({1.8f, 4, 0}), kGreen));
    EXPECT_TRUE(Near(s.At({0, 5.8f, 0}), kBackground));
    box->Object().GetTransform().SetRotation(engine::Quat::Euler(0, 0, 90));
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(Near(s.At({0, 5.8f, 0}), kGreen));
    EXPECT_TRUE(Near(s.At({1.8f, 4, 0}), kBackground));
}

TEST(RendererHeadless, OverlaysDrawAfterTheWorldInOrderAndCanBeRemoved) {
    Scene s;
    s.Shape({0, 0, 0}, 14, kRed, 1000);
    std::vector<int> calls;
    // Added first but with the higher order, so it is called after the -1 overlay and its green
    // covers the white in the same rectangle.
    const int late = s.renderer.AddOverlay(5, [&](Renderer& r) {
        calls.push_back(5);
        r.FillRoundedRect(0, 0, 100, 100, 10, kGreen);
    });
    s.renderer.AddOverlay(-1, [&](Renderer& r) {
        calls.push_back(-1);
        r.FillRoundedRect(0, 0, 100, 100, 10, Color{1, 1, 1});
    });
    int removedByOther = 0;
    const int victim = s.renderer.AddOverlay(7, [&](Renderer&) { ++removedByOther; });
    // Order 6 runs just before 7, so a removal made in the middle of the overlay pass has to take
    // effect within that same pass.
    s.renderer.AddOverlay(6, [&, victim](Renderer& r) { r.RemoveOverlay(victim); });
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(calls, (std::vector<int>{-1, 5}));
    EXPECT_EQ(removedByOther, 0);
    EXPECT_TRUE(Near(s.renderer.ReadPixel(50, 50), kGreen));
    s.renderer.RemoveOverlay(late);
    // The list gathers calls across frames, so it is emptied to hold the second frame's alone.
    calls.clear();
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(calls, (std::vector<int>{-1}));
    EXPECT_TRUE(Near(s.renderer.ReadPixel(50, 50), Color{1, 1, 1}));
}

TEST(RendererHeadless, TexturesDrawTintedAndBadOnesAreRefused) {
    Scene s;
    std::vector<std::uint32_t> pixels(4 * 4, 0xFF8000FFu);  // 0xRRGGBBAA: orange
    const int id = s.renderer.CreateTexture(4, 4, pixels.data());
    ASSERT_GT(id, 0);
    s.renderer.AddOverlay(0, [&](Renderer& r) {
        r.DrawTexture(id, 10, 10, 40, 40);
        // The tint multiplies each channel: (255, 128, 0) times (0, 1, 1) leaves (0, 128, 0).
        r.DrawTexture(id, 100, 10, 40, 40, Color{0, 1, 1});
    });
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(Near(s.renderer.ReadPixel(30, 30), Color::FromBytes(255, 128, 0)))
        << Str(s.renderer.ReadPixel(30, 30));
    EXPECT_TRUE(Near(s.renderer.ReadPixel(120, 30), Color::FromBytes(0, 128, 0)));
    // A refused texture gives id 0, which is why a good one has to be greater than 0.
    EXPECT_EQ(s.renderer.CreateTexture(0, 4, pixels.data()), 0);
    EXPECT_EQ(s.renderer.CreateTexture(4, 4, nullptr), 0);
    s.renderer.DestroyTexture(id);
    s.renderer.DestroyTexture(id);  // twice is harmless
    // The overlay is still registered and still passes the destroyed id, which must now draw
    // nothing.
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(Near(s.renderer.ReadPixel(30, 30), kBackground));
}

TEST(RendererHeadless, PrimitivesCoverTheirPixels) {
    Scene s;
    s.cam->backgroundColor = Color{0, 0, 0};
    s.renderer.AddOverlay(0, [](Renderer& r) {
        // Six pixels wide around y = 100, the line covers rows 97 to 103 and leaves row 106 clear.
        r.Line({10, 100}, {200, 100}, 6, Color{1, 0, 0});
        r.Ring({300, 300}, 50, 8, Color{0, 1, 0});
        r.Arc({300, 600}, 50, 8, 0, 90, Color{0, 0, 1});
    });
    s.rt.RunFrame(Runtime::kFixedDelta);
    auto& r = s.renderer;
    EXPECT_GT(r.ReadPixel(100, 100).r, 0.9f);
    EXPECT_LT(r.ReadPixel(100, 106).r, 0.05f);
    EXPECT_GT(r.ReadPixel(350, 300).g, 0.9f);   // on the ring
    EXPECT_LT(r.ReadPixel(300, 300).g, 0.05f);  // its hole
    EXPECT_GT(r.ReadPixel(300, 650).b, 0.9f);   // 90 degrees clockwise from +x on screen: straight down
    // Straight above the centre is 270 degrees, outside the arc's sweep from 0 to 90.
    EXPECT_LT(r.ReadPixel(300, 550).b, 0.05f);
    // Columns run from 0 to 539; just past either end the read gives zeros.
    EXPECT_EQ(r.ReadPixel(-1, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(r.ReadPixel(540, 0), (Color{0, 0, 0, 0}));
}

TEST(RendererHeadless, ScreenshotToAnUnwritablePathFails) {
    Scene s;
    // A frame is drawn first so that there is a picture to save and the path alone is what fails.
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_FALSE(s.renderer.SaveScreenshot("/nonexistent-dir/for/shot.png"));
}

}  // namespace

// A resized headless target is a new software renderer: textures made before must still draw,
// the camera must see the new aspect, and a size no target can have is clamped, not fatal.
TEST(RendererHeadless, ResizeKeepsTexturesAndChangesTheCameraScreen) {
    Scene s;
    std::vector<std::uint32_t> pixels(4 * 4, 0xFF8000FFu);
    const int id = s.renderer.CreateTexture(4, 4, pixels.data());
    ASSERT_GT(id, 0);
    // At x = 700 the texture lies beyond the 540 pixel wide target and comes into view only once
    // the target is 960 wide.
    s.renderer.AddOverlay(0, [&](Renderer& r) { r.DrawTexture(id, 700, 10, 40, 40); });
    s.Shape({0, 0, 0}, 2.0f, kRed);
    s.rt.RunFrame(Runtime::kFixedDelta);

    ASSERT_TRUE(s.renderer.Resize(960, 540));
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(s.renderer.Width(), 960);
    EXPECT_EQ(s.renderer.Height(), 540);
    EXPECT_EQ(engine::Screen::Width(), 960);
    // The visible height stays 14 units while the width grows with the aspect, to about 12.44
    // units each side.
    EXPECT_NEAR(s.cam->HalfWidth(), 7.0f * 960 / 540, 1e-5f);
    EXPECT_TRUE(Near(s.renderer.ReadPixel(720, 30), Color::FromBytes(255, 128, 0)))
        << Str(s.renderer.ReadPixel(720, 30));
    EXPECT_TRUE(Near(s.At({0, 0, 0}), kRed)) << Str(s.At({0, 0, 0}));
    EXPECT_TRUE(Near(s.renderer.ReadPixel(900, 500), kBackground));

    // Each side is clamped on its own to at least 1, and the call still counts as a success.
    ASSERT_TRUE(s.renderer.Resize(0, -5));
    EXPECT_EQ(s.renderer.Width(), 1);
    EXPECT_EQ(s.renderer.Height(), 1);
    ASSERT_TRUE(s.renderer.Resize(540, 960));
    s.renderer.DestroyTexture(id);
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(Near(s.renderer.ReadPixel(30, 30), kBackground));
}

// A translucent box blends once everywhere: a box too wide for the atlas is pieced together from
// bands and corners, which must not overlap; a small one is one baked copy. Either way the colour
// inside is even, and the first frame (tinted white) draws what later ones (baked in its colour) do.
TEST(RendererHeadless, TranslucentBoxesBlendOnceAndLookTheSameFromFrameToFrame) {
    Scene s;
    s.cam->backgroundColor = Color{0, 0, 0};
    const Color half{1, 0.5f, 0.25f, 0.5f};
    s.renderer.AddOverlay(0, [&](Renderer& r) {
        // The fractional position puts the edges off the pixel grid: x runs from 10.3 to 530.3, y
        // from 100.2 to 180.2.
        r.FillRoundedRect(10.3f, 100.2f, 520, 80, 12, half);  // wider than any baked sprite
        r.FillRoundedRect(40, 300, 60, 40, 8, half);
    });
    std::vector<Color> frames[2];
    // The first eight points are in the big box: its middle, its corners, and spots such as (23,
    // 125) and (270, 112) near where the corners of radius 12 end. The last two are in the small
    // box.
    const std::vector<std::pair<int, int>> inside = {{30, 140},  {100, 105}, {270, 140}, {270, 112},
                                                     {510, 175}, {23, 125},  {18, 108},  {523, 172},
                                                     {70, 320},  {42, 320}};
    for (auto& seen : frames) {
        s.rt.RunFrame(Runtime::kFixedDelta);
        for (auto [x, y] : inside) seen.push_back(s.renderer.ReadPixel(x, y));
    }
    // Half alpha over black halves the colour. Where two pieces overlapped, red would come to 0.5
    // + 0.5 * 0.5 = 0.75, far outside the tolerance.
    const Color once{0.5f, 0.25f, 0.125f};
    for (size_t i = 0; i < inside.size(); ++i) {
        EXPECT_TRUE(Near(frames[0][i], once))
            << inside[i].first << "," << inside[i].second << ": " << Str(frames[0][i]);
        // The tolerance is tighter here: the two frames may differ by one 8-bit step at most.
        EXPECT_TRUE(Near(frames[1][i], frames[0][i], 1.5f / 255)) << "frame 2 at " << inside[i].first;
    }
    EXPECT_TRUE(Near(s.renderer.ReadPixel(11, 101), Color{0, 0, 0})) << "the big box's corner is round";
}

// What lies wholly off the target is skipped and counted; what crosses an edge is drawn.
TEST(RendererHeadless, ShapesOffTheTargetAreCulled) {
    Scene s;
    s.renderer.AddOverlay(0, [](Renderer& r) {
        // The four red shapes lie to the left, below, to the right and beyond the top left corner.
        // This circle, for one, ends at x = -30.
        r.FillCircle({-50, 100}, 20, kRed);
        r.Ring({300, 2000}, 30, 4, kRed);
        r.FillRoundedRect(600, 10, 40, 40, 5, kRed);
        r.Line({-100, -100}, {-10, -50}, 3, kRed);
        r.FillCircle({5, 500}, 20, kGreen);  // half on
    });
    s.rt.RunFrame(Runtime::kFixedDelta);
    const engine::DrawStats& st = s.renderer.LastDrawStats();
    EXPECT_EQ(st.culled, 4);
    // Only the green circle is left, drawn as a sprite; clearing the background does not count as
    // one.
    EXPECT_EQ(st.sprites, 1);
    EXPECT_EQ(st.meshes, 0);
    EXPECT_TRUE(Near(s.renderer.ReadPixel(2, 500), kGreen));
}

namespace {

// Steady play uploads nothing: a shape that grows every frame (an animation) draws from what is
// baked or as triangles, baking no size per frame; a single change (grown once, a new colour) bakes
// the new shape at once, in that frame; a fade bakes one white sprite for all its colours.
TEST(RendererHeadless, AnimatedShapesBakeNothingPerFrameAndStepsBakeAtOnce) {
    Scene s;
    ShapeRenderer* grows = s.Shape({-2, 0, 0}, 1.0f, kRed);
    ShapeRenderer* fades = s.Shape({2, 0, 0}, 1.0f, kGreen);
    auto frame = [&] {
        const long long before = s.renderer.Uploads().bakes;
        s.rt.RunFrame(Runtime::kFixedDelta);
        return s.renderer.Uploads().bakes - before;
    };
    EXPECT_EQ(frame(), 2) << "both baked in their colours when first drawn";
    EXPECT_EQ(frame(), 0);
    long long animated = 0;
    for (int i = 1; i <= 30; ++i) {
        grows->GetTransform().SetLocalScale({1 + 0.05f * i, 1 + 0.05f * i, 1});
        fades->color.a = 1.0f - 0.02f * i;
        animated += frame();
        EXPECT_TRUE(Near(s.At({-2, 0, 0}), kRed)) << "frame " << i << ": the growing disc is drawn";
    }
    // The first frame of each change is taken for a step (baked at once): the grown disc and the
    // green one in its new colour; from the second on the size is an animation and the colour a
    // fade, whose one white sprite serves every alpha.
    EXPECT_EQ(animated, 3) << "not a sprite per frame";
    EXPECT_EQ(frame(), 2) << "the size and the colour they came to rest at";
    EXPECT_EQ(frame(), 0);
    grows->GetTransform().SetLocalScale({3, 3, 1});  // grown once, as the ball at a catch
    EXPECT_EQ(frame(), 1) << "baked in the frame it changed";
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(s.renderer.Uploads().uploads, s.renderer.Uploads().bakes) << "one upload a bake, no more";
}

// What a drawer knows ahead spares steady play its uploads: a shape that says it animates bakes
// none of its sizes, not even the first changed one; a disc prepared while it is squashed (here
// deformed for 200 frames, longer than an unused large texture is kept) is drawn round later from
// what was baked then. The rows are a disc the atlas holds and one too large for it.
TEST(RendererHeadless, AnimatingShapesBakeNothingAndPreparedDiscsAreReadyWhenRound) {
    for (const float diameter : {1.0f, 6.0f}) {
        SCOPED_TRACE(diameter);
        Scene s;
        ShapeRenderer* pulse = s.Shape({-2, 2, 0}, diameter, kGreen);
        ShapeRenderer* ball = s.Shape({0, -2, 0}, diameter, kRed);
        auto frame = [&] {
            const long long before = s.renderer.Uploads().uploads;
            s.rt.RunFrame(Runtime::kFixedDelta);
            return s.renderer.Uploads().uploads - before;
        };
        auto bakes = [&] {
            const long long before = s.renderer.Uploads().bakes;
            s.rt.RunFrame(Runtime::kFixedDelta);
            return s.renderer.Uploads().bakes - before;
        };
        EXPECT_EQ(bakes(), 2) << "both baked when first drawn";
        pulse->animating = true;
        long long animated = 0;
        for (int i = 1; i <= 20; ++i) {
            pulse->GetTransform().SetLocalScale({1 + 0.03f * i, 1 + 0.03f * i, 1});
            animated += bakes();  // (drawn as triangles, which may make the atlas's texture)
        }
        EXPECT_EQ(animated, 0) << "no size of the animation is baked";
        pulse->GetTransform().SetLocalScale({1, 1, 1});
        pulse->animating = false;
        EXPECT_EQ(frame(), 0) << "back at the size it rests at, baked before";

        // Caught: grown and squashed at once, the round disc at the new size prepared in the same frame.
        ball->GetTransform().SetLocalScale({1.2f, 1.2f, 1});
        ball->deformX = {1.3f, 0};
        ball->deformY = {0, 1 / 1.3f};
        ball->PrepareRound(kRed);
        EXPECT_EQ(frame(), 1) << "the round disc is baked in the frame of the catch";
        long long squashed = 0;
        for (int i = 0; i < 200; ++i) {
            const float k = 1.3f - 0.0015f * i;
            ball->deformX = {k, 0};
            ball->deformY = {0, 1 / k};
            squashed += frame();
        }
        EXPECT_EQ(squashed, 0);
        ball->deformX = {1, 0};
        ball->deformY = {0, 1};
        EXPECT_EQ(frame(), 0) << "round again, it is drawn from what was prepared";
        EXPECT_TRUE(Near(s.At({0, -2, 0}), kRed));
        ball->PrepareRound(kRed);
        EXPECT_EQ(frame(), 0) << "prepared again at a size it has: nothing to bake";
    }
}

}  // namespace

namespace {

// A target that keeps its pixels (the software one) is drawn again only where the frame's calls
// differ from the last frame's; what it shows then must be the whole frame drawn afresh, pixel for
// pixel: moved, faded and scaled shapes, clipped ones, calls put in and taken out, a frame alike.
TEST(RendererHeadless, AFrameDrawnFromItsDifferencesIsTheFrameDrawnWhole) {
    Scene s;
    std::vector<std::uint32_t> label(37 * 23);
    for (std::size_t i = 0; i < label.size(); ++i)
        label[i] = 0xFFFFFF00u | static_cast<std::uint32_t>((i * 37) % 256);  // white, varying alpha
    const int text = s.renderer.CreateTexture(37, 23, label.data());
    ASSERT_GT(text, 0);
    struct State {
        float dx = 0, alpha = 0.6f, scale = 1.5f, sweep = 120;
        bool clip = true, line = false;
    };
    State st;
    s.renderer.AddOverlay(0, [&](Renderer& r) {
        r.FillRoundedRect(0, 0, 540, 960, 0, Color::FromBytes(28, 36, 64));
        r.FillCircle({150 + st.dx, 300}, 120, Color{0.3f, 0.4f, 0.7f, 0.5f});  // too large for the atlas
        r.FillCircle({400, 700}, 30, kRed);
        r.FillCircle({470 + st.dx * 3, 80}, 12, kGreen);  // alone: where it was must be cleared
        r.FillRoundedRect(80, 500 + st.dx, 300, 90, 30, Color{0.9f, 0.5f, 0.2f, st.alpha});
        r.FillRoundedRect(60.4f, 820, 40, 30, 9, Color{1, 1, 1, 0.3f});
        r.FillCircle({215 + st.dx * 4, 128}, 6, kRed);  // passes under a part of the scaled label
        r.DrawTexture(text, 200.5f, 120.25f, 37 * st.scale, 23 * st.scale, Color{1, 0.8f, 0.2f, 1});
        r.DrawTexture(text, 10, 10, 37, 23, Color{1, 1, 1, st.alpha});
        r.Arc({270, 480}, 80, 10, 0, st.sweep, kGreen);
        if (st.clip) {
            r.SetClipRect(100, 400, 200, 150);
            r.FillCircle({200 + st.dx, 475}, 100, kGreen);  // cut by the clip on every side
            r.ClearClipRect();
        }
        if (st.line) r.Line({20, 900}, {520, 880}, 6, Color{1, 1, 0, 0.7f});
    });
    struct Step {
        const char* what;
        void (*change)(State&);
        bool alike;  // nothing changed: nothing is drawn
    };
    const Step steps[] = {
        {"nothing changed", [](State&) {}, true},
        {"moved by a pixel and a half", [](State& x) { x.dx += 1.5f; }, false},
        {"faded", [](State& x) { x.alpha = 0.3f; }, false},
        {"a scaled copy grew", [](State& x) { x.scale = 2.25f; }, false},
        {"an arc swept on", [](State& x) { x.sweep = 200; }, false},
        {"a call put in", [](State& x) { x.line = true; }, false},
        {"calls taken out", [](State& x) { x.clip = false; }, false},
        {"everything at once", [](State& x) { x = State{-40, 1, 0.75f, 10, true, false}; }, false},
        {"nothing changed again", [](State&) {}, true},
    };
    s.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(s.renderer.LastDrawStats().whole) << "the first frame is drawn whole";
    const long long all = 540LL * 960;
    std::vector<std::uint32_t> drawn, whole;
    for (const Step& step : steps) {
        step.change(st);
        s.rt.RunFrame(Runtime::kFixedDelta);
        const engine::DrawStats stats = s.renderer.LastDrawStats();
        ASSERT_TRUE(s.renderer.ReadTarget(drawn));
        s.renderer.DrawWholeNextFrame();
        s.renderer.RenderScene(0);
        ASSERT_TRUE(s.renderer.LastDrawStats().whole);
        ASSERT_TRUE(s.renderer.ReadTarget(whole));
        std::size_t first = 0;
        while (first < drawn.size() && drawn[first] == whole[first]) ++first;
        EXPECT_EQ(first, drawn.size())
            << step.what << ": first differing pixel at " << first % 540 << "," << first / 540 << std::hex
            << ": " << drawn[first] << " drawn, " << whole[first] << " whole";
        if (step.alike) {
            EXPECT_EQ(stats.pixelsDrawn, 0) << step.what;
        } else {
            EXPECT_GT(stats.pixelsDrawn, 0) << step.what;
        }
        if (std::string(step.what) == "faded") {
            EXPECT_LT(stats.pixelsDrawn, all / 5) << "a box and a label";
        }
    }
}

}  // namespace
