// A ball on a spring. Drag it with the mouse (or a finger) and let go: it swings back through its
// rest point a quarter period later. Grabbing plays "ScoreRecord", letting go plays "Bomb", the
// "Background" phrase plays at start. F11 toggles fullscreen; the window resizes.
//   spring_demo                    a window
//   spring_demo --headless --script FILE --trace FILE --screenshot FILE
// The trace shows `demo` {anchor_x, anchor_y, rest_x, rest_y, radius} once at start and
// `ball` {what: "grabbed" | "released", x, y} as it happens.
#include <string>

#include "DemoHost.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/WorldDrawable.hpp"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kAnchor{0.0f, 3.0f};  // metres
constexpr float kRestLength = 2.5f;  // metres
constexpr float kFrequency = 1.25f;  // Hz: a quarter period is 0.2 s
constexpr float kDamping = 0.1f;
constexpr float kBallRadius = 0.5f;  // metres
constexpr float kPickDepth = 10.0f;  // the z = 0 plane in front of the camera

const Color kSky = Color::FromBytes(24, 30, 48);
const Color kBall = Color::FromBytes(255, 140, 40);
const Color kSpring = Color::FromBytes(200, 210, 230);
const Color kPin = Color::FromBytes(120, 130, 150);

// Where gravity and the spring balance, straight below the anchor.
Vec2 RestPoint(Vec2 gravity) {
    const float omega = 2.0f * 3.14159265f * kFrequency;
    return {kAnchor.x, kAnchor.y - kRestLength + gravity.y / (omega * omega)};
}

// The spring itself, from the anchor to the ball, under the ball.
class SpringLine : public engine::WorldDrawable {
public:
    engine::Ref<engine::SceneObject> ball;

    void DrawWorld(engine::Renderer& r, const engine::Camera& cam, float alpha) override {
        engine::SceneObject* b = ball.Get();
        if (!b) return;
        Vec3 end = b->GetTransform().Position();
        auto* body = b->GetComponent<engine::Rigidbody2D>();
        if (engine::PhysicsWorld* world = engine::PhysicsWorld::Current(); world && body) {
            end = world->InterpolatedPosition(*body, alpha);
        }
        r.Line(cam.WorldToPixel({kAnchor.x, kAnchor.y, 0}), cam.WorldToPixel(end), 4.0f, kSpring);
    }
};

// Takes the ball while a finger holds it: kinematic under the finger, dynamic again on release.
class BallDrag : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> body;

    void Start() override {
        auto& touch = engine::TouchGestures::Get();
        touch.OnTouchStart().Subscribe([this](const engine::TouchInfo& t) { OnTouchStart(t); }).AddTo(this);
        touch.OnTouchUp().Subscribe([this](const engine::TouchInfo& t) { OnTouchUp(t); }).AddTo(this);
    }

    void Update() override {
        engine::Input* input = engine::Input::Current();
        engine::Camera* cam = engine::Camera::Main();
        if (!held_ || !input || !cam) return;
        const Vec2 p = input->PointerPosition();
        const Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, kPickDepth});
        GetTransform().SetPosition({w.x - grabOffset_.x, w.y - grabOffset_.y, 0});
    }

private:
    void OnTouchStart(const engine::TouchInfo& t) {
        engine::Camera* cam = engine::Camera::Main();
        if (held_ || t.finger != 0 || t.picked.Get() != &Object() || !body || !cam) return;
        const Vec3 w = cam->ScreenToWorldPoint({t.screenPx.x, t.screenPx.y, kPickDepth});
        const Vec3 at = GetTransform().Position();
        grabOffset_ = {w.x - at.x, w.y - at.y};
        held_ = true;
        body->SetBodyType(engine::BodyType::Kinematic);
        Report("grabbed");
        if (auto* audio = engine::AudioManager::Instance()) audio->Play("ScoreRecord");
    }

    void OnTouchUp(const engine::TouchInfo& t) {
        if (!held_ || t.finger != 0 || !body) return;
        held_ = false;
        body->SetBodyType(engine::BodyType::Dynamic);
        body->SetVelocity({0, 0});
        Report("released");
        if (auto* audio = engine::AudioManager::Instance()) audio->Play("Bomb");
    }

    void Report(const char* what) {
        const Vec3 at = GetTransform().Position();
        engine::Trace::Emit("ball", {{"what", what}, {"x", at.x}, {"y", at.y}});
    }

    bool held_ = false;
    Vec2 grabOffset_{};
};

void BuildSpringScene(engine::Scene& scene) {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginConstruction();

    engine::SceneObject* camObj = rt.CreateObject("Main Camera", &scene);
    camObj->SetTag("MainCamera");
    camObj->GetTransform().SetPosition({0, 0, -10});
    camObj->AddComponent<engine::Camera>()->backgroundColor = kSky;

    engine::SceneObject* anchor = rt.CreateObject("Anchor", &scene);
    anchor->GetTransform().SetPosition({kAnchor.x, kAnchor.y, 0});
    anchor->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::BodyType::Static);
    auto* pin = anchor->AddComponent<engine::ShapeRenderer>();
    pin->kind = engine::ShapeRenderer::Kind::Ring;
    pin->size = {0.4f, 0.4f};
    pin->thickness = 0.08f;
    pin->color = kPin;
    pin->sortingOrder = 2;

    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    const Vec2 rest = RestPoint(world ? world->Gravity() : Vec2{0, -9.81f});
    engine::SceneObject* ball = rt.CreateObject("Ball", &scene);
    ball->SetTag("Player");
    ball->GetTransform().SetPosition({rest.x, rest.y, 0});
    auto* body = ball->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(kBallRadius);
    auto* spring = ball->AddComponent<engine::SpringJoint2D>();
    spring->SetConnectedBody(anchor->GetComponent<engine::Rigidbody2D>());
    spring->SetFrequency(kFrequency);
    spring->SetDampingRatio(kDamping);
    spring->SetDistance(kRestLength);
    auto* look = ball->AddComponent<engine::ShapeRenderer>();
    look->size = {2 * kBallRadius, 2 * kBallRadius};
    look->color = kBall;
    look->sortingOrder = 1;
    ball->AddComponent<BallDrag>()->body = body;

    engine::SceneObject* line = rt.CreateObject("Spring", &scene);
    line->AddComponent<SpringLine>()->ball = ball;

    rt.EndConstruction();
    engine::Trace::Emit("demo", {{"anchor_x", kAnchor.x},
                                 {"anchor_y", kAnchor.y},
                                 {"rest_x", rest.x},
                                 {"rest_y", rest.y},
                                 {"radius", kBallRadius}});
    if (auto* audio = engine::AudioManager::Instance()) audio->Play("Background");
}

}  // namespace

int main(int argc, char** argv) {
    return demo::RunDemo("spring_demo", argc, argv, BuildSpringScene);
}
