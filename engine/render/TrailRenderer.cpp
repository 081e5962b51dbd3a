#include "engine/render/TrailRenderer.hpp"

#include <algorithm>

#include "engine/core/GameTime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

void TrailRenderer::OnEnable() {
    points_.clear();
    // Room for a full trail (Update adds a point before it drops the oldest), reserved here
    // rather than grown during play.
    points_.reserve(static_cast<std::size_t>(std::max(maxPoints, 2)) + 1);
}

void TrailRenderer::Update() {
    const double now = Time::Now();
    const Vec3 here = GetTransform().Position();
    if (points_.empty() || Vec3::Distance(points_.back().position, here) >= minDistance) {
        points_.push_back({here, now});
    } else {
        points_.back().time = now;  // resting: the head stays fresh while the tail fades
    }
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    while (static_cast<int>(points_.size()) > std::max(maxPoints, 2)) points_.pop_front();
}

void TrailRenderer::DrawWorld(Renderer& renderer, const Camera& camera, float alpha) {
    if (points_.empty() || time <= 0) return;
    const double now = Time::Now();
    const float ppu = camera.PixelsPerUnit();
    auto fade = [&](double at) {
        return std::clamp(1.0f - static_cast<float>((now - at) / time), 0.0f, 1.0f);
    };
    // The head joins the drawn (possibly interpolated) position of the object. The newest point is
    // where the body is at the latest step, which an interpolated drawing has not reached yet: a
    // line out to it would poke ahead of the object, so the line starts from the one before.
    Vec3 prev = DrawPosition(alpha);
    float prevK = 1.0f;
    for (std::size_t i = points_.size() - 1; i-- > 0;) {
        const Point* it = &points_[i];
        const float k = fade(it->time);
        const Color ca = color.WithAlpha(color.a * prevK);
        const Color cb = color.WithAlpha(color.a * k);
        renderer.TaperedLine(camera.WorldToPixel(prev), camera.WorldToPixel(it->position),
                             width * prevK * ppu, width * k * ppu, ca, cb);
        prev = it->position;
        prevK = k;
    }
}

}  // namespace engine
