// Every button a player can tap is at least 44 pixels each way and every label's type at least 12
// pixels high, on phone and laptop screens upright and sideways: the screen's pixels are CSS
// pixels here (a pixel ratio of 1), the unit phone guidelines give their 44-point targets in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../ui/PanelFixture.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/TouchTargets.hpp"

namespace {

constexpr float kMinTarget = 44.0f;  // pixels, each way
constexpr float kMinType = 12.0f;    // pixels

class TouchTargetsTest : public paneltest::PanelFixture {};

TEST_F(TouchTargetsTest, ButtonsAndTypeAreLargeEnoughOnEveryScreen) {
    struct Screen {
        int w, h;
    };
    struct Step {
        const char* what;
        const char* scene;
        const char* panel;                 // shown on top, or null
        std::vector<const char*> buttons;  // at least these are measured
    };
    const Step steps[] = {
        {"menu",
         "SceneMain",
         nullptr,
         {"StartButton", "LeaderboardButton", "SoundButton", "RecommendButton", "BallButton"}},
        {"play", "SceneStage", "Tutorial", {}},
        {"revive offer", "SceneStage", "ReviveCircle", {"ReviveCircleButton", "ReviveDeclineButton"}},
        {"revive", "SceneStage", "Revive", {"ReviveButton"}},
        {"result", "SceneStage", "Result", {"RestartButton", "BackButton"}},
    };
    for (const Screen& s : {Screen{360, 640}, Screen{390, 844}, Screen{412, 915}, Screen{768, 1024},
                            Screen{640, 360}, Screen{844, 390}, Screen{915, 412}, Screen{1366, 768}}) {
        engine::Screen::SetSize(s.w, s.h);
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " " << step.what);
            LoadScene(step.scene, [scene = std::string(step.scene)](engine::Transform& master) {
                if (scene == "SceneMain") {
                    content::panels::BuildMainMenuPanel(master);
                } else {
                    content::panels::BuildStagePanels(master);
                }
            });
            if (step.panel) ShowPanel(step.panel, "SceneStage");

            const std::vector<engine::TouchTargets::Target> buttons = engine::TouchTargets::Buttons();
            for (const char* name : step.buttons) {
                EXPECT_TRUE(
                    std::any_of(buttons.begin(), buttons.end(), [&](auto& b) { return b.name == name; }))
                    << name << " is not among the buttons shown";
            }
            for (const auto& b : buttons) {
                EXPECT_GE(std::min(b.rect.w, b.rect.h), kMinTarget)
                    << b.name << " is " << b.rect.w << "x" << b.rect.h;
                EXPECT_TRUE(b.rect.x >= -0.5f && b.rect.y >= -0.5f && b.rect.x + b.rect.w <= s.w + 0.5f &&
                            b.rect.y + b.rect.h <= s.h + 0.5f)
                    << b.name << " runs off the screen";
            }
            for (const auto& l : engine::TouchTargets::Labels())
                EXPECT_GE(l.fontPx, kMinType) << l.name << " \"" << l.text << "\"";
        }
    }
}

}  // namespace
