#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../PanelFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Text.hpp"
#include "ui/Stage/MainUI.hpp"

namespace {

using Tarvel::UI::Stage::MainUI;

// Tolerance for a fade sample: the reading may sit one frame off the ideal line.
constexpr float kFrameFade = engine::Runtime::kFixedDelta / MainUI::kFadeSeconds;  // opacity per frame

class StageScoreTest : public paneltest::PanelFixture {
protected:
    engine::RichText* LoadStage() {
        LoadScene("SceneStage", [](engine::Transform& master) { content::panels::BuildStagePanels(master); });
        label = PanelOf<engine::RichText>("ScoreLabel");
        EXPECT_NE(label, nullptr);
        return label;
    }
    // Minus one is outside the opacity range, so a missing label can't pass for a transparent one.
    float Opacity() const { return label ? label->Opacity() : -1.0f; }

    engine::RichText* label = nullptr;
};

TEST(StageScoreText, TheCountInItsShortestGeneralForm) {
    struct Case {
        long long count;
        const char* text;
    };
    // Plain digits end at 9999999; ten million already takes an exponent. Negative counts are
    // clamped to zero, LLONG_MIN included.
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {12, "12"},
        {100000, "100000"},
        {9999999, "9999999"},
        {10000000, "1e+07"},
        {16777217, "1.6777216e+07"},  // a 32-bit float holds 16777216
        {-4, "0"},
        {LLONG_MIN, "0"},
        {LLONG_MAX, "9.223372e+18"},
    };
    for (const Case& c : cases) EXPECT_EQ(MainUI::CountText(c.count), c.text) << c.count;
}

// The count held as the scene loads is the last run's, and the run resets it to 0: neither shows
// (no "0" before the first count). Every count of the run then shows fully opaque and settles to
// its resting opacity over 3.5 seconds.
TEST_F(StageScoreTest, OnlyTheRunsOwnCountsShowEachOpaqueThenSettling) {
    doc.StageCount = 7;  // left over from the last run when the scene loads
    LoadStage();
    EXPECT_EQ(label->GetText(), "") << "the last run's count is not this one's";
    RunFor(0.2);
    doc.StageCount = 0;  // the run starts
    EXPECT_EQ(label->GetText(), "");
    for (long long count : {1LL, 2LL}) {
        SCOPED_TRACE(count);
        RunFor(1.0);
        doc.StageCount = count;
        EXPECT_EQ(label->GetText(), std::to_string(count));
        EXPECT_FLOAT_EQ(Opacity(), 1.0f) << "opaque inside the change";
    }
    const float rest = MainUI::kRestOpacity;
    RunFor(MainUI::kFadeSeconds / 2);
    EXPECT_NEAR(Opacity(), 1.0f - (1.0f - rest) / 2, kFrameFade);
    RunFor(MainUI::kFadeSeconds / 2 + engine::Runtime::kFixedDelta);
    EXPECT_EQ(Opacity(), rest) << "exactly at rest once the fade is over, and still readable";
    EXPECT_EQ(TextsOf("ScoreLabel"), (std::vector<std::string>{"1", "2"}))
        << "nothing before the first count";
}

TEST_F(StageScoreTest, ACatchDuringAFadeStartsTheFullFadeAgain) {
    LoadStage();
    doc.StageCount = 1;
    RunFor(2.0);
    doc.StageCount = 2;
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    RunFor(1.6);
    EXPECT_NEAR(Opacity(), 1.0f - (1.0f - MainUI::kRestOpacity) * 1.6f / MainUI::kFadeSeconds, kFrameFade);
    RunFor(MainUI::kFadeSeconds - 1.6 + engine::Runtime::kFixedDelta);
    EXPECT_EQ(Opacity(), MainUI::kRestOpacity);
}

