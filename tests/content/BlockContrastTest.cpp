// Blocks stand out from every background a catch can give (each channel 80 to 150 of 255) and
// from the play scene's opening colour: the better of the two tones on a block's edge keeps a
// contrast ratio of at least 3:1 (the usual floor for shapes a player must see), measured as the
// ratio of relative luminances the way screen guidelines define it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/SceneArt.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace {

double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(engine::Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

    std::vector<engine::Color> backgrounds{content::art::kDusk};
    for (int r = 80; r <= 150; r += 5)
        for (int g = 80; g <= 150; g += 5)
            for (int b = 80; b <= 150; b += 5)
                backgrounds.push_back(engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f));
    double worst = 1e9;
    engine::Color worstAt{};
    for (const engine::Color& bg : backgrounds) {
        const double c = std::max(Contrast(outer, bg), Contrast(inner, bg));
        if (c < worst) worst = c, worstAt = bg;
    }
    std::printf("lowest edge contrast %.2f:1, on (%.0f, %.0f, %.0f)\n", worst, worstAt.r * 255,
                worstAt.g * 255, worstAt.b * 255);
    EXPECT_GE(worst, 3.0);
}

}  // namespace
