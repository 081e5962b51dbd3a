#include <string>
#include <vector>

#include "PhysicsFixture.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Disposable.hpp"

namespace physics_test {
namespace {

// Records, in order, "<receiver> enter <other>" and "<receiver> exit <other>".
struct Log {
    std::vector<std::string> lines;
    void Watch(Collider2D* c) {
        c->OnTriggerEnter()
            .Subscribe([this, name = c->Object().Name()](Collider2D* other) {
                lines.push_back(name + " enter " + other->Object().Name());
            })
            .Release();
        c->OnTriggerExit()
            .Subscribe([this, name = c->Object().Name()](Collider2D* other) {
                lines.push_back(name + " exit " + other->Object().Name());
            })
            .Release();
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
};

class TriggerContactTest : public PhysicsFixture {
protected:
    TriggerContactTest() { physics.SetGravity({0, 0}); }

    void Place(Rigidbody2D* rb, Vec2 at) { rb->GetTransform().SetPosition({at.x, at.y, 0}); }
    Collider2D* ColliderOf(Rigidbody2D* rb) { return rb->Object().GetComponent<Collider2D>(); }
};

TEST_F(TriggerContactTest, BeginsOncePerEntryAndAgainOnlyAfterSeparating) {
    auto* block = TriggerBox("Block", {0, 0});
    auto* ball = Ball("Ball", {-3, 0}, 0.25f);
    Log log;
    log.Watch(block);
    log.Watch(ColliderOf(ball));

    ball->SetVelocity({6, 0});
    Step(60);  // right through the block and out
    EXPECT_EQ(log.Count("Block enter Ball"), 1);
    EXPECT_EQ(log.Count("Ball enter Block"), 1);
    EXPECT_EQ(log.Count("Block exit Ball"), 1);

    // Resting inside, growing inside: still the same contact.
    Place(ball, {0, 0});
    ball->SetVelocity({0, 0});
    Step(30);
    ball->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    Step(30);
    EXPECT_EQ(log.Count("Block enter Ball"), 2);

    Place(ball, {5, 0});
    Step();
    Place(ball, {0.2f, 0});
    Step();
    EXPECT_EQ(log.Count("Block enter Ball"), 3);
    EXPECT_EQ(log.Count("Block exit Ball"), 2);
}

TEST_F(TriggerContactTest, SolidContactsAreNotTriggers) {
    auto* wall = Make("Wall", {0, 0})->AddComponent<BoxCollider2D>();
    auto* ball = Ball("Ball", {-2, 0}, 0.25f);
    Log log;
    log.Watch(wall);
    log.Watch(ColliderOf(ball));
    ball->SetVelocity({5, 0});
    Step(60);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_LT(ball->Position().x, -0.7f);  // it bounced off
}

TEST_F(TriggerContactTest, DeactivatedObjectReportsNothingAndBeginsAfresh) {
    auto* point = TriggerBox("Point", {0, 0});
    auto* ball = Ball("Ball", {-3, 0}, 0.25f);
    Log log;
    log.Watch(point);
    log.Watch(ColliderOf(ball));

    point->Object().SetActive(false);  // in the pool
    Place(ball, {0, 0});
    Step(10);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(point->HasFixture());

    // Taken from the pool where the ball is: that is a new entry.
    point->Object().SetActive(true);
    Step();
    EXPECT_EQ(log.Count("Ball enter Point"), 1);
    EXPECT_EQ(log.Count("Point enter Ball"), 1);

    // Pooled while the ball is inside, then taken out elsewhere: no contact, no event.
    log.lines.clear();
    point->Object().SetActive(false);
    point->GetTransform().SetPosition({10, 10, 0});
    point->Object().SetActive(true);
    Step(5);
    EXPECT_EQ(log.Count("Point enter Ball"), 0);
    EXPECT_EQ(log.Count("Ball enter Point"), 0);
}

TEST_F(TriggerContactTest, ComponentDisabledColliderIsLikeADeactivatedOne) {
    auto* block = TriggerBox("Block", {0, 0});
    auto* ball = Ball("Ball", {0, 0}, 0.25f);
    Log log;
    log.Watch(block);
    block->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(physics.OverlapPoint({0, 0}).size() == 1u);  // the ball alone
    block->SetEnabled(true);
    Step();
    EXPECT_EQ(log.lines, std::vector<std::string>{"Block enter Ball"});
    (void)ball;
}

// Two blocks begin touching the ball in the same step; whichever hears first returns the other (and
// itself) to the pool, as a burst does.
TEST_F(TriggerContactTest, ReturningObjectsInsideADispatchIsSafe) {
    struct Case {
        const char* name;
        bool returnOther;  // else the handler returns its own object
        bool takeBackAtOnce;
    };
    for (const Case& c : {Case{"other returned", true, false}, Case{"self returned", false, false},
                          Case{"other returned and taken again", true, true}}) {
        SCOPED_TRACE(c.name);
        auto* a = TriggerBox("A", {-0.3f, 0}, {0.5f, 0.5f});
        auto* b = TriggerBox("B", {0.3f, 0}, {0.5f, 0.5f});
        auto* ball = Ball("Ball", {0, 5}, 0.4f);
        Log log;
        log.Watch(ColliderOf(ball));
        int heard = 0;
        std::string first;
        for (BoxCollider2D* box : {a, b}) {
            BoxCollider2D* other = box == a ? b : a;
            box->OnTriggerEnter()
                .Subscribe([&, box, other](Collider2D*) {
                    ++heard;
                    if (first.empty()) first = box->Object().Name();
                    SceneObject& target = c.returnOther ? other->Object() : box->Object();
                    target.SetActive(false);
                    if (c.takeBackAtOnce) target.SetActive(true);
                })
                .Release();
        }
        Place(ball, {0, 0});
        Step();
        if (c.returnOther) {
            // The returned block hears nothing, the ball hears only the survivor (and no exit from a
            // contact it was never told of).
            EXPECT_EQ(heard, 1);
            EXPECT_EQ(log.lines, std::vector<std::string>{"Ball enter " + first});
        } else {
            // Both blocks were touched, both burst. The ball hears a block only if its turn in that
            // contact came before the block left, and never an exit it was not told the enter of.
            EXPECT_EQ(heard, 2);
            for (const char* name : {"A", "B"}) {
                EXPECT_LE(log.Count(std::string("Ball exit ") + name),
                          log.Count(std::string("Ball enter ") + name));
            }
        }
        if (!c.takeBackAtOnce) {
            Step(3);
            EXPECT_EQ(heard, c.returnOther ? 1 : 2);
        }
        rt.Destroy(&a->Object());
        rt.Destroy(&b->Object());
        rt.Destroy(&ball->Object());
        Step();
    }
}

TEST_F(TriggerContactTest, StreamOfAnObjectEndsWithTheSubscribingComponent) {
    struct Listener : engine::Component {
        int* count = nullptr;
        void Start() override {
            auto* stream = Collider2D::TriggerEnterStream(Object());
            ASSERT_NE(stream, nullptr);
            stream->Subscribe([this](Collider2D*) { ++*count; }).AddTo(this);
        }
    };
    auto* point = TriggerBox("Point", {0, 0});
    int count = 0;
    auto* listener = point->Object().AddComponent<Listener>();
    listener->count = &count;
    Step();  // the listener starts
    auto* ball = Ball("Ball", {0, 0}, 0.25f);
    Step();
    EXPECT_EQ(count, 1);

    rt.Destroy(listener);
    Place(ball, {4, 0});
    Step();
    Place(ball, {0, 0});
    Step();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(point->OnTriggerEnter().ObserverCount(), 0);
    SceneObject* bare = Make("Bare", {0, 0});
    EXPECT_EQ(Collider2D::TriggerEnterStream(*bare), nullptr);
}

TEST_F(TriggerContactTest, ContactsBeginInTheOrderTheBallMetThem) {
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        auto* box = TriggerBox("B" + std::to_string(i), {1.0f + 1.5f * i, 0}, {0.5f, 0.5f});
        box->OnTriggerEnter()
            .Subscribe([&order, box](Collider2D*) { order.push_back(box->Object().Name()); })
            .Release();
    }
    auto* ball = Ball("Ball", {0, 0}, 0.2f);
    ball->SetVelocity({6, 0});
    Step(90);
    EXPECT_EQ(order, (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
}

}  // namespace
}  // namespace physics_test
