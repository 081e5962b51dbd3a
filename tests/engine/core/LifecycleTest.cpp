/*
 * Drives a Runtime by hand, frame by frame, and checks when components hear their hooks, when
 * destroyed objects vanish, what look-ups find, and how transforms, templates, posted work, quit,
 * pause and game time behave. A Probe writes its hook calls, as name and hook, into the shared
 * list g_calls, and the tests compare that list with an expected order. Update is the exception:
 * it raises a counter in the probe, so the end of the list still shows the latest other hook
 * however many frames ran. The fixture empties the list and loads an empty scene before a test
 * starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentCache.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

// One list for all probes, so that the order across several objects can be compared. It lives
// outside the components because OnDestroy entries are read after the probe that wrote them is
// gone.
std::vector<std::string> g_calls;

class Probe : public Component {
public:
    explicit Probe(std::string n = "p") : name(std::move(n)) {}
    std::string name;
    // Goes with the probe, so read it only while the component is alive.
    int updates = 0;
    void Awake() override { g_calls.push_back(name + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name + ".OnEnable"); }
    void Start() override { g_calls.push_back(name + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_calls.push_back(name + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(name + ".OnDestroy"); }
    void OnApplicationQuit() override { g_calls.push_back(name + ".Quit"); }
    void OnApplicationPause(bool paused) override {
        // One hook carries both directions; two names in the list let a test see which came first.
        g_calls.push_back(name + (paused ? ".Pause" : ".Resume"));
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives the fixture, so entries of an earlier test would otherwise show up
        // here and break the tests that expect it to be empty.
        g_calls.clear();
        rt.Scenes().Register("Main", [](Scene&) {});
        rt.Scenes().LoadScene("Main");
    }
    // Passes the fixed delta, so n frames stand for n equal steps of time.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.RunFrame(Runtime::kFixedDelta);
    }
    Runtime rt;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    SceneObject* o = rt.CreateObject("A");
    Probe* p = o->AddComponent<Probe>("a");
    // Adding to an active object wakes the component inside the call: both hooks are heard before
    // a frame runs, while Start and Update wait for one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    EXPECT_EQ(p->updates, 0);
    Frame();
    EXPECT_EQ(g_calls.back(), "a.Start");
    EXPECT_EQ(p->updates, 1);
    rt.Destroy(o);
    EXPECT_TRUE(Ref<Probe>(p)) << "destroy takes effect at the end of the frame";
    // This frame carries out the removal. Afterwards o and p dangle, so the checks below read the
    // list and no longer touch the pointers.
    Frame();
    EXPECT_EQ(g_calls.back(), "a.OnDestroy");
    EXPECT_EQ(g_calls[g_calls.size() - 2], "a.OnDisable");
}

TEST_F(LifecycleTest, InactiveObjectsGetNoHooksUntilActivated) {
    SceneObject* parent = rt.CreateObject("Parent");
    // Switched off before the child is attached and the probe added. In another order the probe
    // would sit on an active object for a moment and log Awake at once.
    parent->SetActive(false);
    SceneObject* child = rt.CreateObject("Child");
    child->GetTransform().SetParent(&parent->GetTransform());
    Probe* p = child->AddComponent<Probe>("c");
    // The child's own switch stays on; it is inactive because of its parent. The two queries must
    // therefore differ here.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Frame(2);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(p->updates, 0);
    parent->SetActive(true);
    // The delayed Awake runs inside SetActive, followed by OnEnable, without a frame in between.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Frame();
    EXPECT_EQ(p->updates, 1);
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "c.OnDisable");
}

// A component that waited idle for frames starts in the first frame after it became ready, however
// it became ready (the start walk runs only after such a change).
TEST_F(LifecycleTest, IdleComponentsStartOnceReadyHoweverTheyGotThere) {
    // Stays inactive for the whole test, so an object parented to it becomes idle without its own
    // switch being touched.
    SceneObject* off = rt.CreateObject("Off");
    off->SetActive(false);
    using Step = std::function<void(SceneObject&, Probe&)>;
    // Each case pairs a way to make a component idle with the step that undoes it, so a new way to
    // become ready needs just another row.
    const struct {
        const char* name;
        Step idle, ready;
    } cases[] = {
        {"enabled", [](SceneObject&, Probe& p) { p.SetEnabled(false); },
         [](SceneObject&, Probe& p) { p.SetEnabled(true); }},
        {"activated", [](SceneObject& o, Probe&) { o.SetActive(false); },
         [](SceneObject& o, Probe&) { o.SetActive(true); }},
        {"moved out of an inactive parent",
         [off](SceneObject& o, Probe&) { o.GetTransform().SetParent(&off->GetTransform()); },
         [](SceneObject& o, Probe&) { o.GetTransform().SetParent(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = rt.CreateObject(c.name);
        Probe* p = o->AddComponent<Probe>(c.name);
        c.idle(*o, *p);
        // Several idle frames let the start walk go by without this probe, so the later start has
        // to come from the change itself.
        Frame(3);
        g_calls.clear();
        c.ready(*o, *p);
        Frame();
        // Searches the whole list because OnEnable may be logged too. Looking for the case's own
        // name keeps probes of earlier cases, still alive in the same runtime, from counting.
        EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), std::string(c.name) + ".Start"), g_calls.end());
        // Exactly one: the idle frames gave no update, and the first update came in the same frame
        // as the start.
        EXPECT_EQ(p->updates, 1);
    }
}

TEST_F(LifecycleTest, WeakHandlesReadNullOnceDestroyedWithTheirSubtree) {
    SceneObject* root = rt.CreateObject("Root");
    SceneObject* child = rt.CreateObject("Child");
    child->GetTransform().SetParent(&root->GetTransform());
    Ref<SceneObject> rootRef(root), childRef(child);
    Ref<Probe> probe(child->AddComponent<Probe>("c"));
    // Names the root alone; the child and its component must go with it. After the next frame the
    // raw pointers dangle and the handles are what may still be asked.
    rt.Destroy(root);
    Frame();
    EXPECT_TRUE(rootRef == nullptr);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_FALSE(probe);
    EXPECT_EQ(rt.Find("Child"), nullptr);
}

TEST_F(LifecycleTest, FindByNameTagAndTypeSeeOnlyActiveObjects) {
    SceneObject* a = rt.CreateObject("Ball");
    a->SetTag("Player");
    a->AddComponent<Probe>("a");
    SceneObject* b = rt.CreateObject("Other");
    b->AddComponent<Probe>("b");
    EXPECT_EQ(rt.Find("Ball"), a);
    EXPECT_EQ(rt.FindWithTag("Player"), a);
    EXPECT_EQ(rt.FindObjectsOfType<Probe>().size(), 2u);
    // The probe on this object stays alive but drops out of the look-ups at once, so the count
    // falls from 2 to 1 without a frame.
    a->SetActive(false);
    EXPECT_EQ(rt.Find("Ball"), nullptr);
    EXPECT_EQ(rt.FindWithTag("Player"), nullptr);
    // Must stop the test on failure, since the next line indexes the first element.
    ASSERT_EQ(rt.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<Probe>()[0]->name, "b");
}

TEST_F(LifecycleTest, ComponentsInChildrenWithAndWithoutInactive) {
    SceneObject* root = rt.CreateObject("Root");
    root->AddComponent<Probe>("r");
    SceneObject* hidden = rt.CreateObject("Hidden");
    hidden->GetTransform().SetParent(&root->GetTransform());
    hidden->AddComponent<Probe>("h");
    hidden->SetActive(false);
    SceneObject* shown = rt.CreateObject("Shown");
    shown->GetTransform().SetParent(&root->GetTransform());
    shown->AddComponent<Probe>("s");
    auto names = [](const std::vector<Probe*>& v) {
        std::vector<std::string> out;
        for (auto* p : v) out.push_back(p->name);
        return out;
    };
    // The order is the object itself, then its children as they were attached. The flag decides
    // whether the switched-off one is listed, and leaving it out does not reorder the rest.
    EXPECT_EQ(names(root->GetComponentsInChildren<Probe>(true)), (std::vector<std::string>{"r", "h", "s"}));
    EXPECT_EQ(names(root->GetComponentsInChildren<Probe>(false)), (std::vector<std::string>{"r", "s"}));
}

TEST_F(LifecycleTest, TransformWorldAndLocalAgree) {
    SceneObject* parent = rt.CreateObject("P");
    parent->GetTransform().SetPosition({1, 2, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* child = rt.CreateObject("C");
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // Parent position plus scaled local offset: 1 + 2 * 1 = 3.
    EXPECT_FLOAT_EQ(child->GetTransform().Position().x, 3.0f);
    child->GetTransform().SetPosition({0, 0, 0});
    // The way back subtracts the parent's position and divides by its scale: x is (0 - 1) / 2 =
    // -0.5 and y is (0 - 2) / 2 = -1.
    EXPECT_FLOAT_EQ(child->GetTransform().LocalPosition().x, -0.5f);
    EXPECT_FLOAT_EQ(child->GetTransform().LocalPosition().y, -1.0f);
    // Re-parenting keeps the world position.
    child->GetTransform().SetParent(nullptr);
    EXPECT_FLOAT_EQ(child->GetTransform().Position().x, 0.0f);
    parent->GetTransform().SetRotation(Quat::Euler(0, 0, 90));
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0) becomes (2, 0), a quarter turn makes
    // it (0, 2), and the parent at (1, 2) puts it at (1, 4). The turn brings float rounding, hence
    // the tolerance.
    EXPECT_NEAR(child->GetTransform().Position().x, 1.0f, 1e-5);
    EXPECT_NEAR(child->GetTransform().Position().y, 4.0f, 1e-5);
}

TEST_F(LifecycleTest, TemplatesWakeOnlyOnceTheWholeRecipeIsBuilt) {
    Template tpl{"Thing", [](SceneObject& root) {
                     root.AddComponent<Probe>("first");
                     // The recipe is handed just the root, so it reaches the runtime through
                     // Current(). Objects it creates this way are held asleep as well, not only
                     // the root.
                     SceneObject* child = Runtime::Current().CreateObject("Part");
                     child->GetTransform().SetParent(&root.GetTransform(), false);
                     child->AddComponent<Probe>("part");
                     EXPECT_TRUE(g_calls.empty()) << "nothing wakes while the recipe runs";
                 }};
    SceneObject* made = rt.Instantiate(tpl, {3, 4, 0});
    EXPECT_EQ(made->Name(), "Thing");
    EXPECT_FLOAT_EQ(made->GetTransform().Position().y, 4.0f);
    // Waking goes component by component, Awake and OnEnable together, with the root before its
    // child.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"first.Awake", "first.OnEnable", "part.Awake", "part.OnEnable"}));
}

TEST_F(LifecycleTest, QuitReachesEveryAwakeComponentAndTraces) {
    // No frame has run yet when the quit is asked for, so being awake is enough to hear it; the
    // probe need not have started before.
    rt.CreateObject("A")->AddComponent<Probe>("a");
    rt.Quit();
    Frame();
    EXPECT_TRUE(rt.HasQuit());
    EXPECT_EQ(g_calls.back(), "a.Quit");
}

// A hidden page may be closed before another frame runs: the pause is heard at once, by awake
// components only, and not after the quit.
TEST_F(LifecycleTest, PauseReachesAwakeComponentsAtOnceAndNotAfterTheQuit) {
    rt.CreateObject("A")->AddComponent<Probe>("a");
    SceneObject* off = rt.CreateObject("Off");
    off->SetActive(false);
    // Added to an inactive object, so it never wakes and must be missing from both notifications.
    off->AddComponent<Probe>("off");
    g_calls.clear();
    rt.NotifyApplicationPause(true);
    rt.NotifyApplicationPause(false);
    // No frame ran between the calls and this check, so the hooks were called inside
    // NotifyApplicationPause.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Pause", "a.Resume"}));
    rt.Quit();
    Frame();
    g_calls.clear();
    rt.NotifyApplicationPause(true);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, MainThreadQueueDrainsAtTheStartOfTheNextFrame) {
    int ran = 0;
    rt.Post([&] {
        ++ran;
        rt.Post([&] { ran += 10; });  // waits for the frame after
    });
    EXPECT_EQ(ran, 0);
    Frame();
    // A queue that also ran work posted during the drain would give 11 here already. The inner
    // closure adds its 10 one frame later.
    EXPECT_EQ(ran, 1);
    Frame();
    EXPECT_EQ(ran, 11);
}

TEST_F(LifecycleTest, GameTimeClampsAndStopsWhilePaused) {
    rt.RunFrame(5.0);
    // A frame of five seconds is cut down to the largest allowed step, so a long stall does not
    // reach the game as one huge delta.
    EXPECT_FLOAT_EQ(rt.DeltaTime(), Runtime::kMaxDelta);
    const double t = rt.Time();
    rt.SetTimePaused("ad", true);
    rt.RunFrame(0.1);
    // Compared exactly: a paused frame adds nothing at all, not just very little.
    EXPECT_EQ(rt.Time(), t);
    rt.SetTimePaused("ad", false);
    rt.RunFrame(0.1);
    // Time resumes from where it stopped. The paused 0.1 is not made up for, which would have
    // given t + 0.2. The same key that paused it must be released.
    EXPECT_NEAR(rt.Time(), t + 0.1, 1e-9);
}

}  // namespace

namespace {
// Has no hooks and writes nothing to the list; the test needs a plain type to look up.
class Marker : public Component {};
}  // namespace

// A remembered look-up must never hand out a component that is going or belongs to another object.
TEST_F(LifecycleTest, ACachedLookUpFollowsDestructionAndTheObjectAsked) {
    ComponentCache<Marker> cache;
    SceneObject* a = rt.CreateObject("A");
    SceneObject* b = rt.CreateObject("B");
    EXPECT_EQ(cache.Of(*a), nullptr);
    auto* first = a->AddComponent<Marker>();
    EXPECT_EQ(cache.Of(*a), first);  // none found before is looked for again
    auto* other = b->AddComponent<Marker>();
    EXPECT_EQ(cache.Of(*b), other);
    // One cache asked about two objects in turn has to check whom its remembered component belongs
    // to, or it would return b's here.
    EXPECT_EQ(cache.Of(*a), first);

    rt.Destroy(first);
    EXPECT_EQ(cache.Of(*a), nullptr);  // already, before the end of the frame
    // Added while the first one still waits for its removal, so for a moment the object holds both
    // and the look-up must pass over the dying one.
    auto* second = a->AddComponent<Marker>();
    Frame();
    EXPECT_EQ(cache.Of(*a), second);
}
