/*
 * Keeps each pose local to its parent and works out world values by walking up the chain. World
 * setters convert back to local values and then call Touch, whose new stamp tells ChildPosition
 * that its kept position is out of date. A change of a local value or of the parent must therefore
 * be followed by Touch.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"

namespace engine {

namespace {
// Counts up from 1, so a positionStamp_ of 0 matches no world stamp and the first read works the
// position out.
struct Stamps {
    std::uint64_t last = 0;
};

// The conjugate, which is the inverse only for a quaternion of unit length.
Quat Inverse(Quat q) {
    return {-q.x, -q.y, -q.z, q.w};
}
// An axis with a scale of about zero gives 0 rather than infinity or NaN.
Vec3 SafeDiv(Vec3 a, Vec3 s) {
    auto d = [](float v, float k) { return std::abs(k) > 1e-12f ? v / k : 0.0f; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}
}  // namespace

std::uint64_t Transform::NextStamp() {
    return ++Services::Get<Stamps>().last;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_.Rotate(Vec3::Scale(local, localScale_)) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse: offset, rotation, then scale.
    return SafeDiv(Inverse(localRotation_).Rotate(p - localPosition_), localScale_);
}

Vec3 Transform::ChildPosition() const {
    // Read far more often than moved (every block checks itself against the camera each frame).
    const std::uint64_t stamp = WorldStamp();
    if (stamp != positionStamp_) {
        position_ = parent_->TransformPoint(localPosition_);
        positionStamp_ = stamp;
    }
    return position_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

Quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
    localRotation_ = parent_ ? Inverse(parent_->Rotation()) * world : world;
    Touch();
}

Vec3 Transform::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::Rotate(Vec3 e) {
    localRotation_ = localRotation_ * Quat::Euler(e.x, e.y, e.z);
    Touch();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Read before detaching, while the old parent still counts.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    DetachFromParent();
    parent_ = parent;
    Touch();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // Only position and rotation are restored; the local scale stays, so the world scale may
        // change.
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    owner_.OnParentChanged();
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_) {
        if (c->owner_.Name() == childName) return c;
    }
    return nullptr;
}

}  // namespace engine
