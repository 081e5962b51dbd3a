// The engine's systems come from one place, in the order they run, and go with their runtime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystems.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/ui/UISystem.hpp"

namespace {

using engine::Runtime;

// A probe that records when its own Draw runs. It keeps a reference to the log, so the log must
// outlive the runtime that adopts the probe; the test declares log before rt for that reason.
struct AfterDrawing : engine::System {
    explicit AfterDrawing(std::vector<std::string>& l) : log(l) {}
    void Draw(float) override { log.push_back("after"); }
    std::vector<std::string>& log;
};

engine::EngineSystemsOptions Headless(bool drawing) {
    engine::EngineSystemsOptions o;
    o.renderer.headless = true;
    o.renderer.width = 64;
    o.renderer.height = 64;
    // With SDL polling off, no events from a real window or device can reach the tests.
    o.pollSdl = false;
    o.drawing = drawing;
    return o;
}

TEST(EngineSystemsTest, EachIsFoundThroughItsRuntimeUntilTheRuntimeGoes) {
    {
        Runtime rt;
        const engine::EngineSystems s = engine::MakeEngineSystems(rt, Headless(true));
        ASSERT_TRUE(s.renderer.Ok());
        EXPECT_EQ(engine::Input::Current(), &s.input);
        EXPECT_EQ(engine::UISystem::Current(), &s.ui);
        EXPECT_EQ(&engine::TouchGestures::Get(), &s.touch);
        EXPECT_EQ(engine::PhysicsWorld::Current(), &s.physics);
        EXPECT_EQ(engine::Renderer::Current(), &s.renderer);
    }
    // The lookups are repeated under a second runtime, so a pointer left over from the first would
    // show up as non-null.
    Runtime fresh;
    EXPECT_EQ(engine::Input::Current(), nullptr);
    EXPECT_EQ(engine::PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(engine::Renderer::Current(), nullptr);
}

TEST(EngineSystemsTest, DrawingRunsLastAndOnlyWhenAskedFor) {
    for (const bool drawing : {true, false}) {
        SCOPED_TRACE(drawing ? "drawing" : "held back");
        std::vector<std::string> log;
        Runtime rt;
        const engine::EngineSystems s = engine::MakeEngineSystems(rt, Headless(drawing));
        // The probe is adopted after the engine's systems, so "drawn" ahead of "after" shows that
        // drawing, though last among the engine's own, still runs before systems added later.
        rt.Adopt(std::make_unique<AfterDrawing>(log));
        s.renderer.AddOverlay(0, [&](engine::Renderer&) { log.push_back("drawn"); });
        rt.RunFrame(Runtime::kFixedDelta);
        // When drawing is held back the overlay must not run at all, yet the probe's Draw still
        // does: only the renderer's part of the frame is left out.
        const std::vector<std::string> expected =
            drawing ? std::vector<std::string>{"drawn", "after"} : std::vector<std::string>{"after"};
        EXPECT_EQ(log, expected);
    }
}

}  // namespace
