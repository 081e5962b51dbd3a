#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/render/Screen.hpp"

namespace {

using engine::RectTransform;
using engine::UiRect;
using engine::Vec2;

// The tolerance absorbs float rounding. A failure is reported at these lines, so callers that loop
// add a scoped trace naming the case.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

class LayoutTest : public uitest::UiFixture {};

TEST_F(LayoutTest, ScaleKeepsTheReferenceAreaOnScreen) {
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
    };
    const Case cases[] = {
        {540, 960, 0.5f, 1080, 1920},                               // same aspect, half size
        {1080, 1920, 1.0f, 1080, 1920},                             // the reference
        {1536, 2048, 2048.0f / 1920, 1536 * 1920.0f / 2048, 1920},  // wider: height decides
        {1080, 2400, 1.0f, 1080, 2400},                             // narrower: width decides
        // On its side the reference area turns: the shorter side is 1080 units.
        {1920, 1080, 1.0f, 1920, 1080},                          // landscape, the reference
        {844, 390, 390.0f / 1080, 844 * 1080.0f / 390, 1080},    // a phone sideways: height decides
        {1366, 768, 768.0f / 1080, 1366 * 1080.0f / 768, 1080},  // a laptop, a hair wider than 16:9
        {640, 640, 640.0f / 1920, 1920, 1920},                   // square: upright
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(engine::Canvas::ScaleFactor(), c.scale, 1e-4f);
        const Vec2 size = engine::Canvas::CanvasSize();
        EXPECT_NEAR(size.x, c.canvasW, 0.01f);
        EXPECT_NEAR(size.y, c.canvasH, 0.01f);
    }
}

TEST_F(LayoutTest, AnchorsPivotAndNestingGiveScreenPixels) {
    auto* canvas = MakeCanvas("Canvas");
    // A bottom bar stretched across, 200 high, inset 40 left and right.
    auto* bar = rt.CreateObject("Bar");
    bar->GetTransform().SetParent(&canvas->GetTransform(), false);
    auto* barRt = bar->AddComponent<RectTransform>();
    barRt->anchorMin = {0, 0};
    barRt->anchorMax = {1, 0};
    barRt->pivot = {0.5f, 0};
    // On a stretched axis sizeDelta is added to the anchor span: on a canvas 1080 wide the bar is
    // 1080 - 80 = 1000, and the centred pivot leaves 40 on each side.
    barRt->sizeDelta = {-80, 200};
    // A button centred in the bar's right half.
    auto* button = MakeBox("Button", bar, {0, 0}, {300, 100});
    auto* brt = button->GetComponent<RectTransform>();
    brt->anchorMin = brt->anchorMax = {0.75f, 0.5f};
    // A top-right badge with its pivot in its top-right corner.
    auto* badge = MakeBox("Badge", canvas, {-20, -30}, {100, 50});
    auto* drt = badge->GetComponent<RectTransform>();
    drt->anchorMin = drt->anchorMax = {1, 1};
    drt->pivot = {1, 1};

    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{540, 960}, Case{1080, 1920}, Case{1536, 2048}, Case{800, 1000}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // No frame runs between the resize and the reads, so the rectangles must follow the
        // current screen size on their own.
        engine::Screen::SetSize(c.w, c.h);
        const float k = engine::Canvas::ScaleFactor();
        const Vec2 cs = engine::Canvas::CanvasSize();
        ExpectRect(*barRt->CanvasRect(), 40, 0, cs.x - 80, 200);
        const float barW = cs.x - 80;
        // With a bar 1000 wide the button's left edge is 40 + 750 - 150 = 640, and its bottom is
        // half the bar's height less half its own, 100 - 50 = 50.
        ExpectRect(*brt->CanvasRect(), 40 + barW * 0.75f - 150, 50, 300, 100);
        // Screen pixels: top-left origin.
        ExpectRect(*brt->ScreenRect(), (40 + barW * 0.75f - 150) * k, c.h - 150 * k, 300 * k, 100 * k);
        ExpectRect(*drt->ScreenRect(), c.w - 120 * k, 30 * k, 100 * k, 50 * k);
    }
}

TEST_F(LayoutTest, ScaleAppliesAboutThePivotToTheSubtree) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeBox("Panel", canvas, {540, 960}, {400, 400});
    auto* child = MakeBox("Child", panel, {300, 300}, {100, 100});  // centre 100 right and up of the panel's
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel shrinks from 400 to 200 about its centre (540, 960), so its corner moves from
    // (340, 760) to (440, 860).
    ExpectRect(*panel->GetComponent<RectTransform>()->CanvasRect(), 440, 860, 200, 200);
    // The child's offset from the panel's pivot halves as well as its size: its centre goes from
    // (640, 1060) to (590, 1010), and 25 less on each axis gives the corner.
    ExpectRect(*child->GetComponent<RectTransform>()->CanvasRect(), 565, 985, 50, 50);
}

TEST_F(LayoutTest, ObjectsOutsideACanvasHaveNoRect) {
    auto* loose = rt.CreateObject("Loose");
    auto* lrt = loose->AddComponent<RectTransform>();
    // The rectangle is optional because it has no meaning without a canvas above; the other tests
    // dereference it directly since their objects have one.
    EXPECT_FALSE(lrt->CanvasRect().has_value());
    Vec2 p;
    EXPECT_FALSE(engine::UISystem::ScreenCentreOf(*loose, &p));
}

}  // namespace
