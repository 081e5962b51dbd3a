/*
 * Drives the main menu through taps on its named buttons and checks what each tap leaves behind:
 * label text, stored settings, the mute, scene names, and the social and ad events in the trace.
 * Every test loads the menu through LoadMenu, which also renews the menu pointer that the helpers
 * read. Starting values such as the score are set before that load, or changed after it to see
 * whether the open menu follows. The table-driven tests load again for each case, so state held
 * outside the scene has to be reset by hand between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../PanelFixture.hpp"
#include "core/BallColours.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Text.hpp"
#include "ui/SceneMain/MainUI.hpp"

namespace {

using Tarvel::UI::SceneMain::MainUI;

class MainMenuTest : public paneltest::PanelFixture {
protected:
    // With USER fixed, the tests see the same name whichever account runs them. The old value is
    // copied into a string first, since the pointer from getenv may no longer be valid after
    // setenv.
    MainMenuTest() {
        if (const char* old = std::getenv("USER")) oldUser_ = old;
        ::setenv("USER", "menutester", 1);
    }
    // An unset USER is told apart from an empty one: no value in oldUser_ means that the variable
    // did not exist, so it is removed again and not left empty.
    ~MainMenuTest() override {
        if (oldUser_) {
            ::setenv("USER", oldUser_->c_str(), 1);
        } else {
            ::unsetenv("USER");
        }
    }

    // Loads the scene anew and then looks the panel up again, so a pointer kept from an earlier
    // load must not be used. A missing panel is recorded as a failure but does not stop the test,
    // and the null is returned.
    MainUI* LoadMenu(bool withAds = false) {
        LoadScene(
            "SceneMain", [](engine::Transform& master) { content::panels::BuildMainMenuPanel(master); },
            [withAds] {
                if (withAds) Tarvel::RewardAds::CreateObject();
            });
        menu = PanelOf<MainUI>("MainMenu");
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    std::string BestScore() {
        auto* label = PanelOf<engine::RichText>("BestScore");
        return label ? label->GetText() : "<no label>";
    }
    std::string SoundCaption() {
        engine::Text* label = menu ? menu->SoundButtonText() : nullptr;
        return label ? label->GetText() : "<no label>";
    }
    // The pairs stay in trace order, so comparing them with an expected list checks the sequence
    // and number of the events as well as their results.
    std::vector<std::pair<std::string, bool>> Social() const {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& e : trace.Events("social")) out.emplace_back(e["what"], e["ok"]);
        return out;
    }
    engine::GameServicesPlatform& Platform() { return engine::GameServicesPlatform::Instance(); }

    MainUI* menu = nullptr;
    std::optional<std::string> oldUser_;
};

using SocialLines = std::vector<std::pair<std::string, bool>>;

TEST_F(MainMenuTest, BestScoreShowsTheRecordedScoreAndFollowsIt) {
    struct Case {
        long long recorded;
        std::string shown;
    };
    const std::string none = MainUI::kNoScoreCaption;
    for (const Case& c : {Case{0, none}, Case{12, "Best score\n12"}, Case{1000000, "Best score\n1000000"}}) {
        SCOPED_TRACE(c.recorded);
        user.score = c.recorded;
        LoadMenu();
        EXPECT_EQ(BestScore(), c.shown) << "the value held at Init shows at once";
        if (c.recorded == 0) {
            EXPECT_EQ(BestScore().find("Best score"), std::string::npos);
        }
    }

    // A later change of the recorded score reaches the label, down to 0 again.
    user.score = 5;
    EXPECT_EQ(BestScore(), "Best score\n5");
    user.score = 0;
    EXPECT_EQ(BestScore(), none);
    auto* label = PanelOf<engine::RichText>("BestScore");
    ASSERT_NE(label, nullptr);
    user.score = 12;
    // The line break in "Best score\n12" has to give two laid-out lines, one for the words and one
    // for the number.
    ASSERT_EQ(label->Lines().size(), 2u) << "the words above the number";
}

TEST_F(MainMenuTest, TheSoundButtonFlipsTheStoredSettingTheMuteAndItsCaption) {
    struct Press {
        int written;
        bool muted;
        const char* caption;
    };
    // The stored value works as a mute flag: 0 plays sound and 1 mutes. An empty stored means that
    // the key is absent. The presses are made one after another on the same menu, so each starts
    // from what the one before wrote.
    struct Case {
        const char* what;
        std::optional<int> stored;
        const char* initial;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, "SOUND ON", {{1, true, "SOUND OFF"}, {0, false, "SOUND ON"}}},
        {"stored on", 0, "SOUND ON", {{1, true, "SOUND OFF"}}},
        {"stored off", 1, "SOUND OFF", {{0, false, "SOUND ON"}, {1, true, "SOUND OFF"}}},
        // Any other value mutes at every scene start, so it reads as off too.
        {"stored 5", 5, "SOUND OFF", {{0, false, "SOUND ON"}, {1, true, "SOUND OFF"}}},
        {"stored -1", -1, "SOUND OFF", {{0, false, "SOUND ON"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::OpenInMemory();
        if (c.stored) engine::Settings::Current().SetInt("soundplay", *c.stored);
        LoadMenu();
        ASSERT_NE(menu->SoundButtonText(), nullptr);
        EXPECT_EQ(menu->SoundButtonText()->Object().GetTransform().Parent(),
                  &rt.Find("SoundButton")->GetTransform())
            << "the caption is the sound button's own label";
        EXPECT_EQ(SoundCaption(), c.initial);
        for (const Press& p : c.presses) {
            // Cleared before each press, so the single write counted below must come from this
            // tap.
            trace.Clear();
            ASSERT_TRUE(TapOn("SoundButton"));
            EXPECT_EQ(engine::Settings::Current().GetInt("soundplay", -1), p.written);
            ASSERT_EQ(trace.Count("settings_write"), 1);
            EXPECT_EQ(trace.Events("settings_write")[0]["key"], "soundplay");
            EXPECT_EQ(engine::AudioManager::Instance()->IsMuted(), p.muted);
            EXPECT_EQ(SoundCaption(), p.caption);
        }
    }
}

// The colour button steps through the colours the best score has unlocked, stores the pick, and
// its swatch and note follow; with a single colour a tap writes nothing.
TEST_F(MainMenuTest, TheBallButtonPicksAmongTheUnlockedColours) {
    const auto colours = Tarvel::BallColours::All();
    auto swatch = [&] { return menu->_ballSwatch->color; };
    auto note = [&] { return menu->_ballNote->GetText(); };

    engine::Settings::OpenInMemory();
    // With 3 recorded only the first colour is unlocked, so the tap has no other colour to move
    // to.
    user.score = 3;
    LoadMenu();
    EXPECT_EQ(note(), "next at 10");
    trace.Clear();
    ASSERT_TRUE(TapOn("BallButton"));
    EXPECT_EQ(trace.Count("settings_write"), 0);
    EXPECT_EQ(swatch(), colours[0].color);

    user.score = 30;
    LoadMenu();
    EXPECT_EQ(note(), "next at 50");
    // At 30 three colours are open: the picks run 1, 2 and then wrap round to 0.
    const int expected[] = {1, 2, 0};
    for (int want : expected) {
        ASSERT_TRUE(TapOn("BallButton"));
        EXPECT_EQ(engine::Settings::Current().GetInt(Tarvel::BallColours::kKey, -1), want);
        EXPECT_EQ(swatch(), colours[want].color);
    }
    // A fourth tap moves the pick from 0 to 1 before the reload. Index 0 would prove nothing
    // there, as the menu shows that colour with no stored pick too.
    ASSERT_TRUE(TapOn("BallButton"));
    // Kept over a visit of another scene; the play scene's ball takes it.
    LoadMenu();
    EXPECT_EQ(swatch(), colours[1].color);
    user.score = 150;
    // There is no reload after the score change, so the note has to follow the score on the open
    // menu.
    EXPECT_EQ(note(), "all yours");
}

TEST_F(MainMenuTest, StartAsksTheLoaderForTheStageFromTheActiveScene) {
    LoadMenu();
    // Blanked so that the names found after the tap must have been written by it.
    doc._currentSceneName = doc._previousSceneName = "";
    ASSERT_TRUE(TapOn("StartButton"));
    EXPECT_EQ(doc._previousSceneName, "SceneMain");
    EXPECT_EQ(doc._currentSceneName, "SceneStage");
    RunFor(0.2);
    EXPECT_GE(TimeOf("scene_loaded", "scene", "SceneLoading"), 0.0)
        << "the switch goes through the loading scene";
}

// Walks the leaderboard button through its outcomes. A failed report has two results, depending on
// the path: a player who was signed in beforehand still gets the screen, while one who signs in
// from this tap does not. A change to one path must leave the other as it is.
TEST_F(MainMenuTest, LeaderboardFlow) {
    struct Case {
        const char* what;
        bool signedInBefore;
        bool network;
        const char* answer;        // the dialog button pressed, or "" when no dialog may come up
        bool networkLostAtReport;  // the connection drops between sign-in and report
        SocialLines expected;
        bool screen;
    };
    const Case cases[] = {
        {"already signed in: the recorded score is reported, then the screen",
         true,
         true,
         "",
         false,
         {{"report", true}, {"leaderboard", true}},
         true},
        {"already signed in, offline: the report fails, the board shows as it stood",
         true,
         false,
         "",
         false,
         {{"report", false}, {"leaderboard", true}},
         true},
        {"signs in here: report first, then the screen",
         false,
         true,
         "SignInButton",
         false,
         {{"authenticate", true}, {"report", true}, {"leaderboard", true}},
         true},
        {"sign-in refused", false, true, "SignInCancelButton", false, {{"authenticate", false}}, false},
        {"network off: no dialog, nothing else", false, false, "", false, {{"authenticate", false}}, false},
        {"report fails: no screen",
         false,
         true,
         "SignInButton",
         true,
         {{"authenticate", true}, {"report", false}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Platform().Reset();
        engine::GameServicesPlatform::Activate();
        rt.SetNetworkReachable(true);
        // The menu loads with 0 recorded and the score becomes 12 only afterwards, so a value
        // copied at load would show up as 0 in the reported row.
        user.score = 0;
        LoadMenu();
        if (c.signedInBefore) {
            // This sign-in happens with the network up and before the trace is cleared, so its
            // authenticate event is not part of the expected list.
            engine::Social::LocalUser().Authenticate([](bool) {});
            Platform().Dialog().SignIn();
            Frames();
            ASSERT_TRUE(engine::Social::LocalUser().Authenticated());
        }
        user.score = 12;
        rt.SetNetworkReachable(c.network);
        trace.Clear();

        ASSERT_TRUE(TapOn("LeaderboardButton"));
        Frames();
        EXPECT_EQ(Platform().Dialog().Showing(), std::string(c.answer) != "");
        if (std::string(c.answer) != "") {
            ASSERT_TRUE(TapOn(c.answer));
            if (c.networkLostAtReport) rt.SetNetworkReachable(false);
        }
        Frames(3);
        EXPECT_EQ(Social(), c.expected);
        EXPECT_EQ(Platform().Screen().Showing(), c.screen);
        // When offline the board still shows, but the report has failed, so the rows are left
        // unchecked.
        if (c.screen && c.network) {
            // The score reported is the recorded one, and the screen lists it for the player.
            ASSERT_FALSE(Platform().Screen().Rows().empty());
            EXPECT_EQ(Platform().Screen().BoardId(), Tarvel::GameDocument::LeaderBoardID());
            EXPECT_EQ(Platform().Screen().Rows()[0].score, 12);
            EXPECT_TRUE(Platform().Screen().Rows()[0].local);
        }
        if (Platform().Screen().Showing()) {
            ASSERT_TRUE(TapOn("LeaderboardCloseButton"));
        }
        Frames();
    }
}

// A sign-in dialog or a leaderboard opened from the menu goes with the menu's scene, and an answer
// that arrives after it opens nothing over the next scene.
TEST_F(MainMenuTest, WhatTheMenuOpenedGoesWithIt) {
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "leaderboard screen" : "sign-in dialog");
        Platform().Reset();
        engine::GameServicesPlatform::Activate();
        rt.SetNetworkReachable(true);
        LoadMenu();
        // The signed-in round gets the leaderboard from the tap; the other gets the sign-in dialog
        // and leaves it unanswered.
        if (signedIn) {
            engine::Social::LocalUser().Authenticate([](bool) {});
            Platform().Dialog().SignIn();
            Frames();
        }
        ASSERT_TRUE(TapOn("LeaderboardButton"));
        Frames(3);
        // Without this the checks at the end would pass even if the tap had opened nothing.
        ASSERT_TRUE(signedIn ? Platform().Screen().Showing() : Platform().Dialog().Showing());
        LoadScene("SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); });
        Frames(3);
        EXPECT_FALSE(Platform().Dialog().Showing());
        EXPECT_FALSE(Platform().Screen().Showing());
    }
}

TEST_F(MainMenuTest, RecommendShowsAnInterstitialOnlyWhenOneIsLoaded) {
    struct Case {
        const char* what;
        // Seconds run between the menu load and the tap: 0 taps before the ad has loaded,
        // kFillSeconds + 0.1 just after.
        double waitBeforeTap;
        bool shows;
    };
    for (const Case& c :
         {Case{"not loaded yet", 0.0, false}, Case{"loaded", engine::AdNetwork::kFillSeconds + 0.1, true}}) {
        SCOPED_TRACE(c.what);
        engine::AdNetwork::Reset();
        LoadMenu(true);
        RunFor(c.waitBeforeTap);
        // Events from the load and the wait are dropped, so only a show caused by the tap is
        // counted.
        trace.Clear();
        ASSERT_TRUE(TapOn("RecommendButton"));
        Frames();
        const auto ads = AdTrace("interstitial");
        EXPECT_EQ(std::count(ads.begin(), ads.end(), "show"), c.shows ? 1 : 0);
        if (c.shows) {
            ASSERT_TRUE(TapOn("AdCloseButton"));
        }
        Frames(2);
        // The ads controller survives scene loads and LoadMenu(true) asks for one in each case, so
        // the old one is removed before the next case begins.
        if (Tarvel::RewardAds* ads = Tarvel::RewardAds::Find()) rt.Destroy(&ads->Object());
        Frames();
    }
}

}  // namespace
