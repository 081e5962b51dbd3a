#pragma once
// Base of object pools over a component type: rent hands out an idle instance (or a new one
// from CreateInstance), return takes it back; the hooks activate and deactivate its object.
// PreloadAsync fills the pool over frames and signals completion once.
#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Application.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/rx/RingQueue.hpp"

namespace engine {

template <class T>
class ObjectPool {
public:
    ObjectPool() : alive_(std::make_shared<bool>(true)) { idle_.reserve(32); }
    virtual ~ObjectPool() { *alive_ = false; }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T* Rent() {
        T* instance = nullptr;
        while (!idle_.empty() && !instance) {
            instance = idle_.front().Get();
            idle_.pop_front();
        }
        if (!instance) instance = Created(CreateInstance());
        if (!instance) return nullptr;
        OnBeforeRent(instance);
        return instance;
    }

    void Return(T* instance) {
        if (!instance) return;
        // Giving back an instance twice would hand it to two renters later.
        for (std::size_t i = 0; i < idle_.size(); ++i) {
            if (idle_[i].Get() == instance) return;
        }
        OnBeforeReturn(instance);
        idle_.push_back(Ref<T>(instance));
    }

    int Count() const {
        int n = 0;
        for (std::size_t i = 0; i < idle_.size(); ++i) n += idle_[i].Get() != nullptr ? 1 : 0;
        return n;
    }

    // Creates idle instances, at most `threshold` a frame, until `count` are held; then calls
    // `onComplete` once. Disposing the handle stops both.
    Disposable PreloadAsync(int count, int threshold, std::function<void()> onComplete) {
        std::weak_ptr<bool> alive = alive_;
        auto cancelled = std::make_shared<bool>(false);
        const int job = Application::AddFrameJob([this, alive, cancelled, count, threshold, onComplete]() {
            if (*cancelled || alive.expired()) return false;
            for (int i = 0; i < std::max(1, threshold) && Count() < count; ++i) {
                T* instance = Created(CreateInstance());
                if (!instance) break;
                OnBeforeReturn(instance);
                idle_.push_back(Ref<T>(instance));
            }
            if (Count() < count) return true;
            if (onComplete) onComplete();
            return false;
        });
        return Disposable([cancelled, job] {
            *cancelled = true;
            if (HasRuntime()) Application::RemoveFrameJob(job);
        });
    }

    // Destroys the idle instances.
    void Clear() {
        for (std::size_t i = 0; i < idle_.size(); ++i) {
            if (T* t = idle_[i].Get()) Objects::Destroy(&t->Object());
        }
        idle_.clear();
    }

protected:
    virtual T* CreateInstance() = 0;
    virtual void OnBeforeRent(T* instance) { instance->Object().SetActive(true); }
    virtual void OnBeforeReturn(T* instance) { instance->Object().SetActive(false); }

private:
    // Room among the idle for every instance made, taken when one is made (a frame that allocates
    // anyway), so giving instances back never grows the queue in a frame of play.
    T* Created(T* instance) {
        if (instance && ++created_ > idle_.capacity()) idle_.reserve(2 * created_);
        return instance;
    }

    RingQueue<Ref<T>> idle_;  // renting and returning allocate nothing once warm
    std::size_t created_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
