/*
 * Ties components to a place in the scene tree and answers lookups by type over an object or its
 * subtree. A scene's list owns the object, and the object owns its components and holds its
 * transform by value, so pointers handed out here are borrowed. Changes to activity, parent or
 * scene go through the private methods, which keep the cached flags and the owning list
 * consistent.
 */
#pragma once
// A named, tagged object in a scene: owns its transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

class SceneObject : public Lifetime {
public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t);
    // Grows with every SetTag on any object of the current runtime, so a reader that cached an
    // answer found by tag (the main camera) can tell that no tag has changed since.
    static std::uint64_t TagChanges();
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    bool PendingDestroy() const { return pendingDestroy_; }

    // On an awoken, active object outside a construction scope, Awake has already run when this
    // returns; otherwise it comes later.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Gives the first match in the order attached, with T allowed to be a base class. One waiting
    // to be destroyed is passed over, and null means no match.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
        }
        return nullptr;
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // An inactive object ends the descent, since its whole subtree is inactive too.
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
        }
        for (Transform* child : transform_.Children())
            child->Object().CollectInChildren(out, includeInactive);
    }
    // This object and its subtree, depth first, in child order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Looks at this object first, then its subtree. It gathers every match before taking the front
    // one, so it costs as much as the full list.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActivity();
    void SetScene(Scene* s);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // activeSelf_ combined with the parent's value of this flag, cached so that a lookup need not
    // climb the tree.
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool awoken_ = false;
    // SetScene changes this together with the list that owns the object, so the two agree.
    Scene* scene_;
    Transform transform_;
    // Each one points to transform_, so they must go before it; the destructor clears them first.
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
