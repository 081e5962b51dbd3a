// The score label draws over the play scene's blocks: a block right under the freshly shown count
// is hidden behind the digits, not the other way round.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../../gameplay/StageFixture.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/UISystem.hpp"

namespace {

class ScoreOverBlocks : public stagetest::StageFixture {
protected:
    // The fonts are the fixture's runtime's, and go with it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine::Fonts::Init(&error)) << error;
    }
    // The labels give their textures back to the renderer as the scene goes, so it goes first.
    ~ScoreOverBlocks() override { rt.Scenes().UnloadAll(); }

    engine::Renderer renderer{{true, 1080, 1920}};
};

TEST_F(ScoreOverBlocks, TheCountIsDrawnAboveABlockUnderIt) {
    ASSERT_TRUE(renderer.Ok());
    LoadStage();
    engine::SceneObject* label = rt.Find("ScoreLabel");
    ASSERT_NE(label, nullptr);
    engine::Vec2 centre;
    ASSERT_TRUE(engine::UISystem::ScreenCentreOf(*label, &centre));
    // A block grown to cover the whole label, under its centre.
    Tarvel::BlockController* block = Tarvel::ObjectPoolManager::Instance()._blockPool->Rent();
    const engine::Vec3 under =
        engine::Camera::Main()->ScreenToWorldPoint({centre.x, static_cast<float>(1920) - centre.y, 10.0f});
    block->GetTransform().SetPosition({under.x, under.y, 0});
    block->GetTransform().SetLocalScale({6, 6, 1});
    doc.StageCount = 7;  // shows the count at full opacity
    Frames();

    const std::string path =
        (std::filesystem::temp_directory_path() / ("upswing-score-" + std::to_string(::getpid()) + ".png"))
            .string();
    renderer.RenderScene(0.0f);
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    const std::optional<engine::PngImage> shot = engine::PngImage::Load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(shot.has_value());
    // The label is snow white (blue 252); nothing on a block is that blue.
    int digits = 0, crate = 0;
    for (int y = static_cast<int>(centre.y) - 100; y < static_cast<int>(centre.y) + 100; ++y) {
        for (int x = static_cast<int>(centre.x) - 150; x < static_cast<int>(centre.x) + 150; ++x) {
            if (!shot->Contains(x, y)) continue;  // the label sits in a corner: part of the box is off screen
            const engine::PngImage::Pixel p = shot->At(x, y);
            digits += p.b > 240 && p.r > 230 ? 1 : 0;
            crate += p.r > 240 && p.g < 130 && p.b < 110 ? 1 : 0;  // the coral tiles
        }
    }
    std::printf("digit pixels %d, crate pixels %d\n", digits, crate);
    EXPECT_GT(crate, 1000) << "the block should be there, around the digit";
    EXPECT_GT(digits, 1000) << "the digit should show on top of it";
}

}  // namespace
