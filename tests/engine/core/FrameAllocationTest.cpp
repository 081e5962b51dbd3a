// Once warm, a frame of the engine's loop allocates nothing: input with a finger held and dragged,
// the UI, touch gestures, fixed physics steps with a spring and a trigger (Box2D's own allocations
// counted too), tasks, frame jobs, the follow camera, the trace with no file open. A headless
// renderer drawing a world shape and a UI panel adds no allocation of the engine's; SDL's software
// rasteriser, under it, takes scratch buffers from malloc for the triangles it fills, so drawn
// frames are held to the C++ count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIManager.hpp"
#include "engine/ui/UISystem.hpp"
#include "tests/support/AllocationCounter.hpp"

using namespace engine;

namespace {

// A component whose task wakes every frame, as the game's countdowns and spawners do.
class Ticker : public Component {
public:
    int ticks = 0;
    void Start() override { StartTask(Run()); }

private:
    Task Run() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

class FrameAllocation : public ::testing::Test {
protected:
    FrameAllocation() {
        Screen::SetSize(1080, 1920);
        input.SetPollSdl(false);
        rt.AddSystem(&input);
        rt.AddSystem(&ui);
        rt.AddSystem(&gestures);
        rt.AddSystem(&physics);
        rt.AddSystem(&renderer);

        SceneObject* cam = rt.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();

        SceneObject* anchor = rt.CreateObject("Anchor");
        anchor->GetTransform().SetPosition({0, 2, 0});
        auto* anchorBody = anchor->AddComponent<Rigidbody2D>();
        anchorBody->SetBodyType(BodyType::Static);

        ballObject = rt.CreateObject("Ball");
        ballObject->GetTransform().SetPosition({1.5f, 0, 0});
        ball = ballObject->AddComponent<Rigidbody2D>();
        ballObject->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        ballObject->AddComponent<ShapeRenderer>()->size = {0.6f, 0.6f};
        // A turned box and a ring as well as the ball's circle.
        anchor->GetTransform().SetRotation(Quat::AxisAngle({0, 0, 1}, 30));
        anchor->AddComponent<ShapeRenderer>()->kind = ShapeRenderer::Kind::RoundedBox;
        auto* ring = rt.CreateObject("Ring")->AddComponent<ShapeRenderer>();
        ring->kind = ShapeRenderer::Kind::Ring;
        auto* spring = ballObject->AddComponent<SpringJoint2D>();
        spring->SetDistance(2);
        spring->SetConnectedBody(anchorBody);

        // A trigger the swinging ball keeps passing through.
        auto* gate = rt.CreateObject("Gate")->AddComponent<BoxCollider2D>();
        gate->SetSize({0.2f, 6});
        gate->SetTrigger(true);

        rt.CreateObject("Follow")->AddComponent<VirtualCamera>()->SetFollow(&ballObject->GetTransform());
        ticker = rt.CreateObject("Ticker")->AddComponent<Ticker>();
        SceneObject* hud = rt.CreateObject("Hud");
        hud->AddComponent<Canvas>();
        SceneObject* panel = rt.CreateObject("Panel");
        panel->GetTransform().SetParent(&hud->GetTransform(), false);
        panel->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
        panel->AddComponent<Image>();
    }
    ~FrameAllocation() override {}

    // A frame with the finger held down and moved a little, as while the player pulls.
    void DragFrame(int i) {
        input.InjectMove(0, {500.0f + static_cast<float>(i % 40), 900.0f});
        rt.RunFrame(Runtime::kFixedDelta);
    }

