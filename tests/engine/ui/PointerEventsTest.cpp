/*
 * Drives injected touches through the input and UI systems and checks which objects hear them, in
 * what order, and when a press becomes a click. Recorders on the boxes append to one log held by
 * the fixture, so a test compares the whole sequence across objects at once. Injected input takes
 * effect when a frame runs, which is why each step is followed by one before anything is checked.
 * Later tests cover hit order, modal canvases and the script command that clicks an object by
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/ScriptPlayer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace {

using engine::Vec2;

// Writes every pointer event it hears, as "<object>:<event>".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { Note("begin"); }
    void OnDrag(const engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(const engine::PointerEventData&) override { Note("end"); }

private:
    void Note(const char* what) { log_->push_back(Object().Name() + ":" + what); }
    // Borrowed from the fixture, whose log is destroyed before the runtime in its base class, so a
    // recorder must not write while it is being torn down.
    std::vector<std::string>* log_;
};

class PointerEventsTest : public uitest::UiFixture {
protected:
    // Screen centre (top-left pixels) of a UI object.
    Vec2 Centre(engine::SceneObject* o) {
        // At the fixture's 1080x1920 the scale is 1 and only y flips: a box placed at (540, 400)
        // has its centre at pixel (540, 1520).
        Vec2 p;
        EXPECT_TRUE(engine::UISystem::ScreenCentreOf(*o, &p));
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(PointerEventsTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    auto* canvas = MakeCanvas("Canvas");
    auto* a = MakeBox("A", canvas, {300, 960}, {200, 200});
    auto* b = MakeBox("B", canvas, {700, 960}, {200, 200});
    a->AddComponent<Recorder>(&log);
    b->AddComponent<Recorder>(&log);
    Frames();

    struct Case {
        const char* name;
        Vec2 press, release;
        std::vector<std::string> expected;
    };
    const Vec2 ca = Centre(a), cb = Centre(b);
    // The wobble of (4, 3) is 5 pixels long and starts no drag, while the 400 pixels from A to B
    // do. A drag's end comes after the up. The last case leaves its list empty because its own
    // branch below checks it.
    const Case cases[] = {
        {"tap", ca, ca, {"A:down", "A:up", "A:click"}},
        {"press A release B", ca, cb, {"A:down", "A:begin", "A:drag", "A:up", "A:end"}},
        {"release outside everything", ca, {10, 10}, {"A:down", "A:begin", "A:drag", "A:up", "A:end"}},
        {"small wobble is still a click", ca, ca + Vec2(4, 3), {"A:down", "A:up", "A:click"}},
        {"drag away and back", ca, ca, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        input.InjectDown(0, c.press);
        Frames();
        // The branch is chosen by the case's name, so the two strings must stay equal; otherwise
        // the case takes the plain path and is compared with its empty list.
        if (std::string(c.name) == "drag away and back") {
            // Pixel x 600 is well past A's right edge at 400, so the pointer really leaves the
            // object before it returns.
            input.InjectMove(0, c.press + Vec2(300, 0));
            Frames();
            input.InjectMove(0, c.release);
            Frames();
            input.InjectUp(0, c.release);
            Frames();
            // The object both takes the drag and clicks, so coming back still counts.
            EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:drag", "A:up",
                                                     "A:click", "A:end"}));
            continue;
        }
        // The move gets a frame of its own, so a drag has begun before the release arrives. The
        // release adds no further movement, hence a single drag entry in the expected lists.
        input.InjectMove(0, c.release);
        Frames();
        input.InjectUp(0, c.release);
        Frames();
        EXPECT_EQ(log, c.expected);
    }
}

// A touch the system takes away clicks nothing, but every handler hears the finger go: the
// pressed button lets go and a drag ends.
TEST_F(PointerEventsTest, ACancelledTouchClicksNothingAndEndsItsDrag) {
    auto* canvas = MakeCanvas("Canvas");
    auto* a = MakeBox("A", canvas, {540, 960}, {300, 300});
    a->AddComponent<Recorder>(&log);
    auto* button = a->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&](const engine::Unit&) { ++clicks; }).AddTo(button);
    Frames();
    const Vec2 c = Centre(a);
    // Both rounds use the same button, so anything the first cancel left behind, such as a held
    // press, would show up in the second.
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "dragged, then cancelled" : "pressed, then cancelled");
        log.clear();
        input.InjectDown(0, c);
        Frames();
        if (moved) {
            // 40 pixels stay inside the box, which reaches 150 to each side, so it is the cancel
            // and not the pointer's place that prevents the click.
            input.InjectMove(0, c + Vec2(40, 0));
            Frames();
        }
        input.InjectCancel(0);
        Frames();
        const std::vector<std::string> want =
            moved ? std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:up", "A:end"}
                  : std::vector<std::string>{"A:down", "A:up"};
        EXPECT_EQ(log, want);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(button->Pressed());
    }
    Tap(c);
    EXPECT_EQ(clicks, 1) << "the next tap clicks";
}

TEST_F(PointerEventsTest, ButtonDraggedAwayDoesNotClick) {
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeBox("Go", canvas, {540, 960}, {300, 120});
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&](const engine::Unit&) { ++clicks; }).AddTo(button);
    Frames();
    const Vec2 c = Centre(go);

    // A plain tap first proves that the button is wired up; the later checks that the count stays
    // at 1 would mean little without it.
    Tap(c);
    EXPECT_EQ(clicks, 1);

    input.InjectDown(0, c);
    Frames();
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(go->GetComponent<engine::Image>()->tint, button->pressedColor);
    // The button is 120 high, so 400 pixels below its centre is far outside it, and the release
    // there must not count.
    input.InjectMove(0, c + Vec2(0, 400));
    Frames();
    input.InjectUp(0, c + Vec2(0, 400));
    Frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(go->GetComponent<engine::Image>()->tint, button->normalColor);

    // The count must hold at 1 while the tint becomes the disabled colour, even though a tap has
    // just gone through the button's place.
    button->SetInteractable(false);
    Tap(c);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(go->GetComponent<engine::Image>()->tint, button->disabledColor);
}

TEST_F(PointerEventsTest, EveryPressOfAnInteractableButtonTicks) {
    // The manager is a global instance, so it is destroyed again at the end of the test. The
    // checks in between are EXPECTs, which carry on after a failure; an ASSERT would return early
    // and leave the instance to the next test.
    engine::AudioManager::Create(false);
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeBox("Go", canvas, {540, 960}, {300, 120});
    auto* button = go->AddComponent<engine::Button>();
    Frames();
    const Vec2 c = Centre(go);
    auto ticks = [&] { return engine::AudioManager::Instance()->PlayCount("Click"); };

    // On the press itself, before any release.
    input.InjectDown(0, c);
    Frames();
    EXPECT_EQ(ticks(), 1);
    // A press dragged away was still a press.
    input.InjectMove(0, c + Vec2(0, 400));
    Frames();
    input.InjectUp(0, c + Vec2(0, 400));
    Frames();
    EXPECT_EQ(ticks(), 1);
    Tap(c);
    EXPECT_EQ(ticks(), 2);
    // Nothing to press: a disabled button and the empty canvas beside it.
    button->SetInteractable(false);
    Tap(c);
    Tap(c + Vec2(0, 400));
    EXPECT_EQ(ticks(), 2);
    // The trace must agree with the manager's own count: one sound for the press that was dragged
    // away and one for the tap.
    EXPECT_EQ(trace.Count("sound"), 2);
    engine::AudioManager::Destroy();
}

TEST_F(PointerEventsTest, ADragTakenByAParentCancelsTheChildsClick) {
    auto* canvas = MakeCanvas("Canvas");
    auto* list = MakeBox("List", canvas, {540, 960}, {800, 800});
    list->AddComponent<Recorder>(&log);
    // The row sits at the middle of the 800x800 list, so both share the centre (540, 960) and the
    // press lands on the row in front.
    auto* row = MakeBox("Row", list, {400, 400}, {600, 100});
    auto* button = row->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&](const engine::Unit&) { ++clicks; }).AddTo(button);
    Frames();
    const Vec2 c = Centre(row);
    input.InjectDown(0, c);
    Frames();
    EXPECT_TRUE(button->Pressed());
    input.InjectMove(0, c + Vec2(0, 60));
    Frames();
    EXPECT_FALSE(button->Pressed());  // the list took the pointer
    // The release is back on the row's centre, where an ordinary press would click. The click is
    // missing only because the list took over the drag.
    input.InjectUp(0, c);
    Frames();
    EXPECT_EQ(clicks, 0);
    // The list also handles down and up, but hears neither: the press went to the button, and the
    // list joins in only when the drag begins.
    EXPECT_EQ(log, (std::vector<std::string>{"List:begin", "List:drag", "List:end"}));
}

TEST_F(PointerEventsTest, EventsBubbleFromTheHitObjectToTheFirstHandler) {
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeBox("Go", canvas, {540, 960}, {300, 300});
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&](const engine::Unit&) { ++clicks; }).AddTo(button);
    auto* icon = MakeBox("Icon", go, {150, 150}, {100, 100});  // an image with no handler, on top
    Frames();
    // The ray itself stops at the icon; it is the event that travels up to the button, so the two
    // checks together show the bubbling.
    EXPECT_EQ(ui.Raycast(Centre(icon)), icon);
    Tap(Centre(icon));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, RaycastFindsTheTopMostTarget) {
    auto* low = MakeCanvas("Low", 0);
    auto* high = MakeCanvas("High", 5);  // made before LowFront, yet drawn above it
    auto* lowFront = MakeCanvas("LowFront", 0);
    // In canvas units A covers x 340 to 740 and y 760 to 1160, and B covers x 440 to 640 and y 860
    // to 1060. So (700, 960) meets A alone, and the child's centre falls at (340 + 50, 760 + 50) =
    // (390, 810).
    auto* a = MakeBox("A", low, {540, 960}, {400, 400});
    auto* b = MakeBox("B", low, {540, 960}, {200, 200});     // later sibling: above A
    auto* child = MakeBox("AChild", a, {50, 50}, {50, 50});  // in A's corner, drawn with A's subtree
    auto* top = MakeBox("Top", high, {540, 1500}, {100, 100});
    auto* front = MakeBox("Front", lowFront, {540, 1500}, {300, 300});
    // Covers the points tested on A, B and the child from a higher canvas, so those cases fail if
    // an image that is not a raycast target still blocks the ray.
    auto* ghost = MakeBox("Ghost", high, {540, 960}, {1000, 1000});
    ghost->GetComponent<engine::Image>()->raycastTarget = false;
    Frames();

    struct Case {
        const char* name;
        Vec2 canvasPoint;
        engine::SceneObject* expected;
    };
    const Case cases[] = {
        {"later sibling above earlier", {540, 960}, b},
        {"only A there", {700, 960}, a},
        {"higher sort order wins over later creation", {540, 1500}, top},
        {"lower canvas where the high one has nothing", {640, 1500}, front},
        {"a child above its parent", {390, 810}, child},
        {"nothing", {50, 50}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are written from the bottom left and the raycast wants pixels from the top
        // left: (540, 1500) becomes (540, 420).
        const auto px = engine::Canvas::ToScreen({c.canvasPoint.x, c.canvasPoint.y, 0, 0});
        EXPECT_EQ(ui.Raycast({px.x, px.y}), c.expected);
    }

    // Inactive subtrees, disabled graphics and disabled canvases are not hit.
    const auto px = engine::Canvas::ToScreen({540, 960, 0, 0});
    // Each step removes one more layer at the same point: without B the ray reaches A, and without
    // A's image it finds nothing.
    b->SetActive(false);
    EXPECT_EQ(ui.Raycast({px.x, px.y}), a);
    a->GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(ui.Raycast({px.x, px.y}), nullptr);
    // A is made hittable again first, so that the last miss can come only from the disabled
    // canvas.
    a->GetComponent<engine::Image>()->SetEnabled(true);
    low->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui.Raycast({px.x, px.y}), nullptr);
}

TEST_F(PointerEventsTest, AModalCanvasTakesEveryPointerEventAndHoldsInputsModal) {
    auto* game = MakeCanvas("Game", 0);
    auto* under = MakeBox("Under", game, {540, 960}, {400, 400});
    under->AddComponent<Recorder>(&log);
    auto* overlayObj = MakeCanvas("Overlay", 10);
    auto* overlay = overlayObj->GetComponent<engine::Canvas>();
    overlay->SetModal(true);
    auto* close = MakeBox("Close", overlayObj, {540, 300}, {200, 100});
    close->AddComponent<Recorder>(&log);
    Frames();
    EXPECT_TRUE(input.ModalActive());

    // The overlay has nothing at this point, its only box being far below, yet the tap must not
    // fall through to the game canvas.
    Tap(Centre(under));
    EXPECT_TRUE(log.empty());
    Tap(Centre(close));
    EXPECT_EQ(log, (std::vector<std::string>{"Close:down", "Close:up", "Close:click"}));

    // The modal flag stays set here; disabling the canvas is enough to let input through again.
    overlay->SetEnabled(false);
    Frames();
    EXPECT_FALSE(input.ModalActive());
    log.clear();
    Tap(Centre(under));
    EXPECT_EQ(log, (std::vector<std::string>{"Under:down", "Under:up", "Under:click"}));
}

// Only canvases flagged modal are asked; the flag, the canvas's life and a parent canvas all count.
TEST_F(PointerEventsTest, TheTopModalCanvasFollowsTheFlagAndTheCanvasesLife) {
    auto* low = MakeCanvas("Low", 10)->GetComponent<engine::Canvas>();
    auto* high = MakeCanvas("High", 20)->GetComponent<engine::Canvas>();
    EXPECT_EQ(engine::Canvas::TopModal(), nullptr);
    low->SetModal(true);
    low->SetModal(true);  // twice, then cleared once: not modal
    low->SetModal(false);
    EXPECT_EQ(engine::Canvas::TopModal(), nullptr);
    low->SetModal(true);
    high->SetModal(true);
    // Both are modal now, and the higher sort order wins, 20 over 10. Clearing it hands the role
    // back to the lower one.
    EXPECT_EQ(engine::Canvas::TopModal(), high);
    high->SetModal(false);
    EXPECT_EQ(engine::Canvas::TopModal(), low);
    // A modal canvas under another canvas is not a root, and takes nothing.
    auto* nested = MakeBox("Nested", &high->Object(), {540, 960}, {100, 100});
    nested->AddComponent<engine::Canvas>()->SetModal(true);
    EXPECT_EQ(engine::Canvas::TopModal(), low);
    // Destroyed, a modal canvas is gone from the answer; one made after it is asked.
    rt.Destroy(&low->Object());
    Frames();
    EXPECT_EQ(engine::Canvas::TopModal(), nullptr);
    auto* later = MakeCanvas("Later", 0)->GetComponent<engine::Canvas>();
    later->SetModal(true);
    EXPECT_EQ(engine::Canvas::TopModal(), later);
    later->Object().SetActive(false);
    EXPECT_EQ(engine::Canvas::TopModal(), nullptr);
}

TEST_F(PointerEventsTest, ClickCommandPressesAndReleasesOnTheNamedObject) {
    auto* canvas = MakeCanvas("Canvas");
    auto* go = MakeBox("StartButton", canvas, {540, 400}, {300, 120});
    go->AddComponent<Recorder>(&log);
    Frames();

    engine::ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.LoadText("click StartButton\nframes 2\n", "t.script", &error)) << error;
    rt.AddSystem(&script);
    // The limit of 10 frames keeps a script that never finishes from hanging the test.
    for (int i = 0; i < 10 && script.GetStatus() == engine::ScriptPlayer::Status::Running; ++i) Frames();
    EXPECT_EQ(script.ExitStatus(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"StartButton:down", "StartButton:up", "StartButton:click"}));
    // The script is a local while the runtime belongs to the fixture and outlives it, so it has to
    // be unregistered before the test returns.
    rt.RemoveSystem(&script);
}

// A script's failure quits the runtime, so each name gets a fresh one.
class ClickCommandFailureTest : public uitest::UiFixture,
                                public ::testing::WithParamInterface<const char*> {};

// Each name fails for its own reason: no such object, an inactive object, a box on a disabled
// canvas, or an object without a UI rect. The scene is the same for all of them, and one frame is
// enough for the command to fail.
TEST_P(ClickCommandFailureTest, FailsTheScriptNamingTheObject) {
    auto* canvas = MakeCanvas("Canvas");
    MakeBox("Hidden", canvas, {540, 400}, {300, 120})->SetActive(false);
    MakeBox("OnHiddenCanvas", MakeCanvas("Off"), {540, 400}, {300, 120});
    rt.Find("Off")->GetComponent<engine::Canvas>()->SetEnabled(false);
    rt.CreateObject("WorldThing");  // not UI
    engine::ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.LoadText(std::string("click ") + GetParam() + "\n", "t.script", &error)) << error;
    rt.AddSystem(&script);
    Frames();
    rt.RemoveSystem(&script);
    EXPECT_EQ(script.ExitStatus(), 2);
    // The message must contain the name, so that a failing script tells which object could not be
    // clicked.
    EXPECT_NE(script.FailureMessage().find(GetParam()), std::string::npos) << script.FailureMessage();
    // After the frame the quit may be merely requested or already carried out, and either is
    // accepted.
    EXPECT_TRUE(rt.QuitRequested() || rt.HasQuit());
}

// Apart from Nobody, which must not exist, these names have to match the objects created in the
// test body; a misspelt one would quietly become another missing object.
INSTANTIATE_TEST_SUITE_P(Names, ClickCommandFailureTest,
                         ::testing::Values("Nobody", "Hidden", "OnHiddenCanvas", "WorldThing"));

}  // namespace
