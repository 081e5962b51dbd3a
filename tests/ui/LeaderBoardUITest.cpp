/*
 * Checks when the leaderboard's list is emptied: on each show and each toggle change, but not
 * while the panel is being initialised. The tests fill the list with placeholder integers, act
 * through the UI, then look at both the stored items and the rows on view, so data and display
 * must agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PanelFixture.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "engine/ui/Toggle.hpp"
#include "ui/LeaderBoardUI.hpp"
#include "ui/ScrollView/InfiniteScrollView.hpp"

namespace {

using Tarvel::UI::ScrollView::InfiniteScrollView;

class LeaderBoardTest : public paneltest::PanelFixture {
protected:
    // The menu's leaderboard panel, with `preloaded` items in its list before the panels are initialised.
    void Load(int preloaded) {
        LoadScene("SceneMain", [preloaded](engine::Transform& master) {
            content::panels::BuildLeaderBoardPanel(master);
            auto* list = master.Object().GetComponentInChildren<InfiniteScrollView>(true);
            // Added while the scene is still being built, so the items are already there when the
            // load handler initialises the panels.
            for (int i = 0; i < preloaded; ++i) list->AddItemData(std::make_shared<int>(i));
        });
        list = PanelOf<InfiniteScrollView>("RankList");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->ListView(), nullptr);
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) list->AddItemData(std::make_shared<int>(i));
    }
    size_t Rows() const { return list->ListView()->ShownRows().size(); }

    InfiniteScrollView* list = nullptr;
};

TEST_F(LeaderBoardTest, TheTogglesValuesAtInitAreNotChanges) {
    Load(3);
    // If setting up the toggles ran their change handler, the three preloaded items would be gone
    // by now.
    EXPECT_EQ(list->ItemData().size(), 3u) << "subscribing to the toggles cleared the list";
    EXPECT_EQ(Rows(), 3u);
}

TEST_F(LeaderBoardTest, EveryShowAndEveryToggleChangeEmptiesTheList) {
    Load(0);
    AddRows(4);
    ShowPanel("LeaderBoard", "SceneMain");
    EXPECT_TRUE(list->ItemData().empty());
    EXPECT_EQ(Rows(), 0u);

    for (const char* tab : {"AllTimeTab", "TodayTab", "AllTimeTab"}) {
        SCOPED_TRACE(tab);
        // Refilled each round, so an empty list afterwards can only come from this tap.
        AddRows(4);
        ASSERT_EQ(Rows(), 4u);
        const bool before = PanelOf<engine::Toggle>(tab)->IsOn();
        ASSERT_TRUE(TapOn(tab));
        // A tap that left the toggle as it was would prove nothing about changes.
        ASSERT_NE(PanelOf<engine::Toggle>(tab)->IsOn(), before);
        EXPECT_TRUE(list->ItemData().empty());
        EXPECT_EQ(Rows(), 0u);
    }

    engine::UIManager::Hide("LeaderBoard", "SceneMain", false, false);
    RunFor(0.5);
    // Filled while hidden, so the second show has two rows to clear.
    AddRows(2);
    ShowPanel("LeaderBoard", "SceneMain");
    EXPECT_EQ(Rows(), 0u) << "shown again, emptied again";
}

}  // namespace
