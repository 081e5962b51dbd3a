#pragma once
// A handle that ends something (a subscription, a listener) when disposed or destroyed.
// Tie it to a component with Component::Keep so it ends with the component.
#include <functional>
#include <utility>

namespace engine {

class Component;

// Dropping one at once ends what it holds: keep it, Keep it on a component, or Release it.
class [[nodiscard]] Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Disposable(Disposable&& o) noexcept : dispose_(std::exchange(o.dispose_, nullptr)) {}
    Disposable& operator=(Disposable&& o) noexcept {
        if (this != &o) {
            Dispose();
            dispose_ = std::exchange(o.dispose_, nullptr);
        }
        return *this;
    }
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() { Dispose(); }

    void Dispose() {
        if (auto fn = std::exchange(dispose_, nullptr)) fn();
    }
    // Leaves the subscription running for good (the handle forgets it).
    void Release() { dispose_ = nullptr; }
    bool Active() const { return static_cast<bool>(dispose_); }

    // Hands this subscription to `owner`; it ends when the owner is destroyed.
    void AddTo(Component* owner);
    void AddTo(Component& owner) { AddTo(&owner); }

private:
    std::function<void()> dispose_;
};

}  // namespace engine
