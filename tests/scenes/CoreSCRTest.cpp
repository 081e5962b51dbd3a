/*
 * Checks when a back-button press makes the runtime ask to quit. Game builds a runtime on scene
 * "A", adds the component and runs one frame so that it listens. The tests then set up history or
 * change scenes, press through the static UIManager and read the runtime's quit flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/ui/UIManager.hpp"
#include "scenes/CoreSCR.hpp"

namespace {

using engine::NavigationEntry;
using engine::PanelId;
using engine::Runtime;
using engine::UIManager;

// A runtime on scene "A" with a started back-button handler.
struct Game {
    Game() {
        rt.Scenes().Register("A", [](engine::Scene&) {});
        rt.Scenes().Register("B", [](engine::Scene&) {});
        rt.Scenes().LoadScene("A");
        rt.CreateObject("CoreSCR")->AddComponent<Tarvel::CoreSCR>();
        // The component starts listening in this frame; the tests count one handler right after
        // construction.
        rt.RunFrame(Runtime::kFixedDelta);
    }
    Runtime rt;
};

TEST(CoreSCRTest, BackQuitsUnlessTheLastEntryShowsAPanel) {
    const PanelId result{"Result", "SceneStage"};
    struct Case {
        const char* what;
        std::vector<NavigationEntry> history;
        bool navigation;
        bool quits;
        int historyLeft;  // this handler takes one entry, the manager's own step back another
    };
    // An entry lists shown panels first and hidden ones second. The two three-entry cases differ
    // only in their last entry, so that entry alone decides whether the press quits; both go from
    // 3 entries to 1.
    const std::vector<Case> cases = {
        {"empty history", {}, true, true, 0},
        {"last entry shows a panel", {{{}, {result}}, {{}, {result}}, {{result}, {}}}, true, false, 1},
        {"last entry only hides", {{{}, {result}}, {{}, {result}}, {{}, {result}}}, true, true, 1},
        {"navigation off", {}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        for (const auto& e : c.history) UIManager::AddToHistory(e);
        UIManager::SetNavigationEnabled(c.navigation);
        UIManager::RaiseBackButton();
        EXPECT_EQ(game.rt.QuitRequested(), c.quits);
        EXPECT_EQ(UIManager::HistoryCount(), c.historyLeft);
    }
}

TEST(CoreSCRTest, StaysAcrossSceneLoadsAndStillQuitsThere) {
    Game game;
    game.rt.Scenes().LoadScene("B");
    game.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_NE(game.rt.Find("CoreSCR"), nullptr);
    EXPECT_EQ(UIManager::BackButtonHandlerCount(), 1);
    UIManager::RaiseBackButton();
    EXPECT_TRUE(game.rt.QuitRequested());
}

TEST(CoreSCRTest, DestroyedHandlerNoLongerListens) {
    Game game;
    ASSERT_EQ(UIManager::BackButtonHandlerCount(), 1);
    game.rt.Destroy(game.rt.Find("CoreSCR"));
    // The handler count is read only after a full frame has followed the Destroy call.
    game.rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(UIManager::BackButtonHandlerCount(), 0);
    UIManager::RaiseBackButton();
    EXPECT_FALSE(game.rt.QuitRequested());
}

}  // namespace
