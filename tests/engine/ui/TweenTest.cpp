/*
 * Checks tweens that fade a text or move a slider as frames run: the value on the way, the exact
 * value at the end, and what happens when tweens on one target overlap, are killed or lose their
 * target. The fixture makes one label and one slider, and the tests step the runtime at 60 frames
 * to the second. Where fades overlap, the newest running one sets the value while the older ones
 * keep their own time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.hpp"
#include "engine/core/Task.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Tween.hpp"

namespace {

using engine::Tween;

class TweenTest : public uitest::UiFixture {
protected:
    TweenTest() {
        auto* canvas = MakeCanvas("Canvas");
        auto* o = rt.CreateObject("Score");
        o->GetTransform().SetParent(&canvas->GetTransform(), false);
        label = o->AddComponent<engine::Text>();
        auto* s = rt.CreateObject("Progress");
        s->GetTransform().SetParent(&canvas->GetTransform(), false);
        slider = s->AddComponent<engine::Slider>();
        Frames();
    }
    // Rounds to whole frames: 0.125 s is 7.5 frames and runs 8. The two halves of the 0.25 s fade
    // thus run 16 frames where 15 would do.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    engine::Text* label;
    engine::Slider* slider;
};

TEST_F(TweenTest, FadeReachesItsEndExactlyWhenTheDurationHasPassed) {
    struct Case {
        float from, to, duration;
    };
    for (const Case& c : {Case{1, 0, 3.5f}, Case{0, 1, 0.25f}, Case{0.3f, 0.8f, 1.0f}}) {
        SCOPED_TRACE(c.duration);
        label->SetOpacity(c.from);
        Tween::FadeText(*label, c.to, c.duration);
        Seconds(c.duration / 2);
        // The change made by one frame, used as the tolerance because the halfway point may fall
        // between frames; for 0.25 s it is 1/15.
        const float oneFrame = std::abs(c.to - c.from) / (60 * c.duration);
        EXPECT_NEAR(label->Opacity(), (c.from + c.to) / 2, oneFrame);  // linear by default
        Seconds(c.duration / 2);
        EXPECT_EQ(label->Opacity(), c.to);
        Seconds(1);
        EXPECT_EQ(label->Opacity(), c.to);
    }
}

TEST_F(TweenTest, ZeroDurationSetsAtOnce) {
    label->SetOpacity(0.2f);
    const auto id = Tween::FadeText(*label, 1.0f, 0.0f);
    EXPECT_EQ(label->Opacity(), 1.0f);
    EXPECT_FALSE(Tween::IsRunning(id));
}

TEST_F(TweenTest, SideBySideFadesFollowTheNewestPair) {
    // The score label's pair: opaque at once, then out over 3.5 s; a second pair a second later.
    Tween::FadeText(*label, 1.0f, 0.0f);
    const auto first = Tween::FadeText(*label, 0.0f, 3.5f);
    Seconds(1.0);
    EXPECT_NEAR(label->Opacity(), 1.0f - 1.0f / 3.5f, 0.01f);
    Tween::FadeText(*label, 1.0f, 0.0f);
    const auto second = Tween::FadeText(*label, 0.0f, 3.5f);
    EXPECT_EQ(label->Opacity(), 1.0f);
    Seconds(1.0);
    // Still running but without effect: its own curve would be at about 0.43 now, not 0.71.
    EXPECT_TRUE(Tween::IsRunning(first));
    EXPECT_NEAR(label->Opacity(), 1.0f - 1.0f / 3.5f, 0.01f);  // the newest pair's curve, restarted
    Seconds(1.5);                                              // the first pair ends
    // Its end value of 0 must not show, as the second fade is still at about 0.29.
    EXPECT_FALSE(Tween::IsRunning(first));
    EXPECT_NEAR(label->Opacity(), 1.0f - 2.5f / 3.5f, 0.01f);
    Seconds(1.0);
    EXPECT_EQ(label->Opacity(), 0.0f);
    EXPECT_FALSE(Tween::IsRunning(second));
}

TEST_F(TweenTest, AnOlderLongerTweenTakesOverWhenTheNewerEnds) {
    label->SetOpacity(1.0f);
    Tween::FadeText(*label, 0.0f, 4.0f);
    Seconds(1.0);
    Tween::FadeText(*label, 1.0f, 1.0f);
    Seconds(0.5);
    // The newer fade starts from 0.75, where the older one had got to, and is halfway to 1.
    EXPECT_GT(label->Opacity(), 0.75f);
    Seconds(1.0);
    // The older fade kept its own start and clock while covered: 2.5 of 4 s gives 0.375.
    EXPECT_NEAR(label->Opacity(), 1.0f - 2.5f / 4.0f, 0.01f);
}

TEST_F(TweenTest, SliderValueEasesAndEndsExactlyAtTheEnd) {
    float last = slider->Value();
    int changes = 0;
    slider->OnValueChanged().Subscribe([&](const float&) { ++changes; }).AddTo(slider);
    Tween::SliderValue(*slider, 1.0f, 1.0f);
    // Stops one frame short of the end, so that the 60th frame alone has to land on 1.
    for (int i = 0; i < 59; ++i) {
        Frames();
        EXPECT_GE(slider->Value(), last);
        EXPECT_LT(slider->Value(), 1.0f);
        last = slider->Value();
    }
    EXPECT_GT(slider->Value(), 0.99f);  // eased out: nearly there before the end
    Frames();
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(changes, 60);
}

// A loading screen's wait: the frame that first sees the bar at exactly 1 is one second on.
class ProgressWatcher : public engine::Component {
public:
    engine::Slider* bar = nullptr;
    // Times of -1 mean not reached yet.
    double started = -1, sawFull = -1;
    void Start() override { StartTask(Run()); }
    engine::Task Run() {
        started = engine::Time::Now();
        // The wait below compares with exactly 1, so a tween that ended just short would leave the
        // task waiting.
        Tween::SliderValue(*bar, 1.0f, 1.0f);
        while (bar->Value() != 1.0f) co_await engine::NextFrame();
        sawFull = engine::Time::Now();
    }
};

TEST_F(TweenTest, ATaskPollingTheSliderSeesExactlyOneAfterOneSecond) {
    auto* w = rt.CreateObject("Loader")->AddComponent<ProgressWatcher>();
    // Has to be set before the next frame, since the task uses it as soon as Start runs.
    w->bar = slider;
    Seconds(2);
    ASSERT_GE(w->sawFull, 0);
    // A frame is about 0.0167 s, so noticing the full bar one frame late would fail.
    EXPECT_NEAR(w->sawFull - w->started, 1.0, 1e-6);
}

TEST_F(TweenTest, KillStopsATweenAndADestroyedTargetEndsItsTweens) {
    label->SetOpacity(1.0f);
    const auto id = Tween::FadeText(*label, 0.0f, 1.0f);
    Seconds(0.5);
    EXPECT_TRUE(Tween::Kill(id));
    // Killing leaves the value where it was, without a jump to the end.
    const float held = label->Opacity();
    Seconds(1.0);
    EXPECT_EQ(label->Opacity(), held);
    EXPECT_FALSE(Tween::Kill(id));

    const auto other = Tween::SliderValue(*slider, 0.5f, 1.0f);
    rt.Destroy(&slider->Object());
    // Runs past the tween's one second with the slider gone; the slider pointer must not be used
    // again.
    Seconds(1.5);
    EXPECT_FALSE(Tween::IsRunning(other));
}

}  // namespace
