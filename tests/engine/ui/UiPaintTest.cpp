#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/UiPainter.hpp"

namespace {

using engine::Color;
using engine::Image;
using engine::UiRect;
using engine::Vec2;

// Writes each call as one line: what, the rect or centre, and the colour's alpha.
class RecordingPainter : public engine::UiPainter {
public:
    void FillRoundedRect(const UiRect& r, float radius, Color c) override {
        Note("rect " + Rect(r) + " r" + N(radius), c);
    }
    void FillCircle(Vec2 centre, float radius, Color c) override {
        Note("circle " + P(centre) + " r" + N(radius), c);
    }
    void Ring(Vec2 centre, float radius, float thickness, Color c) override {
        Note("ring " + P(centre) + " r" + N(radius) + " t" + N(thickness), c);
    }
    void Arc(Vec2 centre, float radius, float thickness, float start, float sweep, Color c) override {
        Note("arc " + P(centre) + " r" + N(radius) + " t" + N(thickness) + " from" + N(start) + " sweep" +
                 N(sweep),
             c);
    }
    int CreateTexture(int, int, const std::uint32_t*) override { return 1; }
    void DestroyTexture(int) override {}
    void DrawTexture(int id, const UiRect& r, Color c) override {
        Note("texture" + std::to_string(id) + " " + Rect(r), c);
    }
    void SetClip(const UiRect* r) override { calls.push_back(r ? "clip " + Rect(*r) : "clip off"); }