    Runtime rt;
    Input input;
    UISystem ui;
    TouchGestures gestures;
    PhysicsWorld physics;
    Renderer renderer{{true, 540, 960}};
    SceneObject* ballObject = nullptr;
    Rigidbody2D* ball = nullptr;
    Ticker* ticker = nullptr;
};

TEST_F(FrameAllocation, AWarmFrameAllocatesNothing) {
    // Warm up: containers reach their working sizes, the ball has swung through the gate.
    for (int i = 0; i < 120; ++i) rt.RunFrame(Runtime::kFixedDelta);
    input.InjectDown(0, {500, 900});
    for (int i = 0; i < 120; ++i) DragFrame(i);
    ASSERT_GT(ticker->ticks, 200);
    ASSERT_EQ(Camera::Main()->Object().Name(), "Main Camera");
    ASSERT_TRUE(renderer.Ok());

    const Vec2 before = ball->Position();
    long long idle = 0, dragging = 0, drawnIdle = 0, drawnDragging = 0;
    {
        alloctest::CountAllocations count;
        for (int i = 0; i < 120; ++i) rt.RunFrame(Runtime::kFixedDelta);
        drawnIdle = count.CppCount();
    }
    {
        alloctest::CountAllocations count;
        for (int i = 0; i < 120; ++i) DragFrame(i);
        drawnDragging = count.CppCount();
    }
    rt.RemoveSystem(&renderer);
    {
        alloctest::CountAllocations count;
        for (int i = 0; i < 120; ++i) rt.RunFrame(Runtime::kFixedDelta);
        idle = count.Count();
    }
    {
        alloctest::CountAllocations count;
        for (int i = 0; i < 120; ++i) DragFrame(i);
        dragging = count.Count();
    }
    EXPECT_EQ(drawnIdle, 0) << "C++ allocations in 120 drawn frames";
    EXPECT_EQ(drawnDragging, 0) << "C++ allocations in 120 drawn frames with a finger dragged";
    EXPECT_EQ(idle, 0) << "allocations in 120 frames";
    EXPECT_EQ(dragging, 0) << "allocations in 120 frames with a finger dragged";
    // The frames did run: the ball swings on its spring, the task ticked.
    EXPECT_NE(ball->Position(), before);
    EXPECT_GT(ticker->ticks, 680);
}

// What a frame of play does now and then, for the first time in a long run: a search by tag, and
// more tasks at once than ever before (shakes piling up), each slot taken from the spares the
// scheduler made at the start.
TEST_F(FrameAllocation, SearchesAndAPileOfNewTasksAllocateNothing) {
    rt.CreateObject("Tagged")->SetTag("Wanted");
    for (int i = 0; i < 3; ++i) rt.RunFrame(Runtime::kFixedDelta);
    alloctest::CountAllocations count;
    EXPECT_NE(rt.FindWithTag("Wanted"), nullptr);
    EXPECT_EQ(rt.FindWithTag("Missing"), nullptr);
    const long long searches = count.Count();
    std::vector<Ticker*> tickers;
    {
        alloctest::NotCounted instruments;
        for (int i = 0; i < 40; ++i) tickers.push_back(rt.CreateObject("T")->AddComponent<Ticker>());
    }
    rt.RunFrame(Runtime::kFixedDelta);  // their Start begins 40 tasks at once
    EXPECT_LE(count.CppCount() - searches, 40) << "at most the coroutine frames of new tasks, no slot";
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(tickers.back()->ticks, 1);
}

TEST(AllocationCounter, CountsOnlyInsideItsScopeAndNotWhatItLeavesOut) {
    // Called as functions: new-expressions and malloc calls may be elided by the optimiser.
    void* outside = ::operator new(8);
    long long counted = 0, cpp = 0;
    {
        alloctest::CountAllocations count;
        void* inside = ::operator new(8);
        void* array = ::operator new[](24);
        void* (*volatile allocate)(std::size_t) = std::malloc;
        void* c = allocate(16);  // as Box2D and SDL allocate
        {
            alloctest::NotCounted instrument;
            ::operator delete(::operator new(8));
            std::free(allocate(8));
        }
        std::free(c);
        counted = count.Count();
        cpp = count.CppCount();
        ::operator delete[](array);
        ::operator delete(inside);
    }
    ::operator delete(outside);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(cpp, 2);
}

}  // namespace
