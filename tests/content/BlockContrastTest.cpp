// Blocks stand out from every background a catch can give (each channel 80 to 150 of 255) and
// from the play scene's opening colour: the better of the two tones on a block's edge keeps a
// contrast ratio of at least 3:1 (the usual floor for shapes a player must see), measured as the
// ratio of relative luminances the way screen guidelines define it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Contrast.hpp"
#include "content/SceneArt.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace {

using contrast::Ratio;

TEST(BlockContrast, TheBlockEdgeStandsOutFromEveryBackgroundInTheRange) {
    engine::Runtime rt;
    rt.Scenes().Register("S", [](engine::Scene&) {});
    rt.Scenes().LoadScene("S");
    engine::SceneObject* block =
        rt.Instantiate(content::templates::Block(), {0, 0, 0}, engine::Quat::Identity());
    ASSERT_NE(block, nullptr);
    // The edge: the outermost shape and the one just inside it.
    std::vector<engine::ShapeRenderer*> shapes = block->GetComponentsInChildren<engine::ShapeRenderer>();
    ASSERT_GE(shapes.size(), 2u);
    std::sort(shapes.begin(), shapes.end(),
              [](auto* a, auto* b) { return a->size.x * a->size.y > b->size.x * b->size.y; });
    const engine::Color outer = shapes[0]->color, inner = shapes[1]->color;

    const std::vector<engine::Color> backgrounds = contrast::Backgrounds();
    double worst = 1e9;
    engine::Color worstAt{};
    for (const engine::Color& bg : backgrounds) {
        const double c = std::max(Ratio(outer, bg), Ratio(inner, bg));
        if (c < worst) worst = c, worstAt = bg;
    }
    std::printf("lowest edge contrast %.2f:1, on (%.0f, %.0f, %.0f)\n", worst, worstAt.r * 255,
                worstAt.g * 255, worstAt.b * 255);
    EXPECT_GE(worst, 3.0);
}

}  // namespace
