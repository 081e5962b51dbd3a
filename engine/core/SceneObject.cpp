/*
 * Keeps an object's activity, scene and component callbacks in step. Attaching a component,
 * switching the object and changing its parent follow the same rules: a component gets Awake once,
 * OnEnable and OnDisable alternate, and these calls are held back inside a construction scope.
 * Activity flows from parent to child, so RefreshActivity settles an object before it visits its
 * children.
 */
#include "engine/core/SceneObject.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Services.hpp"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(*this) {}

namespace {
struct TagChangeCount {
    std::uint64_t n = 0;
};
}  // namespace

void SceneObject::SetTag(std::string t) {
    tag_ = std::move(t);
    // Counted even when the new tag equals the old one. The count lives in the runtime's services,
    // so a new runtime starts again at 0.
    ++Services::Get<TagChangeCount>().n;
}

std::uint64_t SceneObject::TagChanges() {
    return Services::Get<TagChangeCount>().n;
}

SceneObject::~SceneObject() {
    MarkDead();
    components_.clear();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->transform_ = &transform_;
    components_.push_back(std::move(c));
    Runtime& rt = Runtime::Current();
    rt.RegisterComponent(raw);
    if (rt.constructionDepth_ > 0 || !awoken_ || !activeInHierarchy_) return;
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or ended the component, deactivated the object or already led to
    // OnEnable, so all of it is checked again.
    if (raw->Alive() && raw->enabled_ && activeInHierarchy_ && !raw->enabledCalled_) {
        raw->enabledCalled_ = true;
        raw->OnEnable();
    }
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActivity();
}

void SceneObject::OnParentChanged() {
    Transform* p = transform_.Parent();
    if (p && p->Object().scene_ != scene_) SetScene(p->Object().scene_);
    RefreshActivity();
}

void SceneObject::SetScene(Scene* s) {
    if (scene_ == s) return;
    if (scene_ && s) {
        auto& from = scene_->objects_;
        for (auto it = from.begin(); it != from.end(); ++it) {
            if (it->get() == this) {
                // Moving the owning pointer keeps this object alive while it changes lists. The
                // loop must stop after the erase, which invalidates the iterator.
                s->objects_.push_back(std::move(*it));
                from.erase(it);
                break;
            }
        }
    }
    scene_ = s;
    for (Transform* c : transform_.Children()) c->Object().SetScene(s);
}

void SceneObject::RefreshActivity() {
    Transform* p = transform_.Parent();
    // With activeSelf_ true under an inactive parent this is true && false, so the object stays
    // inactive until the parent is switched on.
    const bool now = activeSelf_ && (!p || p->Object().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        Runtime& rt = Runtime::Current();
        for (size_t i = 0; i < components_.size(); ++i) rt.RefreshWalk(components_[i].get());
        if (rt.constructionDepth_ == 0 && awoken_) {
            if (now) {
                // Goes by index and rereads the size, since Awake or OnEnable may attach
                // components and reallocate the vector.
                for (size_t i = 0; i < components_.size(); ++i) {
                    Component* c = components_[i].get();
                    if (!c->awoken_) {
                        c->awoken_ = true;
                        c->Awake();
                    }
                    if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                        c->enabledCalled_ = true;
                        c->OnEnable();
                    }
                }
            } else {
                for (size_t i = 0; i < components_.size(); ++i) {
                    Component* c = components_[i].get();
                    if (c->enabledCalled_) {
                        // Cleared before the call, so a nested deactivation cannot send OnDisable
                        // twice.
                        c->enabledCalled_ = false;
                        c->OnDisable();
                    }
                    c->StopAllTasks();
                }
            }
        } else if (rt.constructionDepth_ == 0 && now && !awoken_) {
            rt.Wake(*this);
        }
    }
    // Children follow, in order; copy since a callback may re-parent.
    auto children = transform_.Children();
    for (Transform* c : children) c->Object().RefreshActivity();
}

}  // namespace engine
