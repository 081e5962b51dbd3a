#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world-space views.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        Touch();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }

    // World. A root's is its local one, answered here without a call (asked many times a frame).
    Vec3 Position() const { return parent_ ? ChildPosition() : localPosition_; }
    void SetPosition(Vec3 world);
    Quat Rotation() const;  // world
    void SetRotation(Quat world);
    Vec3 LossyScale() const;
    void Rotate(Vec3 eulerDegrees);  // in local space

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return parent_; }
    // Re-parents; keepWorld keeps the world position (and rotation) unchanged.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Find(const std::string& childName) const;

    // Grows whenever this transform or one of its parents changes (position, rotation, scale or
    // parent), so a reader that kept the last value can tell that the world pose has not moved
    // without working it out. Never 0.
    std::uint64_t WorldStamp() const {
        std::uint64_t s = stamp_;
        for (const Transform* p = parent_; p; p = p->parent_) s = s > p->stamp_ ? s : p->stamp_;
        return s;
    }

private:
    friend class SceneObject;
    friend class Runtime;
    Vec3 ChildPosition() const;
    void DetachFromParent();
    void Touch() { stamp_ = NextStamp(); }
    // The runtime's next stamp: stamps never repeat among its transforms.
    static std::uint64_t NextStamp();

    std::uint64_t stamp_ = NextStamp();
    mutable std::uint64_t positionStamp_ = 0;  // the world stamp position_ was worked out at
    mutable Vec3 position_{};
    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
