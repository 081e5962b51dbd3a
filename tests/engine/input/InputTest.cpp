/*
 * Feeds raw input to an Input system inside a live Runtime and checks the pointer, back and wheel
 * events that come out. What is injected or pushed to SDL waits for the next RunFrame, which turns
 * it into that frame's event lists and flags, so a test feeds, runs one frame and then looks.
 * Several SDL tests play one story twice, through SDL's queue and through injection, and compare
 * the results frame by frame. Positions are checked both from the top left and from the bottom
 * left, and on the 960-high screen the two y values add up to 960.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace {

using engine::Input;
using engine::PointerEvent;
using engine::Runtime;
using engine::Vec2;

struct Rig {
    Runtime rt;
    Input input;
    Rig() {
        engine::Screen::SetSize(540, 960);  // a phone's half-size screen, which the expected pixels assume
        // Leaves injection as the sole source, so events from a real window can't slip into the
        // expected lists.
        input.SetPollSdl(false);
        rt.AddSystem(&input);
    }
    void Frame() { rt.RunFrame(Runtime::kFixedDelta); }
};

// A comparable copy of the pointer event fields under test, so a whole frame can be checked with
// one EXPECT_EQ, which covers count, order and content together.
struct Seen {
    int finger;
    PointerEvent::Type type;
    Vec2 topLeft;
    Vec2 bottomLeft;
    // The default lets the expected lists leave out the fifth value for ordinary events and write
    // `true` just for a cancel.
    bool cancelled = false;
    bool operator==(const Seen&) const = default;
};

// Returns copies, so one frame's events can be kept and compared after later frames have replaced
// Input's own list.
std::vector<Seen> Events(const Input& in) {
    std::vector<Seen> out;
    for (const auto& e : in.FrameEvents())
        out.push_back({e.finger, e.type, e.topLeftPx, e.bottomLeftPx, e.cancelled});
    return out;
}

TEST(Input, PressMoveReleaseDrivesThePrimaryPointer) {
    Rig r;
    EXPECT_EQ(Input::Current(), &r.input);
    r.input.InjectDown(0, {100, 200});
    EXPECT_FALSE(r.input.PointerPressed());  // queued until ProcessInput
    r.Frame();
    EXPECT_TRUE(r.input.PointerPressed());
    EXPECT_TRUE(r.input.PointerWentDown());
    EXPECT_FALSE(r.input.PointerWentUp());
    EXPECT_EQ(r.input.PointerPosition(), Vec2(100, 760));  // bottom-left on a 960-high screen
    EXPECT_EQ(Events(r.input), (std::vector<Seen>{{0, PointerEvent::Down, {100, 200}, {100, 760}}}));

    // Nothing was fed this time: the held state carries over, while the went-down flag and the
    // event list belong to the frame of the press.
    r.Frame();
    EXPECT_TRUE(r.input.PointerPressed());
    EXPECT_FALSE(r.input.PointerWentDown());
    EXPECT_TRUE(r.input.FrameEvents().empty());

    // Two moves in one frame stay two events and are not merged into the last position.
    r.input.InjectMove(0, {110, 190});
    r.input.InjectMove(0, {120, 180});
    r.Frame();
    EXPECT_EQ(Events(r.input), (std::vector<Seen>{{0, PointerEvent::Move, {110, 190}, {110, 770}},
                                                  {0, PointerEvent::Move, {120, 180}, {120, 780}}}));
    // An up without a position lifts the finger where it was last seen, here (120, 180).
    r.input.InjectUp(0);
    r.Frame();
    EXPECT_FALSE(r.input.PointerPressed());
    EXPECT_TRUE(r.input.PointerWentUp());
    EXPECT_EQ(Events(r.input), (std::vector<Seen>{{0, PointerEvent::Up, {120, 180}, {120, 780}}}));
}

TEST(Input, OddSequencesStayConsistent) {
    Rig r;
    // Hover moves, a stray up and a second press of a held finger raise no extra downs or ups.
    r.input.InjectMove(0, {5, 5});
    r.input.InjectUp(0);
    r.Frame();
    EXPECT_TRUE(r.input.FrameEvents().empty());
    // A hover raises no event but still moves the primary pointer: 960 - 5 = 955.
    EXPECT_EQ(r.input.PointerPosition(), Vec2(5, 955));
    r.input.InjectDown(0, {10, 10});
    // The finger is already held, so this second down comes out as a move to (20, 20).
    r.input.InjectDown(0, {20, 20});
    r.input.InjectUp(0, {30, 30});
    r.Frame();
    EXPECT_EQ(Events(r.input), (std::vector<Seen>{{0, PointerEvent::Down, {10, 10}, {10, 950}},
                                                  {0, PointerEvent::Move, {20, 20}, {20, 940}},
                                                  {0, PointerEvent::Up, {30, 30}, {30, 930}}}));
    // A press and its release within one frame set both flags although the pointer ends up not
    // pressed, so code that looks at the held state alone would miss the tap.
    EXPECT_TRUE(r.input.PointerWentDown());
    EXPECT_TRUE(r.input.PointerWentUp());
    EXPECT_FALSE(r.input.PointerPressed());
}

TEST(Input, ExtraFingersRaiseEventsWithoutMovingThePrimaryPointer) {
    Rig r;
    r.input.InjectDown(0, {50, 50});
    r.input.InjectDown(1, {300, 400});
    r.Frame();
    r.input.InjectMove(1, {310, 420});
    r.input.InjectUp(1);
    r.Frame();
    EXPECT_EQ(Events(r.input), (std::vector<Seen>{{1, PointerEvent::Move, {310, 420}, {310, 540}},
                                                  {1, PointerEvent::Up, {310, 420}, {310, 540}}}));
    // Finger 0 alone is the primary pointer, so the lift of finger 1 leaves its flags, held state
    // and position (50, 960 - 50 = 910) as they were.
    EXPECT_FALSE(r.input.PointerWentUp());
    EXPECT_TRUE(r.input.PointerPressed());
    EXPECT_EQ(r.input.PointerPosition(), Vec2(50, 910));
}

// A cancel is the finger's lift, marked: whatever follows a finger (held state, the primary
// pointer's went-up) sees it gone, and only the mark tells it apart from a release.
TEST(Input, ACancelLiftsTheFingerAsAMarkedUp) {
    Rig r;
    r.input.InjectDown(0, {40, 60});
    r.input.InjectDown(1, {300, 400});
    r.Frame();
    r.input.InjectMove(0, {45, 70});
    r.input.InjectCancel(0);
    r.input.InjectCancel(2);  // never down: nothing
    r.Frame();
    EXPECT_EQ(Events(r.input), (std::vector<Seen>{{0, PointerEvent::Move, {45, 70}, {45, 890}},
                                                  {0, PointerEvent::Up, {45, 70}, {45, 890}, true}}));
    EXPECT_FALSE(r.input.PointerPressed());
    EXPECT_TRUE(r.input.PointerWentUp());
    EXPECT_TRUE(r.input.FingerPressed(1));
    r.input.InjectCancel(0);  // already up: nothing
    r.input.InjectUp(1);
    r.Frame();
    // The cancel of finger 0 left finger 1 held, so its later release is an ordinary up, at the
    // place where it was pressed.
    EXPECT_EQ(Events(r.input), (std::vector<Seen>{{1, PointerEvent::Up, {300, 400}, {300, 560}}}));
}

TEST(Input, BackKeyRaisesOnBackOncePerPress) {
    Rig r;
    int backs = 0;
    auto sub = r.input.OnBack().Subscribe([&](const engine::Unit&) { ++backs; });
    r.input.InjectBack();
    r.Frame();
    EXPECT_TRUE(r.input.BackPressed());
    EXPECT_EQ(backs, 1);
    // Another frame without input shows that the flag lasts one frame and that the press isn't
    // reported to the subscriber again.
    r.Frame();
    EXPECT_FALSE(r.input.BackPressed());
    EXPECT_EQ(backs, 1);
}

TEST(Input, ModalStackIsKeptPerOwner) {
    Rig r;
    // The addresses of these two variables serve as the owners' identities; their values play no
    // part.
    int ad = 0, dialog = 0;
    EXPECT_FALSE(r.input.ModalActive());
    r.input.PushModal(&ad);
    r.input.PushModal(&dialog);
    // The first owner leaves while the second is still above it, so removal goes by owner and not
    // by the top of the stack.
    r.input.PopModal(&ad);
    EXPECT_TRUE(r.input.ModalActive());
    r.input.PopModal(&ad);  // not held any more: no effect
    EXPECT_TRUE(r.input.ModalActive());
    r.input.PopModal(&dialog);
    EXPECT_FALSE(r.input.ModalActive());
}

// Real SDL events and injected ones end up as the same pointer events.
class InputFromSdl : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to be set before the video subsystem starts, because SDL picks its driver
        // then. The dummy driver needs no display, so the tests also run on a machine without one.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Starts from an empty queue; events left by start-up or by an earlier test would
        // otherwise be polled in the first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // SDL copies the event into its queue, so the address of a parameter is enough. The result is
    // 1 when the event was queued, 0 when it was filtered out and negative on an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are different members of SDL's event union, so the position must
        // go into the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, not as pixels as it does
    // for the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Runs one frame fed by `feed`, with SDL polling on or off, and returns what Input saw.
    static std::vector<std::vector<Seen>> Run(bool sdl,
                                              const std::vector<std::function<void(Input&)>>& frames) {
        // Each run gets a new Runtime and Input, so held fingers and finger numbers from the SDL
        // run can't leak into the injected one.
        Runtime rt;
        engine::Screen::SetSize(540, 960);
        Input input;
        input.SetPollSdl(sdl);
        rt.AddSystem(&input);
        std::vector<std::vector<Seen>> out;
        for (auto& feed : frames) {
            // Fed before the frame runs, so the events belong to this frame's entry. A feed that
            // does nothing still adds an entry, which keeps the two runs' frames aligned.
            feed(input);
            rt.RunFrame(Runtime::kFixedDelta);
            out.push_back(Events(input));
        }
        return out;
    }
};

TEST_F(InputFromSdl, MouseMatchesInjection) {
    auto viaSdl = Run(true, {[](Input&) { Push(Mouse(SDL_MOUSEBUTTONDOWN, 40, 60)); },
                             [](Input&) {
                                 Push(Mouse(SDL_MOUSEMOTION, 45, 70));
                                 Push(Mouse(SDL_MOUSEBUTTONUP, 45, 70));
                             }});
    auto injected = Run(false, {[](Input& in) {
                                    in.InjectDown(0, {40, 60});
                                },
                                [](Input& in) {
                                    in.InjectMove(0, {45, 70});
                                    in.InjectUp(0, {45, 70});
                                }});
    EXPECT_EQ(viaSdl, injected);
    ASSERT_EQ(viaSdl.size(), 2u);
    // Two empty results would compare equal as well, so the sizes show that the SDL events really
    // arrived.
    EXPECT_EQ(viaSdl[0].size(), 1u);
}

TEST_F(InputFromSdl, TouchScalesToTheScreenAndIgnoresItsSyntheticMouse) {
    auto viaSdl = Run(true, {[](Input&) {
                                 // The fractions scale to 0.5 * 540 = 270 and 0.25 * 960 = 240.
                                 // SDL's touch id 77 becomes finger 0 because it comes first, and
                                 // 91 becomes finger 1.
                                 Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
                                 // SDL can make mouse events out of touches and marks them with
                                 // this id. Counting this one would press the same spot twice.
                                 Push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
                                 Push(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f));
                             },
                             [](Input&) {
                                 Push(Finger(SDL_FINGERUP, 91, 0.1f, 0.1f));
                                 // The finger lifts away from where it was pressed, with no motion
                                 // before it: the up carries the new position and no extra move is
                                 // raised.
                                 Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
                                 Push(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID));
                             }});
    auto injected = Run(false, {[](Input& in) {
                                    in.InjectDown(0, {270, 240});
                                    in.InjectDown(1, {54, 96});
                                },
                                [](Input& in) {
                                    in.InjectUp(1, {54, 96});
                                    in.InjectUp(0, {270, 480});
                                }});
    EXPECT_EQ(viaSdl, injected);
}

// SDL 2 has no cancelled touch: the browser's host marks the touch, and its coming lift is the
// cancel. The mark is that touch's alone and goes with its lift (or a new press of the same id).
TEST_F(InputFromSdl, AMarkedTouchLiftsAsACancel) {
    auto viaSdl = Run(true, {[](Input&) {
                                 Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
                                 Push(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f));
                             },
                             [](Input& in) {
                                 // The mark raises nothing by itself. It waits through the motion
                                 // that follows and turns the touch's lift into a cancel.
                                 in.MarkTouchCancelled(77);
                                 Push(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
                                 Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
                                 // Lifts in the same frame without a mark of its own, so it must
                                 // come out as an ordinary up.
                                 Push(Finger(SDL_FINGERUP, 91, 0.1f, 0.1f));
                             },
                             [](Input& in) {
                                 // The lift in the frame before used up the mark on 77, so this
                                 // press and release are ordinary ones.
                                 Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
                                 Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
                                 in.MarkTouchCancelled(91);  // stale: a press of 91 comes first
                                 Push(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f));
                                 Push(Finger(SDL_FINGERUP, 91, 0.1f, 0.1f));
                             }});
    auto injected = Run(false, {[](Input& in) {
                                    in.InjectDown(0, {270, 240});
                                    in.InjectDown(1, {54, 96});
                                },
                                [](Input& in) {
                                    in.InjectMove(0, {270, 480});
                                    // Given in raw form because this lift carries a position,
                                    // while the InjectCancel calls here name just a finger.
                                    in.Inject({Input::Raw::Cancel, 0, {270, 480}, true});
                                    in.InjectUp(1, {54, 96});
                                },
                                [](Input& in) {
                                    in.InjectDown(0, {270, 240});
                                    in.InjectUp(0, {270, 240});
                                    // Touch 91 was finger 1 in the first frame, but 77 has lifted
                                    // by now and finger 0 is free, so the new press takes that
                                    // number.
                                    in.InjectDown(0, {54, 96});
                                    in.InjectUp(0, {54, 96});
                                }});
    EXPECT_EQ(viaSdl, injected);
    ASSERT_EQ(viaSdl.size(), 3u);
    ASSERT_EQ(viaSdl[1].size(), 3u);
    // The frame holds the move, then the cancelled lift of 77, then the plain lift of 91.
    EXPECT_TRUE(viaSdl[1][1].cancelled);
    EXPECT_FALSE(viaSdl[1][2].cancelled);
}

// A window that loses its focus mid-drag lifts every held finger as cancelled (the release would
// go to another window), so the lifts that come later find nothing held; a press after it is new.
TEST_F(InputFromSdl, LosingTheFocusCancelsWhatIsHeld) {
    auto focusLost = [] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Push(e);
    };
    auto viaSdl = Run(true, {[](Input&) {
                                 Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
                                 Push(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f));
                             },
                             [&](Input&) {
                                 // Comes before the focus loss in the queue, so the cancel that
                                 // follows reports the moved position, (270, 480).
                                 Push(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
                                 focusLost();
                             },
                             [](Input&) {
                                 // These touches are no longer held, so neither the motion nor the
                                 // lifts raise an event, and the injected run feeds nothing in
                                 // this frame.
                                 Push(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.6f));
                                 Push(Finger(SDL_FINGERUP, 77, 0.5f, 0.6f));
                                 Push(Finger(SDL_FINGERUP, 91, 0.1f, 0.1f));
                             },
                             [](Input&) {
                                 Push(Mouse(SDL_MOUSEBUTTONDOWN, 40, 60));
                                 Push(Mouse(SDL_MOUSEMOTION, 45, 70));
                             },
                             [&](Input&) {
                                 // The mouse is treated like a touch: the lost focus cancels the
                                 // held button, and the button-up behind it in the same frame adds
                                 // nothing.
                                 focusLost();
                                 Push(Mouse(SDL_MOUSEBUTTONUP, 45, 70));
                             },
                             [](Input&) {
                                 Push(Mouse(SDL_MOUSEBUTTONDOWN, 40, 60));
                                 Push(Mouse(SDL_MOUSEBUTTONUP, 40, 60));
                             }});
    auto injected = Run(false, {[](Input& in) {
                                    in.InjectDown(0, {270, 240});
                                    in.InjectDown(1, {54, 96});
                                },
                                [](Input& in) {
                                    in.InjectMove(0, {270, 480});
                                    // Held fingers are cancelled in the order of their numbers,
                                    // and the exact comparison of the lists depends on it.
                                    in.InjectCancel(0);
                                    in.InjectCancel(1);
                                },
                                [](Input&) {},
                                [](Input& in) {
                                    in.InjectDown(0, {40, 60});
                                    in.InjectMove(0, {45, 70});
                                },
                                [](Input& in) { in.InjectCancel(0); },
                                [](Input& in) {
                                    in.InjectDown(0, {40, 60});
                                    in.InjectUp(0, {40, 60});
                                }});
    EXPECT_EQ(viaSdl, injected);
    ASSERT_EQ(viaSdl.size(), 6u);
    ASSERT_EQ(viaSdl[1].size(), 3u);
    EXPECT_TRUE(viaSdl[1][1].cancelled && viaSdl[1][2].cancelled);
    EXPECT_TRUE(viaSdl[2].empty()) << "the later lifts found nothing held";
    ASSERT_EQ(viaSdl[4].size(), 1u);
    EXPECT_TRUE(viaSdl[4][0].cancelled);
    EXPECT_EQ(viaSdl[5].size(), 2u) << "a new press after it is a press";
}

// A replay's window plays its recorded input alone: its focus leaves the replayed drag alone.
TEST_F(InputFromSdl, AReplaysWindowKeepsItsDragOverALostFocus) {
    Runtime rt;
    engine::Screen::SetSize(540, 960);
    Input input;
    // Polling stays on, so the focus event is still taken from SDL's queue; what is turned off is
    // SDL's say over the pointer. Injected input works as before.
    input.SetSdlPointer(false);
    rt.AddSystem(&input);
    input.InjectDown(0, {40, 60});
    rt.RunFrame(Runtime::kFixedDelta);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    rt.RunFrame(Runtime::kFixedDelta);
    // A cancel would show up here as an up event and end the hold, so both checks are needed to
    // show that the drag goes on untouched.
    EXPECT_TRUE(input.FrameEvents().empty());
    EXPECT_TRUE(input.PointerPressed());
}

TEST_F(InputFromSdl, WheelTurnsArriveWhereTheMouseIsWithTheirDirection) {
    Runtime rt;
    engine::Screen::SetSize(540, 960);
    Input input;
    rt.AddSystem(&input);
    auto wheel = [](int x, int y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x;
        e.wheel.y = y;
        e.wheel.direction = direction;
        e.wheel.mouseX = 200;
        e.wheel.mouseY = 300;
        return e;
    };
    Push(Mouse(SDL_MOUSEMOTION, 200, 300));  // hovering: no pointer event, but the wheel knows where
    Push(wheel(0, 2, SDL_MOUSEWHEEL_NORMAL));
    Push(wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED));  // "natural" scrolling reports the opposite sign
    Push(wheel(0, 0, SDL_MOUSEWHEEL_NORMAL));   // a turn of nothing is dropped
    rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(input.FrameEvents().empty());
    // The position comes first, then the turn. The flipped turn of 1 arrives as -1, the empty one
    // is missing, and the two that remain keep their order and are not added together.
    const std::vector<engine::WheelEvent> expected = {{{200, 300}, {0, 2}}, {{200, 300}, {0, -1}}};
    EXPECT_EQ(input.FrameWheel(), expected);
    rt.RunFrame(Runtime::kFixedDelta);
    // Like pointer events, wheel turns last for one frame.
    EXPECT_TRUE(input.FrameWheel().empty());

    // Injection works beside SDL polling, and the turn takes the position it was given, not the
    // mouse's last one.
    input.InjectWheel({10, 20}, {0, -3});
    rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(input.FrameWheel(), (std::vector<engine::WheelEvent>{{{10, 20}, {0, -3}}}));
}

TEST_F(InputFromSdl, QuitEventAsksTheRuntimeToQuit) {
    Runtime rt;
    Input input;
    rt.AddSystem(&input);
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    // The quit event is handled during the frame, so the runtime has already been asked to quit
    // when RunFrame returns.
    rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_TRUE(rt.HasQuit());
}

}  // namespace
