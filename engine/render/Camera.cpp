#include "engine/render/Camera.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/CameraTag.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {
Quat Conjugate(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// A view, not a string: compared without a guarded static or a call (Main is asked every frame).
constexpr std::string_view kMainTag = kMainCameraTag;

// Main's last answer, one per runtime. Kept only for a tagged camera: a tagged camera wins whatever
// the cameras' isMain flags say, and nothing else that decides the answer (a camera made, gone,
// switched, (de)activated or destroyed, a tag set) can change without one of the counts moving.
struct MainCache {
    Camera* camera = nullptr;
    std::uint64_t components = 0;
    std::uint64_t tags = 0;
};
}  // namespace

// Every live camera is listed with the runtime in creation order, which is the runtime's
// component order for them. A component is only made on an object, so a runtime is there.
Camera::Camera() {
    if (!Runtime::Exists()) return;
    Runtime::Current().Instances<Camera>().push_back(this);
    Services::Get<MainCache>().camera = nullptr;
}

Camera::~Camera() {
    if (!Runtime::Exists()) return;
    std::erase(Runtime::Current().Instances<Camera>(), this);
    Services::Get<MainCache>().camera = nullptr;
}

Camera* Camera::Main() {
    if (!Runtime::Exists()) return nullptr;
    Runtime& rt = Runtime::Current();
    MainCache& cache = Services::Get<MainCache>();
    if (cache.camera && cache.components == rt.ComponentChanges() && cache.tags == SceneObject::TagChanges())
        return cache.camera;
    cache.camera = nullptr;
    Camera* flagged = nullptr;
    for (Camera* c : rt.Instances<Camera>()) {
        if (!c->Alive() || c->PendingDestroy() || !c->IsActiveAndEnabled()) continue;
        if (std::string_view(c->Object().Tag()) == kMainTag) {
            cache = {c, rt.ComponentChanges(), SceneObject::TagChanges()};
            return c;
        }
        if (!flagged && c->isMain) flagged = c;
    }
    return flagged;
}

float Camera::PixelsPerUnit() const {
    const float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return static_cast<float>(Screen::Height()) / (2.0f * half);
}

float Camera::HalfWidth() const {
    const Vec2 screen = Screen::Size();
    return orthographicSize * screen.x / screen.y;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPx) const {
    const float ppu = PixelsPerUnit();
    const Vec3 local{(screenPx.x - Screen::Width() * 0.5f) / ppu,
                     (screenPx.y - Screen::Height() * 0.5f) / ppu, screenPx.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation().Rotate(local);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    const Vec3 local = Conjugate(t.Rotation()).Rotate(world - t.Position());
    const float ppu = PixelsPerUnit();
    return {local.x * ppu + Screen::Width() * 0.5f, local.y * ppu + Screen::Height() * 0.5f, local.z};
}

Vec2 Camera::WorldToPixel(Vec3 world) const {
    const Vec3 s = WorldToScreenPoint(world);
    return {s.x, static_cast<float>(Screen::Height()) - s.y};
}

}  // namespace engine
