/*
 * Checks how UIManager shows, hides, lists and steps back through panels, which it finds by name
 * and category together. Show and Hide either animate over several frames or, with their last
 * argument true, finish inside the call; the argument before it asks for a history entry. Tests
 * create panels, make requests, run frames and then read the canvas state, the callback counts and
 * the trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/ui/PanelElement.hpp"

namespace {

using engine::PanelElement;
using engine::UIManager;

class PanelManagerTest : public uitest::UiFixture {
protected:
    // The object is named with Panel appended, but requests use the component's own name and
    // category. The canvas's enabled state sets whether the panel starts out visible.
    PanelElement* MakePanel(const std::string& name, const std::string& category, bool visible) {
        auto* o = MakeCanvas(name + "Panel");
        auto* p = o->AddComponent<PanelElement>();
        p->name = name;
        p->category = category;
        o->GetComponent<engine::Canvas>()->SetEnabled(visible);
        return p;
    }
    // Collects the trace lines whose event begins with panel_, so completions such as panel_shown
    // appear among the requests, in order.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const auto& l : trace.Lines()) {
            const std::string ev = l["event"];
            if (ev.rfind("panel_", 0) == 0) out.push_back(ev + " " + l["name"].get<std::string>());
        }
        return out;
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so that a product
    // just under a whole number, as 0.3 * 60 may be, doesn't lose one.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(PanelManagerTest, ShowAnimatesThenReportsShownAndRunsAfterShowOnce) {
    PanelElement* p = MakePanel("Result", "SceneStage", false);
    int before = 0, after = 0;
    p->OnBeforeShow().Subscribe([&](const engine::Unit&) { ++before; }).AddTo(p);
    p->OnAfterShow().Subscribe([&](const engine::Unit&) { ++after; }).AddTo(p);
    Frames();
    auto* canvas = p->TargetCanvas();

    UIManager::Show("Result", "SceneStage");
    EXPECT_TRUE(p->Visible());  // visible from the request on: its canvas is enabled
    // The before-show event fires inside the call, while the after-show event waits for the
    // animation to end.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    // Five frames land in the middle of the animation, where alpha is partly up and the scale has
    // not yet reached 1.
    Frames(5);
    EXPECT_GT(canvas->Alpha(), 0.0f);
    EXPECT_LT(canvas->Alpha(), 1.0f);
    EXPECT_LT(p->Object().GetTransform().LocalScale().x, 1.0f);
    // A second request while showing merges into the running show.
    UIManager::Show("Result", "SceneStage");
    Seconds(0.3);
    EXPECT_EQ(after, 1);
    EXPECT_FLOAT_EQ(canvas->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(p->Object().GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(trace.Count("panel_shown"), 1);
    // Showing a panel that is already shown does nothing more.
    UIManager::Show("Result", "SceneStage");
    Seconds(0.5);
    EXPECT_EQ(after, 1);
    // Each request is traced even when it changes nothing, so three show lines stand beside a
    // single panel_shown.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"panel_show Result", "panel_show Result",
                                                    "panel_shown Result", "panel_show Result"}));
}

TEST_F(PanelManagerTest, EveryCompletedShowRunsAfterShowOnceAndAnInterruptedOneNever) {
    PanelElement* p = MakePanel("ReviveCircle", "SceneStage", false);
    int after = 0;
    p->OnAfterShow().Subscribe([&](const engine::Unit&) { ++after; }).AddTo(p);
    Frames();
    // Hiding between rounds makes each show a full one, so the count must rise by exactly one each
    // time.
    for (int round = 1; round <= 3; ++round) {
        UIManager::Show("ReviveCircle", "SceneStage");
        Seconds(0.5);
        EXPECT_EQ(after, round);
        UIManager::Hide("ReviveCircle", "SceneStage");
        Seconds(0.5);
        EXPECT_FALSE(p->Visible());
    }
    UIManager::Show("ReviveCircle", "SceneStage");
    // Three frames are a twentieth of a second, too short for the show to finish.
    Frames(3);
    UIManager::Hide("ReviveCircle", "SceneStage");  // before the show finished
    Seconds(0.5);
    EXPECT_EQ(after, 3);
    EXPECT_FALSE(p->Visible());
    UIManager::Show("ReviveCircle", "SceneStage", false, true);  // instant
    // Checked with no frame in between: an instant show runs the after-show event before it
    // returns.
    EXPECT_EQ(after, 4);
    EXPECT_TRUE(p->Visible());
}

TEST_F(PanelManagerTest, HideFadesOutThenDisablesTheCanvasAndStopsTakingClicks) {
    PanelElement* p = MakePanel("Revive", "SceneStage", true);
    auto* box = MakeBox("ReviveButton", &p->Object(), {540, 960}, {300, 300});
    Frames();
    // The centre is taken once, while the panel is fully shown, and the same point is used for the
    // clicks tried later.
    engine::Vec2 c;
    ASSERT_TRUE(engine::UISystem::ScreenCentreOf(*box, &c));
    UIManager::Hide("Revive", "SceneStage");
    Frames(3);
    // The canvas stays enabled until the fade ends, so visibility alone doesn't tell whether the
    // panel takes clicks.
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(ui.Raycast(c), nullptr);  // fading out: not clickable
    Seconds(0.3);
    EXPECT_FALSE(p->Visible());
    UIManager::Hide("Revive", "SceneStage", false, true);  // already hidden: nothing to do
    EXPECT_FALSE(p->Visible());
    UIManager::Show("Revive", "SceneStage", false, true);
    // Showing it again must undo the click block left by the fade, and do so without waiting for a
    // frame.
    EXPECT_EQ(ui.Raycast(c), box);
}

TEST_F(PanelManagerTest, UnregisteredPanelsAreTracedAndOtherwiseIgnored) {
    MakePanel("Result", "SceneStage", false);
    // Asks for a history entry, so the zero count below shows that a request for an unknown panel
    // records none.
    UIManager::Show("Nope", "SceneStage", true, false);
    // Result exists, but under another category: both parts of the key must match.
    UIManager::Hide("Result", "OtherCategory", true, true);
    Seconds(0.5);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"panel_show Nope", "panel_hide Result"}));
    EXPECT_EQ(trace.Events("panel_hide")[0]["category"], "OtherCategory");
    EXPECT_EQ(UIManager::HistoryCount(), 0);
    EXPECT_FALSE(UIManager::IsVisible("Result", "SceneStage"));
}

TEST_F(PanelManagerTest, GetPanelsListsMatchesInRegistrationOrder) {
    PanelElement* a = MakePanel("Tutorial", "SceneStage", true);
    PanelElement* other = MakePanel("Tutorial", "SceneMain", true);
    // Deactivated after it woke: it stays listed.
    auto* sleeping = MakePanel("Tutorial", "SceneStage", false);
    sleeping->Object().SetActive(false);
    PanelElement* c = MakePanel("Tutorial", "SceneStage", false);
    (void)other;
    EXPECT_EQ(UIManager::GetPanels("Tutorial", "SceneStage"), (std::vector<PanelElement*>{a, sleeping, c}));

    // A panel whose object never woke is listed once initialised.
    UIManager::Reset();
    auto* late = rt.CreateObject("Late");
    // Made inactive before its components are added, which keeps the panel from waking and
    // registering itself.
    late->SetActive(false);
    late->AddComponent<engine::Canvas>()->SetEnabled(false);
    auto* lp = late->AddComponent<PanelElement>();
    lp->name = "Result";
    lp->category = "SceneStage";
    EXPECT_TRUE(UIManager::GetPanels("Result", "SceneStage").empty());
    UIManager::InitElement(*lp);
    // Initialising twice must not list the panel twice.
    UIManager::InitElement(*lp);
    EXPECT_EQ(UIManager::GetPanels("Result", "SceneStage"), (std::vector<PanelElement*>{lp}));
    // Showing an inactive panel wakes its object.
    UIManager::Show("Result", "SceneStage", false, true);
    EXPECT_TRUE(late->ActiveSelf());
    EXPECT_TRUE(lp->Visible());

    // Destroying the object takes the panel out of the registry, which is checked after a frame
    // has run; lp must not be used from here on.
    rt.Destroy(late);
    Frames();
    EXPECT_TRUE(UIManager::GetPanels("Result", "SceneStage").empty());
}

// Each recorded request stores its opposite: showing Options leaves an entry that hides it, and
// hiding Menu one that shows it. Entries come back newest first, so Menu's is taken before
// Options'.
TEST_F(PanelManagerTest, HistoryRecordsTheWayBack) {
    MakePanel("Menu", "Main", true);
    MakePanel("Options", "Main", false);
    UIManager::Show("Options", "Main", true, true);
    UIManager::Hide("Menu", "Main", true, true);
    EXPECT_EQ(UIManager::HistoryCount(), 2);

    auto last = UIManager::TakeLastWithRemoval();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->show, (std::vector<engine::PanelId>{{"Menu", "Main"}}));
    EXPECT_TRUE(last->hide.empty());
    auto first = UIManager::TakeLastWithRemoval();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->show.empty());
    EXPECT_EQ(first->hide, (std::vector<engine::PanelId>{{"Options", "Main"}}));

    // An empty history gives an entry that shows nothing.
    auto none = UIManager::TakeLastWithRemoval();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->show.empty());
    EXPECT_TRUE(none->hide.empty());

    UIManager::AddToHistory({{{"A", "B"}}, {}});
    UIManager::ClearHistory();
    EXPECT_EQ(UIManager::HistoryCount(), 0);
}

TEST_F(PanelManagerTest, BackButtonCallsHandlersInOrderThenStepsBack) {
    PanelElement* menu = MakePanel("Menu", "Main", false);
    std::vector<std::string> calls;
    const int first = UIManager::AddBackButtonHandler([&] { calls.push_back("first"); });
    // Declared ahead of the handler, which captures it by reference and so reads the id that is
    // assigned only after the lambda has been made.
    int second = 0;
    second = UIManager::AddBackButtonHandler([&] {
        calls.push_back("second:" + std::to_string(UIManager::HistoryCount()));
        UIManager::RemoveBackButtonHandler(second);  // removing itself mid-event is fine
    });
    UIManager::AddBackButtonHandler([&] { calls.push_back("third"); });
    // Two entries, one for each of the two back events raised below.
    UIManager::AddToHistory({{{"Menu", "Main"}}, {}});
    UIManager::AddToHistory({{{"Menu", "Main"}}, {}});

    UIManager::RaiseBackButton();
    // The second handler still counts two entries, so handlers run before the manager takes its
    // step. Its removal during the event doesn't make the third one miss its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second:2", "third"}));
    EXPECT_EQ(UIManager::HistoryCount(), 1);  // the manager took its step
    EXPECT_TRUE(menu->Visible());
    EXPECT_EQ(trace.Count("panel_show"), 1);

    calls.clear();
    UIManager::RemoveBackButtonHandler(first);
    input.InjectBack();  // the back key raises the same event
    Frames();
    // First was removed by its id and second removed itself during the earlier event, so one
    // handler is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
    EXPECT_EQ(UIManager::HistoryCount(), 0);
}

TEST_F(PanelManagerTest, NavigationOffGivesNoEntryAndRecordsNothing) {
    MakePanel("Menu", "Main", false);
    UIManager::AddToHistory({{{"Menu", "Main"}}, {}});
    UIManager::SetNavigationEnabled(false);
    // With navigation off there is no entry at all, unlike an empty history with navigation on,
    // which yields an entry with empty lists.
    EXPECT_FALSE(UIManager::TakeLastWithRemoval().has_value());
    // Asks for a history entry, which must be ignored while navigation is off.
    UIManager::Show("Menu", "Main", true, true);
    int handled = 0;
    UIManager::AddBackButtonHandler([&] {
        ++handled;
        EXPECT_FALSE(UIManager::TakeLastWithRemoval().has_value());
    });
    // Handlers are still called with navigation off; what stops is the manager's own step back.
    UIManager::RaiseBackButton();
    EXPECT_EQ(handled, 1);
    UIManager::SetNavigationEnabled(true);
    EXPECT_EQ(UIManager::HistoryCount(), 1);  // untouched while off
}

}  // namespace
