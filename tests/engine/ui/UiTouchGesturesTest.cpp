/*
 * Checks how a single touch is shared between UI buttons and the gesture layer. The fixture
 * subscribes to the gesture start and up streams and to each button's clicks, and every handler
 * appends to one log. Comparing the whole log therefore checks both which side heard the touch and
 * in what order. One test taps with gesture delivery on and then off, the other puts a modal
 * canvas over the menu and then disables it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Button.hpp"

namespace {

using engine::TouchGestures;
using engine::TouchInfo;
using engine::Vec2;

// The UI and the touch-gesture layer side by side, in the app's order: input, UI, gestures.
class UiTouchGesturesTest : public uitest::UiFixture {
protected:
    UiTouchGesturesTest() {
        engine::Screen::SetSize(1080, 1920);  // the gestures' screen, as the renderer would give it
        rt.AddSystem(&gestures);
        gestures.SetPicker([](Vec2) { return nullptr; });
        s1 = gestures.OnTouchStart().Subscribe(
            [this](const TouchInfo& t) { log.push_back(Where("start", t)); });
        s2 = gestures.OnTouchUp().Subscribe([this](const TouchInfo& t) { log.push_back(Where("up", t)); });
    }
    // The screen size is set through a static call and outlives the fixture, so it is put back for
    // whatever runs next.
    ~UiTouchGesturesTest() override { engine::Screen::SetSize(540, 960); }
    engine::Button* MakeButton(const std::string& name, engine::SceneObject* canvas) {
        auto* b = MakeBox(name, canvas, {540, 960}, {400, 200})->AddComponent<engine::Button>();
        // The name is captured by value because the handler runs long after this function has
        // returned.
        b->OnClick()
            .Subscribe([this, name](const engine::Unit&) { log.push_back(name + ":click"); })
            .AddTo(b);
        return b;
    }
    static std::string Where(const char* what, const TouchInfo& t) {
        return std::string(what) + "@" + std::to_string(int(t.screenPx.x)) + "," +
               std::to_string(int(t.screenPx.y));
    }

    TouchGestures gestures;
    engine::Disposable s1, s2;
    std::vector<std::string> log;
};

TEST_F(UiTouchGesturesTest, ATapOnAButtonClicksItAndStillReachesTheGestures) {
    MakeButton("StartButton", MakeCanvas("Menu"));
    Frames();
    Tap({540, 900});  // bottom-left y = 1920 - 900
    // In each frame the UI hears the event first, then the gestures.
    EXPECT_EQ(log, (std::vector<std::string>{"start@540,1020", "StartButton:click", "up@540,1020"}));

    // Switching gesture delivery off leaves the UI as it was.
    log.clear();
    gestures.SetEnabled(false);
    Tap({540, 900});
    EXPECT_EQ(log, std::vector<std::string>{"StartButton:click"});
}

TEST_F(UiTouchGesturesTest, AModalCanvasKeepsTouchesFromTheGesturesWhileItShows) {
    MakeButton("StartButton", MakeCanvas("Menu"));
    auto* overlay = MakeCanvas("AdOverlay", 10);
    overlay->GetComponent<engine::Canvas>()->SetModal(true);
    MakeButton("AdCloseButton", overlay);
    Frames();
    // Both buttons cover x 340..740 and y 860..1060, so this tap lies over both, and the log shows
    // which one took it.
    Tap({540, 900});
    EXPECT_EQ(log, std::vector<std::string>{"AdCloseButton:click"});

    log.clear();
    overlay->GetComponent<engine::Canvas>()->SetEnabled(false);
    Frames();
    Tap({540, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"start@540,1020", "StartButton:click", "up@540,1020"}));
}

}  // namespace