    std::vector<std::string> calls;

private:
    static std::string N(float v) { return std::to_string(static_cast<int>(std::lround(v))); }
    static std::string P(Vec2 p) { return N(p.x) + "," + N(p.y); }
    static std::string Rect(const UiRect& r) { return N(r.x) + "," + N(r.y) + " " + N(r.w) + "x" + N(r.h); }
    void Note(const std::string& s, Color c) {
        calls.push_back(
            s + (c.a < 0.999f ? " a" + std::to_string(static_cast<int>(std::lround(c.a * 100))) : ""));
    }
};

// The screen is 1080x1920 at scale 1: reference units are pixels, and a box at (x, y) from the
// bottom left has its screen centre at (x, 1920 - y).
class UiPaintTest : public uitest::UiFixture {
protected:
    std::vector<std::string> Paint() {
        RecordingPainter p;
        engine::UISystem::PaintAll(p);
        return p.calls;
    }
    Image* Box(const std::string& name, engine::SceneObject* parent, Vec2 pos, Vec2 size = {100, 100}) {
        return MakeBox(name, parent, pos, size)->GetComponent<Image>();
    }
};

TEST_F(UiPaintTest, CanvasesDrawBySortOrderThenHierarchyAndSkipWhatIsHidden) {
    auto* top = MakeCanvas("Top", 5);
    auto* back = MakeCanvas("Back", 0);
    Box("TopBox", top, {100, 100});
    auto* panel = Box("Panel", back, {500, 500}, {400, 400});
    Box("InPanel", &panel->Object(), {50, 50}, {20, 20});
    Box("AfterPanel", back, {900, 900}, {10, 10});
    EXPECT_EQ(Paint(), (std::vector<std::string>{"rect 300,1220 400x400 r0", "rect 340,1560 20x20 r0",
                                                 "rect 895,1015 10x10 r0", "rect 50,1770 100x100 r0"}));

    // An inactive object hides its subtree; a disabled graphic only itself; a disabled nested canvas its
    // subtree.
    panel->SetEnabled(false);
    EXPECT_EQ(Paint(), (std::vector<std::string>{"rect 340,1560 20x20 r0", "rect 895,1015 10x10 r0",
                                                 "rect 50,1770 100x100 r0"}));
    panel->SetEnabled(true);
    panel->Object().SetActive(false);
    EXPECT_EQ(Paint(), (std::vector<std::string>{"rect 895,1015 10x10 r0", "rect 50,1770 100x100 r0"}));
    panel->Object().SetActive(true);
    auto* nested = panel->Object().AddComponent<engine::Canvas>();
    nested->SetEnabled(false);
    EXPECT_EQ(Paint(), (std::vector<std::string>{"rect 895,1015 10x10 r0", "rect 50,1770 100x100 r0"}));

    // Opacity multiplies down the tree: a nested canvas at half over a root at half.
    nested->SetEnabled(true);
    nested->SetAlpha(0.5f);
    back->GetComponent<engine::Canvas>()->SetAlpha(0.5f);
    top->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(Paint(), (std::vector<std::string>{"rect 300,1220 400x400 r0 a25", "rect 340,1560 20x20 r0 a25",
                                                 "rect 895,1015 10x10 r0 a50"}));
}

TEST_F(UiPaintTest, ImagesDrawTheirShapeFillOrTexture) {
    auto* canvas = MakeCanvas("Canvas");
    struct Case {
        const char* name;
        Image::Shape shape;
        float fill;
        int texture;
        const char* call;
    };
    // A 200x100 box centred at screen (540, 960).
    const Case cases[] = {
        {"rect", Image::Shape::Rect, 1, 0, "rect 440,910 200x100 r0"},
        {"rounded", Image::Shape::RoundedRect, 1, 0, "rect 440,910 200x100 r24"},
        {"circle", Image::Shape::Circle, 1, 0, "circle 540,960 r50"},
        {"radial circle", Image::Shape::Circle, 0.25f, 0, "arc 540,960 r25 t50 from0 sweep90"},
        {"ring", Image::Shape::Ring, 1, 0, "ring 540,960 r42 t16"},
        {"radial ring", Image::Shape::Ring, 0.5f, 0, "arc 540,960 r42 t16 from0 sweep180"},
        {"texture", Image::Shape::Circle, 1, 7, "texture7 440,910 200x100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* img = Box(c.name, canvas, {540, 960}, {200, 100});
        img->shape = c.shape;
        img->fillAmount = c.fill;
        img->texture = c.texture;
        EXPECT_EQ(Paint(), std::vector<std::string>{c.call});
        rt.Destroy(&img->Object());
        Frames();
    }
    // Nothing at all for an empty radial fill or a transparent colour.
    Image* img = Box("empty", canvas, {540, 960}, {200, 100});
    img->shape = Image::Shape::Ring;
    img->fillAmount = 0;
    EXPECT_TRUE(Paint().empty());
    img->fillAmount = 1;
    img->color.a = 0;
    EXPECT_TRUE(Paint().empty());
}

TEST_F(UiPaintTest, ACircleIsHitOnlyInsideItsRound) {
    auto* canvas = MakeCanvas("Canvas");
    Image* round = Box("Round", canvas, {540, 960}, {200, 200});
    round->shape = Image::Shape::Circle;
    Frames();
    EXPECT_EQ(ui.Raycast({540, 960}), &round->Object());
    EXPECT_EQ(ui.Raycast({540 + 95, 960}), &round->Object());
    EXPECT_EQ(ui.Raycast({540 + 90, 960 + 90}), nullptr);  // inside the rect, outside the circle
    round->shape = Image::Shape::Rect;
    EXPECT_EQ(ui.Raycast({540 + 90, 960 + 90}), &round->Object());
}

TEST_F(UiPaintTest, AMaskClipsItsSubtreeAndItsHits) {
    auto* canvas = MakeCanvas("Canvas");
    Image* view = Box("View", canvas, {540, 960}, {400, 400});  // screen 340..740 x 760..1160
    view->Object().AddComponent<engine::RectMask>();
    Image* inside = Box("Inside", &view->Object(), {200, 200}, {50, 50});
    Box("Outside", &view->Object(), {200, 600}, {50, 50});  // above the view
    Box("Free", canvas, {100, 100}, {50, 50});
    EXPECT_EQ(Paint(),
              (std::vector<std::string>{"clip 340,760 400x400", "rect 340,760 400x400 r0",
                                        "rect 515,935 50x50 r0", "clip off", "rect 75,1795 50x50 r0"}));
    Frames();
    EXPECT_EQ(ui.Raycast({540, 960}), &inside->Object());
    EXPECT_EQ(ui.Raycast({540, 560}), nullptr);  // the clipped-away box
}

// On screen a mask cuts what crosses its edge: the part inside shows, the part outside does not.
TEST(UiMaskOnScreen, WhatCrossesTheEdgeIsCutNotDropped) {
    engine::Runtime rt;
    engine::Renderer renderer({true, 540, 960});
    engine::Input input;
    engine::UISystem ui;
    input.SetPollSdl(false);
    rt.AddSystem(&input);
    rt.AddSystem(&ui);
    rt.AddSystem(&renderer);
    auto* canvas = rt.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto make = [&](const char* name, engine::SceneObject* parent, Vec2 pos, Vec2 size, Color c) {
        auto* o = rt.CreateObject(name);
        o->GetTransform().SetParent(&parent->GetTransform(), false);
        o->AddComponent<engine::RectTransform>()->Place({0, 0}, pos, size);
        auto* img = o->AddComponent<Image>();
        img->color = c;
        return img;
    };
    // At 540x960 one reference unit is half a pixel: the view is screen x 170..370, y 380..580.
    Image* view = make("View", canvas, {540, 960}, {400, 400}, Color::FromBytes(0, 0, 255));
    view->Object().AddComponent<engine::RectMask>();
    // A texture across the view's top edge and a circle across its bottom edge.
    const std::vector<std::uint32_t> green(16, 0x00FF00FFu);
    Image* tex = make("Tex", &view->Object(), {100, 400}, {120, 120}, Color{1, 1, 1, 1});
    tex->texture = renderer.CreateTexture(4, 4, green.data());
    ASSERT_NE(tex->texture, 0);
    Image* dot = make("Dot", &view->Object(), {300, 0}, {120, 120}, Color::FromBytes(255, 0, 0));
    dot->shape = Image::Shape::Circle;
    rt.RunFrame(engine::Runtime::kFixedDelta);

    auto rgb = [&](int x, int y) {
        const Color c = renderer.ReadPixel(x, y);
        return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
               std::to_string(std::lround(c.b * 255));
    };
    // The texture spans screen y 350..410: inside the view from 380 down.
    EXPECT_EQ(rgb(220, 395), "0,255,0");
    EXPECT_EQ(rgb(220, 365), "0,0,0");
    // The circle is centred on the view's bottom edge (y 580): its upper half shows.
    EXPECT_EQ(rgb(320, 570), "255,0,0");
    EXPECT_EQ(rgb(320, 590), "0,0,0");
    EXPECT_EQ(rgb(270, 480), "0,0,255");
}

TEST(UiOverWorld, TheUiDrawsAboveTheWorld) {
    engine::Runtime rt;
    engine::Renderer renderer({true, 540, 960});
    engine::Input input;
    engine::UISystem ui;
    input.SetPollSdl(false);
    rt.AddSystem(&input);
    rt.AddSystem(&ui);
    rt.AddSystem(&renderer);
    auto* camObj = rt.CreateObject("Main Camera");
    camObj->GetTransform().SetPosition({0, 0, -10});
    camObj->AddComponent<engine::Camera>()->backgroundColor = Color::FromBytes(0, 0, 80);
    auto* ballObj = rt.CreateObject("Ball");
    auto* ball = ballObj->AddComponent<engine::ShapeRenderer>();
    ball->size = {4, 4};
    ball->color = Color::FromBytes(255, 0, 0);
    ball->sortingOrder = 1000;  // however high the world's order, the UI is above it
    auto* canvas = rt.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* bar = rt.CreateObject("Bar");
    bar->GetTransform().SetParent(&canvas->GetTransform(), false);
    bar->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0},
                                                      {1080, 100});  // across the middle
    bar->AddComponent<Image>()->color = Color::FromBytes(0, 255, 0);
    rt.RunFrame(engine::Runtime::kFixedDelta);

    auto rgb = [&](int x, int y) {
        const Color c = renderer.ReadPixel(x, y);
        return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
               std::to_string(std::lround(c.b * 255));
    };
    EXPECT_EQ(rgb(270, 480), "0,255,0");  // the bar over the ball
    EXPECT_EQ(rgb(270, 400), "255,0,0");  // the ball above the bar
    EXPECT_EQ(rgb(10, 10), "0,0,80");     // the background
}

}  // namespace
