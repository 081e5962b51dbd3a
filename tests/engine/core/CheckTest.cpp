// Broken contracts of the runtime are faults that say what broke: fatal in the tests; elsewhere
// logged once per place, and the runtime carries on as if the call had not been made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Check.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/System.hpp"
#include "engine/core/Systems.hpp"

namespace {

using engine::Runtime;

struct Counting : engine::System {
    void BeginFrame() override { ++frames; }
    int frames = 0;
};

// Reaches for its object in its constructor, before AddComponent has put it on one.
struct TooEarly : engine::Component {
    TooEarly() { (void)Object().Name(); }
};

// Adds `late` from inside a frame.
struct Adder : engine::System {
    explicit Adder(Runtime& r, engine::System& s) : rt(r), late(s) {}
    void BeginFrame() override { rt.AddSystem(&late); }
    Runtime& rt;
    engine::System& late;
};

TEST(CheckTest, BrokenContractsAbortWithTheirMessage) {
    EXPECT_DEATH(Runtime::Current(), "before one was made");
    Runtime rt;
    Counting system;
    rt.AddSystem(&system);
    EXPECT_DEATH(rt.AddSystem(&system), "added twice");
    EXPECT_DEATH(Runtime(), "only one Runtime");
    EXPECT_DEATH(rt.Systems().Get<Counting>(), "does not have");
    EXPECT_DEATH(rt.Keep(std::unique_ptr<Counting>()), "null system");
    engine::Ref<engine::SceneObject> gone(rt.CreateObject("Gone"));
    rt.Destroy(gone.Get());
    rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_DEATH((void)(*gone).Name(), "destroyed");
    EXPECT_DEATH((void)gone->Name(), "destroyed");
    rt.Scenes().Register("Twice", [](engine::Scene&) {});
    EXPECT_DEATH(rt.Scenes().Register("Twice", [](engine::Scene&) {}), "registered twice");
    EXPECT_DEATH(rt.CreateObject("Early")->AddComponent<TooEarly>(), "before it was on one");
    Counting late;
    Adder adder(rt, late);
    rt.AddSystem(&adder);
    EXPECT_DEATH(rt.RunFrame(Runtime::kFixedDelta), "during a frame");
}

TEST(CheckTest, OutsideTheTestsAFailedCheckLogsOnceAndTheCallIsDropped) {
    Runtime rt;
    Counting system;
    rt.AddSystem(&system);
    engine::check::SetFatal(false);
    testing::internal::CaptureStderr();
    rt.AddSystem(&system);
    rt.AddSystem(&system);
    const std::string said = testing::internal::GetCapturedStderr();
    engine::check::SetFatal(true);
    rt.RunFrame(Runtime::kFixedDelta);
    EXPECT_EQ(system.frames, 1);  // registered once
    EXPECT_NE(said.find("added twice"), std::string::npos) << said;
    EXPECT_EQ(said.find("added twice"), said.rfind("added twice")) << said;
    EXPECT_NE(said.find("Runtime.cpp:"), std::string::npos) << "names no place: " << said;
}

TEST(CheckTest, TheRuntimeHandsOutTheLatestSystemOfEachKindUntilItGoes) {
    Runtime rt;
    EXPECT_EQ(rt.Systems().Find<Counting>(), nullptr);
    Counting first, second;
    rt.Systems().Provide(&first);
    rt.Systems().Provide(&second);
    EXPECT_EQ(rt.Systems().Get<Counting>(), &second);
    EXPECT_EQ(rt.Systems().Find<Adder>(), nullptr);
    rt.Systems().Withdraw(&first);  // not the one provided: no change
    EXPECT_EQ(rt.Systems().Find<Counting>(), &second);
    rt.Systems().Withdraw(&second);
    EXPECT_EQ(rt.Systems().Find<Counting>(), nullptr);
}

}  // namespace