TEST_F(StageScoreTest, TheBestShowsBelowAndPassingItIsAMomentOfItsOwn) {
    user.score = 3;
    LoadStage();
    auto* best = PanelOf<engine::Text>("BestLabel");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetText(), "BEST 3") << "from the first frame of the run";
    doc.StageCount = 0;
    for (long long n = 1; n <= 3; ++n) doc.StageCount = n;
    EXPECT_EQ(best->GetText(), "BEST 3");
    doc.StageCount = 4;
    EXPECT_EQ(best->GetText(), "NEW BEST!");
    doc.StageCount = 5;
    EXPECT_EQ(best->GetText(), "NEW BEST!") << "the moment lasts";
    // What follows the word is laid out at the catch, not in the frame of flight the word ends in.
    EXPECT_EQ(best->Prepared(), "BEST 5");
    RunFor(MainUI::kNewBestSeconds + engine::Runtime::kFixedDelta);
    EXPECT_EQ(best->GetText(), "BEST 5") << "then the best follows the count";
    EXPECT_EQ(best->Prepared(), "") << "the prepared text was the one shown";
    doc.StageCount = 6;
    EXPECT_EQ(best->GetText(), "BEST 6") << "once a run";

    // A first run has no best to show or pass.
    user.score = 0;
    LoadStage();
    best = PanelOf<engine::Text>("BestLabel");
    doc.StageCount = 0;
    doc.StageCount = 1;
    doc.StageCount = 2;
    EXPECT_EQ(best->GetText(), "");
}

TEST(StageScoreMoments, MilestonesAndStings) {
    for (long long n : {10, 25, 50, 100, 200, 1000}) EXPECT_TRUE(MainUI::IsMilestone(n)) << n;
    for (long long n : {0, 1, 9, 11, 20, 30, 75, 150, -10}) EXPECT_FALSE(MainUI::IsMilestone(n)) << n;
    for (long long n : {10, 20, 25, 30, 50, 90, 100, 110}) EXPECT_TRUE(MainUI::HasSting(n)) << n;
    for (long long n : {0, 1, 9, 11, 24, 26, 99, -10}) EXPECT_FALSE(MainUI::HasSting(n)) << n;
}

// A milestone shows its own moment (and the sting sounds) when the count climbs onto it, and the
// moment goes by itself; a count that only passes through a milestone's value on the way down does not.
TEST_F(StageScoreTest, AMilestoneIsShownBrieflyWithItsSting) {
    LoadStage();
    auto* moment = PanelOf<engine::Canvas>("Milestone");
    auto* words = PanelOf<engine::Text>("MilestoneLabel");
    ASSERT_NE(moment, nullptr);
    ASSERT_NE(words, nullptr);
    doc.StageCount = 0;
    for (long long n = 1; n <= 9; ++n) doc.StageCount = n;
    trace.Clear();
    doc.StageCount = 10;
    Frames();
    EXPECT_TRUE(moment->Enabled());
    EXPECT_EQ(words->GetText(), "10 STAGES!");
    EXPECT_EQ(trace.Count("sound"), 1);
    EXPECT_EQ(trace.Events("sound")[0]["name"], "Sting");
    RunFor(MainUI::kMilestoneSeconds + 2 * engine::Runtime::kFixedDelta);
    EXPECT_FALSE(moment->Enabled()) << "gone by itself";
    trace.Clear();
    for (long long n = 11; n <= 20; ++n) doc.StageCount = n;
    Frames();
    EXPECT_FALSE(moment->Enabled()) << "20 is no milestone";
    EXPECT_EQ(trace.Count("sound"), 1) << "but a tenth stage has its sting";
}

TEST_F(StageScoreTest, TheLabelStopsListeningWithItsScene) {
    LoadStage();
    // Compared as a difference, since the count may have other observers besides the label.
    const int listening = doc.StageCount.ObserverCount();
    LoadScene("SceneMain", [](engine::Transform&) {});
    EXPECT_EQ(doc.StageCount.ObserverCount(), listening - 1);
    // Earlier writes are dropped so that a late one would stand out.
    trace.Clear();
    doc.StageCount = 9;  // nothing left to write to
    EXPECT_TRUE(TextsOf("ScoreLabel").empty());
}

}  // namespace
