#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../ui/PanelFixture.hpp"
#include "engine/ads/AdOverlayView.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "ui/UIBase.hpp"

namespace {

using engine::UiRect;

class PanelContentTest : public paneltest::PanelFixture {
protected:
    void LoadStage() {
        LoadScene("SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); });
    }
    void LoadMenu() {
        LoadScene("SceneMain",
                  [](engine::Transform& master) { content::panels::BuildMainMenuPanel(master); });
    }
    // The first object named `name` under `under` (anywhere when empty).
    engine::SceneObject* FindObject(const std::string& name, const std::string& under = "") {
        if (under.empty()) return rt.Find(name);
        engine::SceneObject* root = rt.Find(under);
        if (!root) return nullptr;
        for (auto* t : root->GetComponentsInChildren<engine::RectTransform>(true)) {
            if (t->Object().Name() == name) return &t->Object();
        }
        return nullptr;
    }
    UiRect RectOf(const std::string& name, const std::string& under = "") {
        engine::SceneObject* o = FindObject(name, under);
        EXPECT_NE(o, nullptr) << name;
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        auto r = rect ? rect->ScreenRect() : std::nullopt;
        EXPECT_TRUE(r.has_value()) << name;
        return r.value_or(UiRect{});
    }
    int CountBacks(const std::function<void()>& act) {
        int backs = 0;
        const int id = engine::UIManager::AddBackButtonHandler([&] { ++backs; });
        act();
        engine::UIManager::RemoveBackButtonHandler(id);
        return backs;
    }
};

// No panel of the play scene turns a tap into the back button: the back button quits, and a stray
// tap on the result must not end the game.
TEST_F(PanelContentTest, ThePlaySceneHoldsTheFourNamedPanelsWithOnlyTheTutorialUpAndNoBackOverlay) {
    LoadStage();
    for (const char* name : {"Tutorial", "ReviveCircle", "Revive", "Result"}) {
        SCOPED_TRACE(name);
        const auto panels = engine::UIManager::GetPanels(name, "SceneStage");
        ASSERT_EQ(panels.size(), 1u);
        // The scene-load hook shows the tutorial as the scene starts; the rest stay hidden.
        EXPECT_EQ(panels[0]->Visible(), std::string(name) == "Tutorial") << "when the scene starts";
        auto* ui = panels[0]->Object().GetComponent<Tarvel::UIBase>();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->Overlay(), nullptr);
        EXPECT_EQ(ui->UiElement(), panels[0]);
    }
    EXPECT_TRUE(engine::UIManager::IsVisible("StageScore", "SceneStage"));
}

// A tutorial that caught the first touch would turn it into the back button, which quits.
TEST_F(PanelContentTest, NothingOnTheTutorialOrTheScoreTakesTheFinger) {
    LoadStage();
    ShowPanel("Tutorial", "SceneStage");
    for (float y : {200.0f, 700.0f, 960.0f, 1200.0f, 1500.0f, 1800.0f}) {
        const engine::Vec2 p{540, y};
        EXPECT_EQ(ui.Raycast(p), nullptr) << y;
        EXPECT_EQ(CountBacks([&] { Tap(p); }), 0) << y;
    }
}

TEST_F(PanelContentTest, TapsAroundTheResultCardOnItAndOnTheBannerStripDoNothing) {
    LoadStage();
    ShowPanel("Result", "SceneStage");
    const UiRect card = RectOf("Card", "Result");
    const engine::Vec2 taps[] = {
        {540, 60},                   // the dimmed area above the card
        {20, 960},                   // beside it
        {540, 1900},                 // the banner strip at the bottom
        {card.x + 40, card.y + 40},  // the card itself
    };
    for (const engine::Vec2 p : taps) {
        EXPECT_EQ(CountBacks([&] { Tap(p); }), 0) << p.x << ", " << p.y;
        EXPECT_TRUE(engine::UIManager::IsVisible("Result", "SceneStage"));
    }
}

// Every button a script or a player uses sits fully on screen, clear of the others and of the
// banner strip, on small and large phone screens, upright and sideways.
TEST_F(PanelContentTest, ButtonsFitOnScreenWithoutOverlapping) {
    struct Screen {
        int w, h;
    };
    struct Scene {
        const char* name;
        std::vector<const char*> buttons;
        std::vector<const char*> panels;  // shown first
    };
    const Scene scenes[] = {
        {"SceneMain",
         {"StartButton", "LeaderboardButton", "SoundButton", "RecommendButton", "BallButton"},
         {}},
        {"SceneStage", {"ReviveCircleButton", "ReviveDeclineButton"}, {"ReviveCircle"}},
        {"SceneStage", {"ReviveButton"}, {"Revive"}},
        {"SceneStage", {"RestartButton", "BackButton"}, {"Result"}},
    };
    for (const Screen& s :
         {Screen{360, 640}, Screen{540, 960}, Screen{1080, 1920}, Screen{844, 390}, Screen{1366, 768}}) {
        engine::Screen::SetSize(s.w, s.h);
        const float banner = engine::AdOverlayView::kBannerHeight * engine::Canvas::ScaleFactor();
        for (const Scene& scene : scenes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " " << scene.buttons[0]);
            if (std::string(scene.name) == "SceneMain") {
                LoadMenu();
            } else {
                LoadStage();
            }
            for (const char* panel : scene.panels) ShowPanel(panel, "SceneStage");
            std::vector<UiRect> rects;
            for (const char* name : scene.buttons) {
                const UiRect r = RectOf(name);
                EXPECT_GE(r.x, 0.0f) << name;
                EXPECT_GE(r.y, 0.0f) << name;
                EXPECT_LE(r.x + r.w, static_cast<float>(s.w)) << name;
                EXPECT_LE(r.y + r.h, static_cast<float>(s.h) - banner) << name << " under the banner";
                EXPECT_GE(r.h, 0.05f * static_cast<float>(s.h)) << name << " is big enough for a thumb";
                for (const UiRect& o : rects) {
                    const bool apart =
                        r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
                    EXPECT_TRUE(apart) << name << " overlaps another button";
                }
                rects.push_back(r);
                // The button itself answers a tap on its centre.
                engine::Vec2 centre;
                ASSERT_TRUE(engine::UISystem::ScreenCentreOf(*rt.Find(name), &centre));
                engine::SceneObject* hit = ui.Raycast(centre);
                ASSERT_NE(hit, nullptr) << name;
                EXPECT_NE(hit->GetComponent<engine::Button>(), nullptr)
                    << name << " is covered by " << hit->Name();
            }
        }
    }
}

