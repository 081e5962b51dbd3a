#include <gtest/gtest.h>

#include "PanelFixture.hpp"
#include "engine/ui/Image.hpp"
#include "ui/CountdownRing.hpp"
#include "ui/ReviveCircleUI.hpp"

namespace {

// Six seconds of countdown empty the ring; a few frames of slack per reading.
constexpr float kSlack = 3 * engine::Runtime::kFixedDelta / 6.0f;

class CountdownRingTest : public paneltest::PanelFixture {};

TEST_F(CountdownRingTest, TheRingEmptiesWithTheCountAndStopsWithIt) {
    LoadScene("SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); });
    auto* ring = PanelOf<engine::Image>("Ring");
    ASSERT_NE(ring, nullptr);
    // The panel waits hidden for a while before the run ends.
    RunFor(3.0);
    EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);

    ShowPanel("ReviveCircle", "SceneStage");
    EXPECT_NEAR(ring->fillAmount, 1.0f, kSlack) << "full when the count starts";
    RunFor(0.5);
    EXPECT_NEAR(ring->fillAmount, 5.5f / 6.0f, kSlack) << "half a second into the first of six";
    RunFor(2.0);
    EXPECT_NEAR(ring->fillAmount, 3.5f / 6.0f, kSlack);

    ASSERT_TRUE(TapOn("ReviveCircleButton"));
    const float stopped = ring->fillAmount;
    RunFor(2.0);
    EXPECT_FLOAT_EQ(ring->fillAmount, stopped) << "the ring stands still once the count is stopped";
}

}  // namespace
