#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PanelFixture.hpp"
#include "engine/ui/PanelElement.hpp"
#include "ui/SceneStage/ReviveUI.hpp"

namespace {

class RevivePanelTest : public paneltest::PanelFixture {};

// The stage scene brings the ball back inside the IsRevive assignment; by then the panel must
// still be up, and the run must still count as having its revive until the hide is asked for.
TEST_F(RevivePanelTest, TheButtonRevivesThenHidesThenUsesUpTheRevive) {
    doc.IsTutorial = false;  // a tutorial up would hide at the tap as well
    LoadScene("SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); });
    doc._isActiveAlive = true;
    ShowPanel("Revive", "SceneStage");
    engine::PanelElement* element = engine::UIManager::GetPanels("Revive", "SceneStage").at(0);
    trace.Clear();

    std::vector<std::string> steps;
    auto revive = doc.IsRevive.SubscribeChanges([&](const bool& on) {
        steps.push_back(std::string("IsRevive=") + (on ? "true" : "false") +
                        (element->Visible() && !element->Hiding() ? " panel up" : " panel going") +
                        (doc._isActiveAlive ? " revive left" : " revive used"));
    });
    auto hide = element->OnBeforeHide().Subscribe([&](const engine::Unit&) {
        steps.push_back(std::string("hide ") + (doc.IsRevive.Value() ? "after IsRevive" : "before IsRevive") +
                        (doc._isActiveAlive ? " revive left" : " revive used"));
    });

    ASSERT_TRUE(TapOn("ReviveButton"));
    EXPECT_EQ(steps, (std::vector<std::string>{"IsRevive=true panel up revive left",
                                               "hide after IsRevive revive left"}));
    EXPECT_TRUE(doc.IsRevive.Value());
    EXPECT_FALSE(doc._isActiveAlive);
    EXPECT_EQ(PanelTrace(), (std::vector<std::string>{"panel_hide:Revive"}));
    RunFor(engine::PanelElement::kAnimationSeconds + 2 * engine::Runtime::kFixedDelta);
    EXPECT_FALSE(element->Visible());
    revive.Dispose();
    hide.Dispose();
}

}  // namespace
