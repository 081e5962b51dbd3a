/*
 * Checks that a layout component moves, scales and resizes its registered rects when the screen
 * turns between upright and sideways. Each turn sets a screen size, runs a frame and then compares
 * the rect with the placement for that orientation, so the frame has to come after the size
 * change.
 */
#include "UiFixture.hpp"
#include "engine/ui/OrientationLayout.hpp"

namespace {

using engine::OrientationLayout;

class OrientationLayoutTest : public uitest::UiFixture {};

// An entry takes its upright or its sideways placement at once, and follows every turn of the
// screen from the next frame on; a rect destroyed meanwhile is skipped.
TEST_F(OrientationLayoutTest, EntriesFollowTheScreensOrientation) {
    engine::SceneObject* canvas = MakeCanvas("C");
    auto* layout = canvas->AddComponent<OrientationLayout>();
    engine::SceneObject* box = MakeBox("Box", canvas, {0, 0}, {100, 50});
    engine::SceneObject* gone = MakeBox("Gone", canvas, {0, 0}, {100, 50});
    auto* rect = box->GetComponent<engine::RectTransform>();
    // The upright placement gives a position only, so turning back must also restore scale 1 and
    // the 100x50 the box was built with.
    layout->Add(*rect, {{10, 20}}, {{300, -40}, 0.5f, {400, 30}});
    layout->Add(*gone->GetComponent<engine::RectTransform>(), {{1, 1}}, {{2, 2}});
    EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{10, 20})) << "placed before any frame";
    EXPECT_EQ(box->GetTransform().LocalScale().x, 1.0f);

    struct Turn {
        int w, h;
        engine::Vec2 at;
        float scale;
        engine::Vec2 size;
    };
    rt.Destroy(gone);
    // The 500x500 turn is the edge case: width must exceed height to count as sideways, so a
    // square is upright.
    for (const Turn& t :
         {Turn{844, 390, {300, -40}, 0.5f, {400, 30}}, Turn{390, 844, {10, 20}, 1.0f, {100, 50}},
          Turn{1366, 768, {300, -40}, 0.5f, {400, 30}}, Turn{500, 500, {10, 20}, 1.0f, {100, 50}}}) {
        SCOPED_TRACE(std::to_string(t.w) + "x" + std::to_string(t.h));
        engine::Screen::SetSize(t.w, t.h);
        Frames();
        EXPECT_EQ(OrientationLayout::Landscape(), t.w > t.h);
        EXPECT_EQ(rect->anchoredPosition, t.at);
        EXPECT_EQ(box->GetTransform().LocalScale().x, t.scale);
        EXPECT_EQ(rect->sizeDelta, t.size) << "upright, the size it was built with";
    }
}

}  // namespace
