#pragma once
// A fading, tapering line behind a moving object: the positions of the last `time` seconds.
#include "engine/render/WorldDrawable.hpp"
#include "engine/rx/RingQueue.hpp"

namespace engine {

class TrailRenderer : public WorldDrawable {
public:
    float time = 0.4f;          // seconds a point stays in the trail
    float width = 0.4f;         // world units at the head; the tail tapers to 0
    int maxPoints = 64;         // the oldest points go first beyond this
    float minDistance = 0.02f;  // world units between recorded points
    Color color{};              // at the head; alpha falls to 0 at the tail

    void OnEnable() override;
    void Update() override;
    void DrawWorld(Renderer& renderer, const Camera& camera, float alpha) override;

    void Clear() { points_.clear(); }
    int PointCount() const { return static_cast<int>(points_.size()); }

private:
    struct Point {
        Vec3 position;
        double time = 0;
    };
    RingQueue<Point> points_;
};

}  // namespace engine
