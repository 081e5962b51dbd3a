/*
 * Plays the part of a player in front of the sign-in dialog and the leaderboard screen: scene
 * objects are found by name, tapped at their centre, and checked together with what Social
 * answers. The fixture activates the platform on a reset singleton and fixes USER, so the
 * signed-in name is known. The leaderboard tests first sign in by tapping, then open the screen.
 * Frames have to run after a request or a tap before the scene objects and callbacks can be
 * checked.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "../ui/UiFixture.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {

class GameServicesOverlayViewTest : public uitest::UiFixture {
protected:
    GameServicesOverlayViewTest() {
        GameServicesPlatform::Instance().Reset();
        GameServicesPlatform::Activate();
        if (const char* old = std::getenv("USER")) oldUser_ = old;
        ::setenv("USER", "viewtester", 1);
    }
    ~GameServicesOverlayViewTest() override {
        Social::SetActivePlatform(nullptr);
        GameServicesPlatform::Instance().Reset();
        // An empty optional means USER was not set before the test, so it is removed again rather
        // than left as an empty string.
        if (oldUser_) {
            ::setenv("USER", oldUser_->c_str(), 1);
        } else {
            ::unsetenv("USER");
        }
    }
    // A missing object or one with no screen centre gives false, so the caller's expectation fails
    // instead of a null pointer being followed.
    bool TapOn(const std::string& name) {
        SceneObject* obj = rt.Find(name);
        Vec2 centre;
        if (!obj || !UISystem::ScreenCentreOf(*obj, &centre)) return false;
        Tap(centre);
        return true;
    }
    // Gives nullopt if the callback never came, which keeps "cancelled" (false) apart from "not
    // answered". The callback writes to a local by reference, so the answer has to arrive during
    // the frames run here.
    std::optional<bool> SignInByTapping(const std::string& button) {
        std::optional<bool> result;
        Social::LocalUser().Authenticate([&](bool ok) { result = ok; });
        Frames();
        EXPECT_TRUE(input.ModalActive());
        EXPECT_NE(rt.Find("SignInCancelButton"), nullptr);
        EXPECT_TRUE(TapOn(button));
        Frames();
        EXPECT_EQ(rt.Find("SignInDialog"), nullptr);
        EXPECT_FALSE(input.ModalActive());
        return result;
    }

    std::optional<std::string> oldUser_;
};

TEST_F(GameServicesOverlayViewTest, TheDialogsButtonsAnswerTheSignIn) {
    EXPECT_EQ(SignInByTapping("SignInCancelButton"), false);
    EXPECT_FALSE(Social::LocalUser().Authenticated());
    EXPECT_EQ(SignInByTapping("SignInButton"), true);
    EXPECT_EQ(Social::LocalUser().UserName(), "viewtester");
}

TEST_F(GameServicesOverlayViewTest, TheLeaderboardScreenListsRanksAndClosesWithItsButton) {
    ASSERT_EQ(SignInByTapping("SignInButton"), true);
    LocalLeaderboard& board = GameServicesPlatform::Instance().Leaderboard();
    board.Report("main", "rival", 900);
    board.Report("main", "viewtester", 40);
    Social::ReportScore(40, "main", nullptr);
    Frames();
    Social::ShowLeaderboardUI();
    Frames();
    ASSERT_NE(rt.Find("LeaderboardScreen"), nullptr);
    EXPECT_TRUE(input.ModalActive());
    // A missing object or Text reads as "<missing>", so a wrong name shows up as a readable
    // mismatch.
    auto label = [&](const std::string& name) {
        SceneObject* o = rt.Find(name);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->GetText() : std::string("<missing>");
    };
    // Object names carry the rank and the player: 900 beats 40, so rival is in row 1 and
    // viewtester in row 2.
    EXPECT_EQ(label("LeaderboardName1_rival"), "rival");
    EXPECT_EQ(label("LeaderboardScore1_rival"), "900");
    EXPECT_EQ(label("LeaderboardRank2_viewtester"), "2");
    EXPECT_NE(rt.Find("LeaderboardLocalRow"), nullptr);
    ASSERT_TRUE(TapOn("LeaderboardCloseButton"));
    // The screen's state closes within the tap itself; its scene objects are checked after the
    // next frames.
    EXPECT_FALSE(GameServicesPlatform::Instance().Screen().Showing());
    Frames();
    EXPECT_EQ(rt.Find("LeaderboardScreen"), nullptr);
    EXPECT_FALSE(input.ModalActive());
}

TEST_F(GameServicesOverlayViewTest, AnEmptyLeaderboardSaysSo) {
    ASSERT_EQ(SignInByTapping("SignInButton"), true);
    Social::ShowLeaderboardUI();
    Frames();
    SceneObject* empty = rt.Find("LeaderboardEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetComponent<Text>()->GetText(), "No scores yet");
}

}  // namespace
