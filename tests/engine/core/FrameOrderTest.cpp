// The frame's slots run in the listed order, and the runtime's per-frame lists (components still to
// start, components that update) keep the order and the first-frame rules of a walk over every
// component.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/System.hpp"
#include "engine/core/Task.hpp"

namespace {

using namespace engine;

std::vector<std::string>* g_log = nullptr;
void Log(const std::string& s) {
    g_log->push_back(s);
}

struct Slots : System {
    void BeginFrame() override { Log("begin"); }
    void ProcessInput() override { Log("input"); }
    void FixedStep(float) override { Log("step"); }
    void LateUpdate() override { Log("late"); }
    void Draw(float) override { Log("draw"); }
};

// Logs its Start and Update; may add a sibling from either.
struct Probe : Component {
    explicit Probe(std::string n) : name(std::move(n)) {}
    void Start() override {
        Log(name + ".start");
        if (addOnStart) Object().AddComponent<Probe>(name + "+s");
    }
    void Update() override {
        Log(name + ".update");
        if (addOnUpdate) Object().AddComponent<Probe>(name + "+u");
        if (onUpdate) onUpdate();
    }
    std::string name;
    bool addOnStart = false, addOnUpdate = false;
    std::function<void()> onUpdate;
};

// Does not override Update: dropped from the update walk, which must not disturb the others.
struct Still : Component {
    void Start() override { Log("still.start"); }
};

// A task that logs every frame it resumes in.
struct Ticker : Component {
    Task Loop() {
        for (;;) {
            co_await NextFrame();
            Log("task");
        }
    }
};

class FrameOrderTest : public ::testing::Test {
protected:
    FrameOrderTest() { g_log = &log; }
    ~FrameOrderTest() override { g_log = nullptr; }
    std::vector<std::string> Frame() {
        log.clear();
        rt.RunFrame(Runtime::kFixedDelta);
        return log;
    }
    std::vector<std::string> log;
    Runtime rt;
};

TEST_F(FrameOrderTest, SlotsRunInTheListedOrder) {
    Slots slots;
    rt.AddSystem(&slots);
    rt.CreateObject("A")->AddComponent<Probe>("a");
    auto* ticker = rt.CreateObject("T")->AddComponent<Ticker>();
    ticker->StartTask(ticker->Loop());
    rt.AddFrameJob([] {
        Log("job");
        return true;
    });
    rt.AddCameraStep([](float) { Log("camera"); });
    rt.Post([] { Log("queue"); });
    EXPECT_EQ(Frame(), (std::vector<std::string>{"queue", "begin", "input", "step", "a.start", "a.update",
                                                 "task", "camera", "job", "late", "draw"}));
    rt.RemoveSystem(&slots);
}

TEST_F(FrameOrderTest, StartsAndUpdatesKeepRegistrationOrderAndFirstFrameRules) {
    SceneObject* o = rt.CreateObject("O");
    auto* a = o->AddComponent<Probe>("a");
    o->AddComponent<Still>();
    auto* b = o->AddComponent<Probe>("b");
    SceneObject* later = rt.CreateObject("Later");
    later->SetActive(false);
    later->AddComponent<Probe>("c");
    a->addOnStart = true;
    b->addOnUpdate = true;
    // Made during Start or Update: started next frame, updated from then on, after the older ones.
    EXPECT_EQ(Frame(),
              (std::vector<std::string>{"a.start", "still.start", "b.start", "a.update", "b.update"}));
    a->addOnStart = b->addOnUpdate = false;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a+s.start", "b+u.start", "a.update", "b.update",
                                                 "a+s.update", "b+u.update"}));
    // Disabled, it is skipped, not forgotten; an object activated late still starts before it updates.
    a->SetEnabled(false);
    later->SetActive(true);
    EXPECT_EQ(Frame(),
              (std::vector<std::string>{"c.start", "b.update", "c.update", "a+s.update", "b+u.update"}));
    // Destroyed, it updates no more from the moment it was asked for.
    a->SetEnabled(true);
    rt.Destroy(b);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.update", "c.update", "a+s.update", "b+u.update"}));
}

// The walk holds only what is switched on; a switch made by an Update acts as in a walk over every
// component: one registered later is seen this frame, one registered earlier from the next.
TEST_F(FrameOrderTest, SwitchesMadeDuringTheWalkKeepRegistrationOrder) {
    std::vector<Probe*> p;
    std::vector<SceneObject*> objects;
    for (const char* n : {"a", "b", "s", "c", "d", "e"}) {
        objects.push_back(rt.CreateObject(n));
        p.push_back(objects.back()->AddComponent<Probe>(n));
    }
    Probe *a = p[0], *b = p[1], *s = p[2], *c = p[3], *e = p[5];
    Frame();
    a->SetEnabled(false);
    objects[4]->SetActive(false);
    s->onUpdate = [&] {
        a->SetEnabled(true);           // earlier: next frame
        b->SetEnabled(false);          // earlier, already updated
        c->SetEnabled(false);          // later: skipped now
        objects[4]->SetActive(true);   // later: updated now
        objects[2]->SetActive(false);  // itself: the walk goes on past it
        e->SetEnabled(false);
        e->SetEnabled(true);  // off and on again before its turn: updated once
    };
    EXPECT_EQ(Frame(), (std::vector<std::string>{"b.update", "s.update", "d.update", "e.update"}));
    s->onUpdate = nullptr;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.update", "d.update", "e.update"}));
    objects[2]->SetActive(true);
    b->SetEnabled(true);
    c->SetEnabled(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.update", "b.update", "s.update", "c.update", "d.update",
                                                 "e.update"}));
}

TEST_F(FrameOrderTest, CameraStepsGetTheFrameDeltaUntilRemovedEvenFromInside) {
    std::vector<float> seen;
    int self = 0;
    self = rt.AddCameraStep([&](float dt) {
        seen.push_back(dt);
        if (seen.size() == 2) rt.RemoveCameraStep(self);
    });
    rt.RunFrame(0.01);
    rt.RunFrame(0.02);
    rt.RunFrame(0.03);
    EXPECT_EQ(seen, (std::vector<float>{0.01f, 0.02f}));
}

}  // namespace
