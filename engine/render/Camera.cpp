#include "engine/render/Camera.hpp"

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
int g_width = 540;
int g_height = 960;

Quat Conjugate(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}

// Every live camera in creation order, which is the runtime's component order for them.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}

const std::string& MainTag() {
    static const std::string tag = "MainCamera";
    return tag;
}
}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
}

Camera::~Camera() {
    std::erase(Cameras(), this);
}

Camera* Camera::Main() {
    if (!Runtime::Exists()) return nullptr;
    Camera* flagged = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->Alive() || c->PendingDestroy() || !c->IsActiveAndEnabled()) continue;
        if (c->Object().CompareTag(MainTag())) return c;
        if (!flagged && c->isMain) flagged = c;
    }
    return flagged;
}

void Camera::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    g_width = width;
    g_height = height;
}

int Camera::ScreenWidth() {
    if (Renderer* r = Renderer::Current(); r && r->Width() > 0) return r->Width();
    return g_width;
}

int Camera::ScreenHeight() {
    if (Renderer* r = Renderer::Current(); r && r->Height() > 0) return r->Height();
    return g_height;
}

float Camera::PixelsPerUnit() const {
    const float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return static_cast<float>(ScreenHeight()) / (2.0f * half);
}

float Camera::HalfWidth() const {
    return orthographicSize * static_cast<float>(ScreenWidth()) / static_cast<float>(ScreenHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPx) const {
    const float ppu = PixelsPerUnit();
    const Vec3 local{(screenPx.x - ScreenWidth() * 0.5f) / ppu, (screenPx.y - ScreenHeight() * 0.5f) / ppu,
                     screenPx.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation().Rotate(local);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    const Vec3 local = Conjugate(t.Rotation()).Rotate(world - t.Position());
    const float ppu = PixelsPerUnit();
    return {local.x * ppu + ScreenWidth() * 0.5f, local.y * ppu + ScreenHeight() * 0.5f, local.z};
}

Vec2 Camera::WorldToPixel(Vec3 world) const {
    const Vec3 s = WorldToScreenPoint(world);
    return {s.x, static_cast<float>(ScreenHeight()) - s.y};
}

}  // namespace engine