// Every label's text fits the box it is laid out in (a caption running past its button's edge),
// in every panel of both scenes, on phone screens upright and sideways.
TEST_F(PanelContentTest, EveryLabelFitsItsBox) {
    std::string error;
    if (!engine::Fonts::Init(&error)) GTEST_SKIP() << error;
    user.score = 123456;  // the longest best-score text a player is likely to see
    doc.StageCount = 9999;
    struct Screen {
        int w, h;
    };
    for (const Screen& s : {Screen{540, 960}, Screen{1080, 1920}, Screen{844, 390}, Screen{1366, 768}}) {
        engine::Screen::SetSize(s.w, s.h);
        for (const char* scene : {"SceneMain", "SceneStage"}) {
            if (std::string(scene) == "SceneMain") {
                LoadMenu();
            } else {
                LoadStage();
            }
            for (engine::Text* label : rt.Find("MasterCanvas")->GetComponentsInChildren<engine::Text>(true)) {
                if (label->GetText().empty()) continue;
                SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " " << label->Object().Name() << " \""
                                                << label->GetText() << "\"");
                auto* rect = label->Object().GetComponent<engine::RectTransform>();
                ASSERT_NE(rect, nullptr);
                const auto box = rect->ScreenRect();
                ASSERT_TRUE(box.has_value());
                const engine::Vec2 size = label->MeasurePixels();
                EXPECT_LE(size.x, box->w + 1.0f);
                EXPECT_LE(size.y, box->h + 1.0f);
            }
        }
    }
    engine::Fonts::Shutdown();
}

}  // namespace
