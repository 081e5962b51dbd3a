/*
 * Checks how a stage score count becomes text and how the score label shows and fades it. The text
 * cases call MainUI::CountText directly; the others load the stage scene through the fixture,
 * write doc.StageCount and read back the label's text and opacity. Time moves through RunFor, so a
 * change is checked before a frame passes and the fade after a known stretch.
 */
#include "ui/Stage/MainUI.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../PanelFixture.hpp"
#include "engine/ui/RichText.hpp"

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

TEST_F(StageScoreTest, EveryCountShowsFullyOpaqueThenFadesOutOverThreeAndAHalfSeconds) {
    doc.StageCount = 7;  // left over from the last run when the scene loads
    LoadStage();
    EXPECT_EQ(label->GetText(), "7") << "the value held at Init shows at once";

    // The run starts: reset, then the opening stretch, then a catch.
    for (long long count : {0LL, 1LL, 2LL}) {
        SCOPED_TRACE(count);
        RunFor(1.0);
        doc.StageCount = count;
        EXPECT_EQ(label->GetText(), std::to_string(count));
        EXPECT_FLOAT_EQ(Opacity(), 1.0f) << "opaque inside the change";
    }
    RunFor(MainUI::kFadeSeconds / 2);
    EXPECT_NEAR(Opacity(), 0.5f, kFrameFade);
    // Stops two frames short of the end, then three more frames land one past it, so frame
    // rounding cannot decide either check.
    RunFor(MainUI::kFadeSeconds / 2 - 2 * engine::Runtime::kFixedDelta);
    EXPECT_GT(Opacity(), 0.0f) << "still fading just before the end";
    RunFor(3 * engine::Runtime::kFixedDelta);
    EXPECT_EQ(Opacity(), 0.0f) << "exactly transparent once the fade is over";
    EXPECT_EQ(TextsOf("ScoreLabel"), (std::vector<std::string>{"7", "0", "1", "2"}));
}

TEST_F(StageScoreTest, ACatchDuringAFadeStartsTheFullFadeAgain) {
    LoadStage();
    doc.StageCount = 1;
    RunFor(2.0);
    EXPECT_NEAR(Opacity(), 1.0f - 2.0f / MainUI::kFadeSeconds, kFrameFade);
    doc.StageCount = 2;
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    // The first fade ends now, beside the newer one: the newer one decides what shows.
    RunFor(1.6);
    EXPECT_NEAR(Opacity(), 1.0f - 1.6f / MainUI::kFadeSeconds, kFrameFade);
    RunFor(MainUI::kFadeSeconds - 1.6 + engine::Runtime::kFixedDelta);
    EXPECT_EQ(Opacity(), 0.0f);
}

TEST_F(StageScoreTest, ANegativeCountShowsZero) {
    LoadStage();
    doc.StageCount = 3;
    RunFor(4.0);
    doc.StageCount = -4;
    EXPECT_EQ(label->GetText(), "0");
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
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
