// What a player must see in play stands out from every background a catch can give (each channel
// 80 to 150 of 255) and from the opening colour, by at least 3:1: the rings, the ball in each of
// its colours, the first half of the drag preview's dots (each with its own alpha), and the
// score card's count and best.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../ui/PanelFixture.hpp"
#include "Contrast.hpp"
#include "content/templates/StageTemplates.hpp"
#include "core/BallColours.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "gameplay/FlightPreview.hpp"
#include "ui/Stage/MainUI.hpp"

namespace {

using contrast::WorstEdge;
using Kind = engine::ShapeRenderer::Kind;

void Report(const char* what, const contrast::Worst& w) {
    std::printf("%-28s lowest %.2f:1, on (%.0f, %.0f, %.0f)\n", what, w.ratio, w.at.r * 255, w.at.g * 255,
                w.at.b * 255);
}

class PlayContrast : public ::testing::Test {
protected:
    PlayContrast() {
        rt.AddSystem(&physics);
        rt.Scenes().Register("S", [](engine::Scene&) {});
        rt.Scenes().LoadScene("S");
    }
    // The shapes of one kind on a template's object, largest first.
    std::vector<engine::ShapeRenderer*> Shapes(const engine::Template& t, Kind kind) {
        engine::SceneObject* o = rt.Instantiate(t, {0, 0, 0}, engine::Quat::Identity());
        EXPECT_NE(o, nullptr);
        std::vector<engine::ShapeRenderer*> out;
        if (!o) return out;
        for (auto* s : o->GetComponentsInChildren<engine::ShapeRenderer>())
            if (s->kind == kind && s->Enabled()) out.push_back(s);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->size.x > b->size.x; });
        return out;
    }
    engine::Runtime rt;
    engine::PhysicsWorld physics;
};

TEST_F(PlayContrast, TheRingsEdgesStandOut) {
    const auto rings = Shapes(content::templates::AnchorPoint(), Kind::Ring);
    ASSERT_GE(rings.size(), 2u) << "a ring and its rim";
    const auto w = WorstEdge(rings[1]->color, rings[0]->color);
    Report("ring", w);
    EXPECT_GE(w.ratio, 3.0);
    EXPECT_GT(rings[0]->thickness, rings[1]->thickness) << "the rim shows on both sides of the ring";
}

TEST_F(PlayContrast, TheBallStandsOutInEveryColour) {
    for (size_t i = 0; i < Tarvel::BallColours::All().size(); ++i) {
        const auto& c = Tarvel::BallColours::All()[i];
        SCOPED_TRACE(c.name);
        engine::Settings::OpenInMemory();
        Tarvel::BallColours::Store(static_cast<int>(i));
        Tarvel::DataManager::Instance().USER->score = c.unlockAt;
        const auto circles = Shapes(content::templates::Ball(), Kind::Circle);
        ASSERT_GE(circles.size(), 2u) << "a fill and its rim";
        EXPECT_EQ(circles[1]->color, c.color) << "the ball wears the colour picked";
        const auto w = WorstEdge(circles[1]->color, circles[0]->color);
        Report((std::string("ball, ") + c.name).c_str(), w);
        EXPECT_GE(w.ratio, 3.0);
    }
}

TEST_F(PlayContrast, TheFirstHalfOfThePreviewStandsOut) {
    engine::SceneObject* ball =
        rt.Instantiate(content::templates::Ball(), {0, 0, 0}, engine::Quat::Identity());
    const auto* preview = ball->GetComponent<Tarvel::FlightPreview>();
    ASSERT_NE(preview, nullptr);
    // However many dots a preview has (it shows a fixed time of flight, so about this many).
    for (size_t n : {5u, 8u, 9u, 12u}) {
        for (size_t i = 0; i < (n + 1) / 2; ++i) {
            SCOPED_TRACE(testing::Message() << "dot " << i << " of " << n);
            const auto w = WorstEdge(Tarvel::FlightPreview::DotColour(preview->color, i, n),
                                     Tarvel::FlightPreview::DotColour(preview->rimColor, i, n));
            if (i == 0 && n == 8) Report("preview dot", w);
            EXPECT_GE(w.ratio, 3.0);
        }
    }
}

class ScoreContrast : public paneltest::PanelFixture {};

// The card is drawn over the play field; the count (down to its resting opacity) and the best over
// the card.
TEST_F(ScoreContrast, TheCountAndTheBestStandOutFromTheCardOnEveryBackground) {
    LoadScene("SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); });
    auto* card = PanelOf<engine::Image>("ScoreCard");
    auto* count = PanelOf<engine::Text>("ScoreLabel");
    auto* best = PanelOf<engine::Text>("BestLabel");
    ASSERT_TRUE(card && count && best);
    for (const auto& [what, text] :
         {std::pair{"count", count->color.WithAlpha(Tarvel::UI::Stage::MainUI::kRestOpacity)},
          std::pair{"best", best->color}}) {
        contrast::Worst w;
        for (const engine::Color& bg : contrast::Backgrounds()) {
            const engine::Color face = contrast::Over(card->color, bg);
            const double r = contrast::Ratio(contrast::Over(text, face), face);
            if (r < w.ratio) w = {r, bg};
        }
        Report(what, w);
        EXPECT_GE(w.ratio, 3.0) << what;
    }
}

}  // namespace
